#pragma once
// Opening a file by its UTF-8 name to read it, without waiting (a FIFO) and without becoming
// the controlling terminal; each system's own open (open_for_reading_posix.cpp,
// open_for_reading_windows.cpp), so that the failure is reported as that system names it.
#include <string>

// The file descriptor, or -1 with error set: an errno value, or the DOS number itself where the
// system gives it (see DosFileError).
int OpenForReading(const std::string& utf8Path, int& error);
