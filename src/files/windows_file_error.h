#pragma once
// Internal header
// The error of a failed Windows file call as the report takes it: the errors whose Windows
// numbers are the DOS ones (not found, access denied, sharing and lock violations) keep their
// number, a device's (a write-protected disk, a drive not ready, a CRC error) become the run
// time's critical errors; the rest keep their Windows number for its message, beside the errno
// value of the same meaning (SystemFileError).
int FileErrorOfWindows(unsigned long error);
// GetLastError as above.
int LastFileError();
// The errno value of the same meaning.
int ErrnoOfWindows(unsigned long error);
