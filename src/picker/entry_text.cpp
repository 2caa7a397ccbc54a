#include "picker/entry_text.h"

#include <algorithm>
#include <array>

#include "textscreen/cp437.h"
#include "textscreen/text.h"

namespace {

constexpr int kNameColumn = 12;
constexpr int kSizeColumn = 8;
constexpr char kCutMark = static_cast<char>(0xAF);
constexpr char kPathCutMark = static_cast<char>(0x11);

struct AttributeLetter {
  std::uint8_t bit;
  char letter;
};
// The order here is the order of the letters on screen; a directory's own bit has none, since
// "<DIR>" shows it.
constexpr std::array<AttributeLetter, 4> kAttributeLetters{{
    {EntryAttribute::ReadOnly, 'R'},
    {EntryAttribute::Hidden, 'H'},
    {EntryAttribute::System, 'S'},
    {EntryAttribute::Archive, 'A'},
}};

std::string MonthText(int month) {
  const std::string_view name = MonthName(month);
  return name.empty() ? std::string() : std::string(name) + " ";
}

// "hh:mma" with the hour in 12-hour form; noon is 12 and midnight 0, both before "a".
std::string TimeText(int hour, int minute) {
  const bool afternoon = hour > 12;
  return PadLeft(IntToText(afternoon ? hour - 12 : hour), 2) + ":" + TwoDigitText(minute) +
         (afternoon ? "p" : "a");
}

std::string AttributeText(std::uint8_t attributes) {
  std::string text;
  // A clear bit leaves a blank, so each letter keeps its place: 0x21 gives "R  A".
  for (const AttributeLetter& a : kAttributeLetters)
    text += (attributes & a.bit) != 0 ? a.letter : ' ';
  return text;
}

std::string DateTimeText(std::time_t modified) {
  std::tm local{};
  // A time that cannot be converted is shown from a zeroed record, as month 1, day 0 of 1900.
  if (localtime_r(&modified, &local) == nullptr) local = std::tm{};
  return MonthText(local.tm_mon + 1) + TwoDigitText(local.tm_mday) + "," +
         IntToText(local.tm_year + 1900) + "    " + TimeText(local.tm_hour, local.tm_min);
}

}  // namespace

// ".." is kept whole, as its first dot would leave an empty stem. "a.tar.gz" splits into "a" and
// "tar.gz", ".profile" into "" and "profile".
std::string_view NameStem(std::string_view name) {
  if (name == "..") return name;
  return name.substr(0, name.find('.'));
}

std::string_view NameExtension(std::string_view name) {
  if (name == "..") return {};
  const std::size_t dot = name.find('.');
  return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

std::string EntryName(const PickEntry& entry) {
  std::string name(NameStem(entry.fullName));
  const std::string_view extension = NameExtension(entry.fullName);
  if (!extension.empty()) name.append(".").append(extension);
  return name;
}

namespace {

std::string ColumnName(const PickEntry& entry) {
  // Converted before measuring, so that one byte is one column and the cut cannot split a UTF-8
  // sequence.
  std::string shown = Utf8ToCp437(EntryName(entry));
  if (shown.size() > kNameColumn) shown = shown.substr(0, kNameColumn - 1) + kCutMark;
  return shown;
}

std::string NamesOnlyText(const PickEntry& entry) {
  return PadRight(ColumnName(entry), kNameColumn);
}

// The size in bytes, or where that is too long for its column in the first unit of 1024 in
// which it fits, rounded up as ls -h does (1 GiB is "1048576K").
std::string SizeText(std::uint64_t size) {
  std::string text = std::to_string(size);
  for (const char unit : std::string_view("KMGTPE")) {
    if (text.size() <= kSizeColumn) break;
    // Rounding up by the remainder cannot overflow, as adding 1023 first could. 100000000 has nine
    // digits, so it becomes 97657K (97656.25 rounded up).
    size = size / 1024 + (size % 1024 != 0 ? 1 : 0);
    text = std::to_string(size) + unit;
  }
  return text;
}

std::string DetailedText(const PickEntry& entry) {
  // A drive has no size, date or attributes of its own: the line is as wide as a file's.
  if (entry.drive != 0)
    return PadRight(NamesOnlyText(entry) + PadLeft("<DRIVE>", kSizeColumn),
                    static_cast<int>(DetailedText(PickEntry{}).size()));
  const std::string size = IsDirectoryEntry(entry) ? "<DIR>" : SizeText(entry.size);
  return NamesOnlyText(entry) + PadLeft(size, kSizeColumn) + "    " + DateTimeText(entry.modified) +
         "  " + AttributeText(entry.attributes);
}

}  // namespace

std::string EntryText(const PickEntry& entry, bool detailed) {
  return detailed ? DetailedText(entry) : NamesOnlyText(entry);
}

std::string PathLineText(std::string_view dirSpec, std::string_view fileMask, int width) {
  std::string path = Utf8ToCp437(std::string(dirSpec) + std::string(fileMask));
  // At least 1, so that limit - 1 below cannot wrap around. The end of the path is kept: at width
  // 10, the mark and the last nine characters.
  const auto limit = static_cast<std::size_t>(std::max(width, 1));
  if (path.size() <= limit) return path;
  return kPathCutMark + path.substr(path.size() - (limit - 1));
}
