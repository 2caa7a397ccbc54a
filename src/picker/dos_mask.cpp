#include <cctype>

#include "picker/dir_scan.h"
#include "picker/entry_text.h"

namespace {

// One field (stem or extension) of a mask against the same field of a name. As in a DOS
// search, "*" takes the rest of the field and "?" also stands for the blank a short name is
// padded with.
bool FieldMatches(std::string_view name, std::string_view mask) {
  std::size_t i = 0;
  for (; i < mask.size(); ++i) {
    if (mask[i] == '*') return true;
    if (mask[i] == '?') continue;
    if (i >= name.size() || CaseFolded(name[i]) != CaseFolded(mask[i])) return false;
  }
  return i >= name.size();
}

}  // namespace

char CaseFolded(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool SearchFinds(std::uint8_t attributes, int searchAttributes) {
  constexpr int kAskedFor =
      EntryAttribute::Hidden | EntryAttribute::System | EntryAttribute::Directory;
  return (attributes & kAskedFor & ~searchAttributes) == 0;
}

bool MaskMatches(std::string_view name, std::string_view mask) {
  return FieldMatches(NameStem(name), NameStem(mask)) &&
         FieldMatches(NameExtension(name), NameExtension(mask));
}
