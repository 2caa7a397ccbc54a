// POSIX names the member st_mtim; macOS keeps its own name for it, and Windows keeps seconds.
#include "config/file_time.h"

timespec ModifiedTime(const struct stat& st) {
#if defined(__APPLE__)
  return st.st_mtimespec;
#elif defined(_WIN32)
  timespec seconds{};
  seconds.tv_sec = st.st_mtime;
  return seconds;
#else
  return st.st_mtim;
#endif
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}
