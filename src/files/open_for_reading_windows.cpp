// Through CreateFileW rather than the C run time's open, whose errno cannot tell a file open
// elsewhere (a sharing violation) from a denied access; others may read and write it meanwhile,
// as with that open.
#include <windows.h>

#include "files/file_ops.h"
#include "files/open_for_reading.h"
#include "files/windows_file_error.h"
#include "files/windows_handles.h"
#include "textscreen/utf16.h"

int OpenForReading(const std::string& utf8Path, int& error) {
  const HANDLE file = CreateFileW(WideFromUtf8(FullPath(utf8Path)).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = LastFileError();
    return -1;
  }
  return DescriptorOf(file, error);
}
