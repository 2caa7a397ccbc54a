// The name entry's line: each editing key on a text and cursor, and the part of a long text
// the field shows around the cursor.
#include "dialogs/name_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr KeyEvent kUe{0x81, 0};           // ü typed: its code page 437 byte
constexpr KeyEvent kZhe{0, 0, U'\u0436'};  // ж typed: code page 437 lacks it
constexpr std::string_view kUeUtf8 = "\xC3\xBC";

struct EditCase {
  const char* what;
  NameLine before;
  std::vector<KeyEvent> keys;
  std::size_t limit;
  NameLine after;
};

TEST(NameLine, EditingKeys) {
  const std::string gruesse =
      "Gr\xC3\xBC\xC3\x9F"
      "e";  // Grüße: 5 characters, 7 bytes
  const EditCase cases[] = {
      {"Left and Right move by one",
       {"abc", 3},
       {Keys::Left, Keys::Left, Keys::Right},
       40,
       {"abc", 2}},
      {"Left at the start, Right at the end", {"abc", 0}, {Keys::Left}, 40, {"abc", 0}},
      {"Right at the end", {"abc", 3}, {Keys::Right}, 40, {"abc", 3}},
      {"Home and End", {"abc", 1}, {Keys::End}, 40, {"abc", 3}},
      {"Home", {"abc", 2}, {Keys::Home}, 40, {"abc", 0}},
      {"typed at the cursor", {"ac", 1}, {Letter('b')}, 40, {"abc", 2}},
      {"Backspace before the cursor", {"abc", 2}, {Keys::Backspace}, 40, {"ac", 1}},
      {"Backspace at the start", {"abc", 0}, {Keys::Backspace}, 40, {"abc", 0}},
      {"Delete under the cursor", {"abc", 1}, {Keys::Delete}, 40, {"ac", 1}},
      {"Delete at the end", {"abc", 3}, {Keys::Delete}, 40, {"abc", 3}},
      {"the limit keeps the text", {"abcd", 2}, {Letter('x')}, 4, {"abcd", 2}},
      {"the limit counts characters, not bytes",
       {gruesse, 5},
       {Letter('x'), Letter('y')},
       6,
       {gruesse + "x", 6}},
      {"ü and ж go in as UTF-8",
       {"ab", 1},
       {kUe, kZhe},
       40,
       {"a" + std::string(kUeUtf8) +
            "\xD0\xB6"
            "b",
        3}},
      {"Backspace takes a whole character",
       {gruesse, 4},
       {Keys::Backspace},
       40,
       {"Gr\xC3\xBC"
        "e",
        3}},
      {"Delete takes a whole character",
       {gruesse, 2},
       {Keys::Delete},
       40,
       {"Gr\xC3\x9F"
        "e",
        2}},
      {"a byte that is not UTF-8 is one character",
       {"a\xFF"
        "b",
        3},
       {Keys::Left, Keys::Backspace},
       40,
       {"ab", 1}},
      {"control characters, DEL, Tab, Alt and F1 edit nothing",
       {"ab", 1},
       {Ctrl('a'), Keys::CtrlBackspace, Keys::Tab, Keys::F1, Alt('x'), Keys::Up, {28, 0}},
       40,
       {"ab", 1}},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    NameLine line = c.before;
    for (const KeyEvent& key : c.keys) line = EditNameLine(line, key, c.limit);
    EXPECT_EQ(line.text, c.after.text);
    EXPECT_EQ(line.cursor, c.after.cursor);
  }
}

TEST(NameLine, OpensWithTheCursorAfterTheLastCharacter) {
  EXPECT_EQ(NameLineAtEnd("Gr\xC3\xBC\xC3\x9F"
                          "e.COL")
                .cursor,
            9u);
  EXPECT_EQ(NameLineAtEnd("").cursor, 0u);
}

struct ViewCase {
  const char* what;
  NameLine line;
  std::string cells;
  std::size_t cursor;
};

// A field of 10 cells; "0123456789abcdef" is 16 characters.
TEST(NameLine, TheFieldShowsThePartAroundTheCursor) {
  const std::string longText = "0123456789abcdef";
  const ViewCase cases[] = {
      {"a short text whole", {"abc", 1}, "abc", 1},
      {"a text as long as the field, the cursor past it", {"0123456789", 10}, "0123456789", 10},
      {"ü and ß through code page 437",
       {"Gr\xC3\xBC\xC3\x9F"
        "e",
        5},
       "Gr\x81\xE1"
       "e",
       5},
      {"a character code page 437 lacks shows the replacement", {"\xD0\xB6.col", 0}, "?.col", 0},
      {"long, cursor near the start: a mark on the right", {longText, 3}, "012345678\x10", 3},
      {"long, cursor at the end: its end after a mark",
       {longText, 16},
       "\x11"
       "789abcdef",
       10},
      {"long, cursor inside: the character under it shows",
       {longText, 12},
       "\x11"
       "56789abc\x10",
       8},
      {"long, cursor on the last character",
       {longText, 15},
       "\x11"
       "89abcdef",
       8},
  };
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.what);
    const NameFieldView view = ViewOfNameLine(c.line, 10);
    EXPECT_EQ(view.cells, c.cells);
    EXPECT_EQ(view.cursor, c.cursor);
  }
}

}  // namespace
