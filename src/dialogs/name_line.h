#pragma once
// The name entry's line: its text and cursor, the editing keys, and what its field shows.
// Pure, so that the field can be drawn again from the line at any time.
#include <cstddef>
#include <string>

#include "textscreen/keys.h"

// The text is UTF-8, as names are everywhere in the program; the cursor and every limit count
// characters, not bytes. A byte that is not UTF-8 counts as a character of its own.
struct NameLine {
  std::string text;
  std::size_t cursor = 0;  // the characters before the cursor
};

// The line with the cursor after the text, as the entry opens.
NameLine NameLineAtEnd(std::string text);
std::size_t CharacterCount(std::string_view text);

// The line after one key: Left, Right, Home and End move the cursor; Backspace removes the
// character before it and Delete the one under it; a typed character goes in at the cursor
// while the text is shorter than limit. Every other key leaves the line as it was.
NameLine EditNameLine(const NameLine& line, KeyEvent key, std::size_t limit);

// The field's cells in code page 437 (a character it lacks as the replacement) and the cursor's
// place in them. A text longer than the field shows the part around the cursor, marked where
// more lies to the left or the right. The cursor may stand one cell past the field after the
// last character.
struct NameFieldView {
  std::string cells;  // at most width; the rest of the field is empty
  std::size_t cursor = 0;
};
NameFieldView ViewOfNameLine(const NameLine& line, std::size_t width);
