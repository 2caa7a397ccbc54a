// The parent and child of a directory spec, with each system's separators (path_ops_posix.cpp,
// path_ops_windows.cpp).
#include "picker/dir_scan.h"
#include "picker/picker.h"

std::string ParentDirectory(std::string_view dirSpec) {
  if (!dirSpec.empty() && LastSeparator(dirSpec) == dirSpec.size() - 1) dirSpec.remove_suffix(1);
  const std::size_t separator = LastSeparator(dirSpec);
  if (separator == std::string_view::npos) return {};
  return std::string(dirSpec.substr(0, separator + 1));
}

std::string ChildDirectory(std::string_view dirSpec, std::string_view name) {
  std::string child(dirSpec);
  child += name;
  return AddSlash(child);
}
