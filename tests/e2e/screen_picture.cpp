/*
 * Compares a terminal session's cells with an expected picture, or with plain blankness, and
 * returns the mismatches as text. Both checks go row by row and hand each mismatch to a DiffLog,
 * which keeps the first dozen lines and counts the rest. The text is empty just when no cell
 * differed, so a test can compare it with "".
 */
#include "e2e/screen_picture.h"

#include <sstream>

namespace {

constexpr int kMaxReported = 12;

const ColorLetter* Find(const ColorLegend& legend, char letter) {
  for (const ColorLetter& entry : legend) {
    if (entry.letter == letter) return &entry;
  }
  return nullptr;
}

struct DiffLog {
  std::ostringstream out;
  int count = 0;
  void Add(int column, int row, const std::string& what) {
    // The count runs on past the limit so that Text can tell the rest: 15 differences give 12
    // lines and "... 3 more".
    if (count++ < kMaxReported) out << "(" << column << "," << row << "): " << what << "\n";
  }
  std::string Text() {
    if (count > kMaxReported) out << "... " << count - kMaxReported << " more\n";
    return out.str();
  }
};

}  // namespace

TermCell WithPcDefaults(TermCell cell) {
  // -1 marks a terminal default; a colour that was sent explicitly stays as it is.
  if (cell.fg == -1) cell.fg = PcToPalette(7);
  if (cell.bg == -1) cell.bg = PcToPalette(0);
  return cell;
}

std::string PictureDiff(const PtySession& session, const ScreenPicture& picture,
                        const ColorLegend& legend, TerminalDefaults defaults) {
  DiffLog log;
  for (std::size_t r = 0; r < picture.text.size(); ++r) {
    const int row = picture.row + static_cast<int>(r);
    // Decoded first, so that one index is one column: a full block is three bytes but moves the
    // column by one.
    const std::u32string chars = DecodeUtf8(picture.text[r]);
    const std::string colors = r < picture.colors.size() ? picture.colors[r] : "";
    for (std::size_t c = 0; c < chars.size(); ++c) {
      const int column = picture.column + static_cast<int>(c);
      const TermCell shown = session.Cell(column, row);
      const TermCell cell =
          defaults == TerminalDefaults::AsPcColors ? WithPcDefaults(shown) : shown;
      const char letter = c < colors.size() ? colors[c] : '.';
      // A letter without a legend entry gives null, and then only the character is compared.
      // Missing colour rows and short ones fall back to '.'.
      const ColorLetter* want = Find(legend, letter);
      bool same = cell.ch == chars[c];
      // A blank shows only its background, a full block only its foreground and blinking.
      const bool blank = chars[c] == U' ';
      const bool block = chars[c] == U'\u2588';
      if (want != nullptr) {
        same = same && (blank || cell.fg == PcToPalette(want->fg)) &&
               (block || cell.bg == PcToPalette(want->bg)) && (blank || cell.blink == want->blink);
      }
      if (same) continue;
      std::ostringstream expected;
      expected << "U+" << std::hex << static_cast<unsigned>(chars[c]) << std::dec;
      if (want != nullptr) {
        expected << " fg " << PcToPalette(want->fg) << " bg " << PcToPalette(want->bg)
                 << (want->blink ? " blink" : "");
      }
      log.Add(column, row, "want " + expected.str() + ", got " + DescribeCell(cell));
    }
  }
  return log.Text();
}

std::string BlankDiff(const PtySession& session, int x1, int y1, int x2, int y2) {
  DiffLog log;
  // Both corners are included; a rectangle with x2 < x1 or y2 < y1 visits no cell and yields "".
  for (int row = y1; row <= y2; ++row) {
    for (int column = x1; column <= x2; ++column) {
      const TermCell cell = session.Cell(column, row);
      if (cell.ch == U' ' && (cell.bg == -1 || cell.bg == 0) && !cell.blink) continue;
      log.Add(column, row, "want a blank, got " + DescribeCell(cell));
    }
  }
  return log.Text();
}
