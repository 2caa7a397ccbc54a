// The member that holds the time differs between systems; the build finds out which one
// struct stat has (st_mtim as POSIX names it, st_mtimespec on macOS) and else takes the
// seconds alone.
#include "config/file_time.h"

timespec ModifiedTime(const struct stat& st) {
#if defined(HUEFORGE_STAT_MTIM)
  return st.st_mtim;
#elif defined(HUEFORGE_STAT_MTIMESPEC)
  return st.st_mtimespec;
#else
  timespec seconds{};
  seconds.tv_sec = st.st_mtime;
  return seconds;
#endif
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}
