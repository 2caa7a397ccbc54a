/*
 * Splits and completes paths with "/" as the sole separator, and reads the current directory.
 * Directory parts keep their final slash, because names are appended to them directly.
 */
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "picker/dir_scan.h"
#include "picker/picker.h"

namespace {

constexpr std::size_t kMaskLimit = 12;

}  // namespace

std::string AddSlash(std::string_view path) {
  std::string out(path);
  if (out.empty() || out.back() != '/') out += '/';
  return out;
}

std::size_t LastSeparator(std::string_view path) { return path.rfind('/'); }

// There are no drive letters here, so a colon is an ordinary character of a name.
SplitSpecResult SplitSpec(std::string_view spec, std::string_view startDirectory) {
  const std::size_t slash = spec.rfind('/');
  if (slash == std::string_view::npos) return {AddSlash(startDirectory), std::string(spec)};
  if (slash + 1 == spec.size()) return {std::string(spec), "*.*"};
  return {std::string(spec.substr(0, slash + 1)), std::string(spec.substr(slash + 1, kMaskLimit))};
}

bool ReadCurrentDirectory(std::string& directory) {
  std::vector<char> buffer(256);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    // Just a buffer that is too small is worth another try, at twice the size; other errors leave
    // directory unchanged.
    if (errno != ERANGE) return false;
    buffer.resize(buffer.size() * 2);
  }
  directory = buffer.data();
  return true;
}
