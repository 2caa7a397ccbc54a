#include "dialogs/name_line.h"

#include <optional>
#include <vector>

#include "textscreen/cp437.h"

namespace {

constexpr char kMoreOnTheLeft = '\x11';
constexpr char kMoreOnTheRight = '\x10';

// The byte length of the character at the start of text.
std::size_t CharacterLength(std::string_view text) {
  const std::optional<Utf8Char> c = Utf8CharAt(text);
  return c ? c->length : 1;
}

// The byte offset of character number index, or the text's length past its end.
std::size_t ByteOffset(std::string_view text, std::size_t index) {
  std::size_t offset = 0;
  for (; index > 0 && offset < text.size(); --index) offset += CharacterLength(text.substr(offset));
  return offset;
}

// The character a key types into a name: printable ASCII, a character of code page 437 beyond
// it, or one the code page lacks. Control characters and DEL are never part of a name.
std::optional<char32_t> TypedCharacter(KeyEvent key) {
  if (key.unicode != 0) return key.unicode;
  if (key.character < ' ' || key.character == 0x7F) return std::nullopt;
  return key.character < 0x80 ? char32_t{key.character} : Cp437ToUnicode(key.character);
}

NameLine Erase(NameLine line, std::size_t index) {
  const std::size_t at = ByteOffset(line.text, index);
  line.text.erase(at, CharacterLength(std::string_view(line.text).substr(at)));
  line.cursor = index;
  return line;
}

NameLine Insert(NameLine line, char32_t code) {
  std::string bytes;
  AppendUtf8(bytes, code);
  line.text.insert(ByteOffset(line.text, line.cursor), bytes);
  ++line.cursor;
  return line;
}

bool Is(KeyEvent key, KeyEvent named) { return key.character == 0 && key.scan == named.scan; }

}  // namespace

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t offset = 0; offset < text.size(); ++count)
    offset += CharacterLength(text.substr(offset));
  return count;
}

NameLine NameLineAtEnd(std::string text) {
  const std::size_t length = CharacterCount(text);
  return NameLine{std::move(text), length};
}

NameLine EditNameLine(const NameLine& line, KeyEvent key, std::size_t limit) {
  const std::size_t length = CharacterCount(line.text);
  NameLine moved = line;
  if (Is(key, Keys::Left) && line.cursor > 0) --moved.cursor;
  if (Is(key, Keys::Right) && line.cursor < length) ++moved.cursor;
  if (Is(key, Keys::Home)) moved.cursor = 0;
  if (Is(key, Keys::End)) moved.cursor = length;
  if (key == Keys::Backspace && line.cursor > 0) return Erase(line, line.cursor - 1);
  if (Is(key, Keys::Delete) && line.cursor < length) return Erase(line, line.cursor);
  if (const std::optional<char32_t> typed = TypedCharacter(key); typed && length < limit)
    return Insert(line, *typed);
  return moved;
}

// The first character shown: the whole text when it fits; else from the start while the cursor
// is left of the last cell, after the mark otherwise, with the cursor on the last cell but one
// (so that the character under it and the mark beyond show) or past the field at the end.
NameFieldView ViewOfNameLine(const NameLine& line, std::size_t width) {
  const std::string cells = Utf8ToCp437(line.text);  // one cell per character
  const std::size_t length = cells.size();
  std::size_t first = 0;
  if (length > width && line.cursor >= length)
    first = length - (width - 1);
  else if (length > width && line.cursor + 2 > width)
    first = line.cursor + 3 - width;
  std::string shown = first > 0 ? std::string(1, kMoreOnTheLeft) : std::string();
  shown += cells.substr(first, width - shown.size());
  if (first + shown.size() - (first > 0 ? 1 : 0) < length) shown.back() = kMoreOnTheRight;
  return NameFieldView{shown, line.cursor - first + (first > 0 ? 1 : 0)};
}
