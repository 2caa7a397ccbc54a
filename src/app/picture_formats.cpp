#include "app/picture_formats.h"

#include <cstdio>
#include <string_view>

#include "textscreen/cp437.h"
#include "textscreen/presenter.h"
#include "textscreen/sgr.h"
#include "textscreen/terminal_output.h"
#include "textscreen/text.h"

namespace {

constexpr int kBlinkBit = 0x80;

const Cell& CellOf(const ScreenState& screen, int column, int row) {
  return screen.cells[static_cast<std::size_t>(row * kScreenColumns + column)];
}

int Foreground(int attr) { return attr & 15; }
int Background(int attr) { return (attr >> 4) & 7; }
bool Blinks(int attr) { return (attr & kBlinkBit) != 0; }
bool IsBlank(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 0xFF; }

std::string Rgb(ColorView view, int color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(ViewedRgb(view, color)));
  return text;
}

std::string Markup(std::uint8_t ch) {
  switch (ch) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    default:
      return std::string(Cp437ToUtf8(ch));
  }
}

// The first column after the run of cells from `column` on that have the same attribute.
int RunEnd(const ScreenState& screen, int row, int column) {
  const int attr = CellOf(screen, column, row).attr;
  int end = column + 1;
  while (end < kScreenColumns && CellOf(screen, end, row).attr == attr) ++end;
  return end;
}

// The art viewers take a few control bytes as commands (Esc, Ctrl+Z as the end of the file,
// the line ends, tab, backspace, bell); those cells go out as the nearest glyph that is safe.
std::uint8_t ArtViewerByte(std::uint8_t ch) {
  switch (ch) {
    case 0x00:
      return ' ';
    case 0x07:
      return 0xF9;  // the bullet as the small dot
    case 0x08:
      return 0xDB;  // the inverse bullet as a full block
    case 0x09:
      return 'o';  // the circle
    case 0x0A:
      return 'o';  // the inverse circle
    case 0x0D:
      return 0x0E;  // the note as the double note
    case 0x1A:
      return 0x10;  // the right arrow as the right pointer
    case 0x1B:
      return 0x11;  // the left arrow as the left pointer
    default:
      return ch;
  }
}

// cp437: the art viewers' bytes and colours; else UTF-8 in the style given.
std::string TerminalPicture(const ScreenState& screen, bool cp437, SgrStyle style,
                            std::string_view lineEnd) {
  std::string out;
  for (int row = 0; row < screen.rows; ++row) {
    int shown = -1;
    for (int column = 0; column < kScreenColumns; ++column) {
      const Cell& cell = CellOf(screen, column, row);
      // ANSI.SYS knows neither the bright codes nor a change of one part alone.
      if (cp437 && cell.attr != shown) out += SgrFull(cell.attr, style).View();
      if (!cp437) out += SgrChange(shown, cell.attr, style).View();
      shown = cell.attr;
      if (cp437)
        out += static_cast<char>(ArtViewerByte(cell.ch));
      else
        out += Cp437ToUtf8(cell.ch);
    }
    out += kSgrReset;
    out += lineEnd;
  }
  return out;
}

std::string HtmlStyle(ColorView view) {
  std::string style =
      "body{background-color:#000000;margin:0}\n"
      "pre{font-family:monospace;line-height:1.2;margin:0}\n";
  for (int c = 0; c < 16; ++c) style += ".f" + IntToText(c) + "{color:" + Rgb(view, c) + "}\n";
  for (int c = 0; c < 8; ++c)
    style += ".b" + IntToText(c) + "{background-color:" + Rgb(view, c) + "}\n";
  style += ".k{animation:k 1.07s step-end infinite}\n@keyframes k{50%{color:transparent}}\n";
  return style;
}

std::string HtmlRow(const ScreenState& screen, int row) {
  std::string out;
  for (int column = 0; column < kScreenColumns;) {
    const int end = RunEnd(screen, row, column);
    const int attr = CellOf(screen, column, row).attr;
    out += "<span class=\"f" + IntToText(Foreground(attr)) + " b" + IntToText(Background(attr)) +
           (Blinks(attr) ? " k" : "") + "\">";
    for (; column < end; ++column) out += Markup(CellOf(screen, column, row).ch);
    out += "</span>";
  }
  return out;
}

// A rectangle for each run of one background on the row.
std::string SvgBackgrounds(const ScreenState& screen, int row, ColorView view) {
  std::string out;
  for (int column = 0; column < kScreenColumns;) {
    const int bg = Background(CellOf(screen, column, row).attr);
    int end = column + 1;
    while (end < kScreenColumns && Background(CellOf(screen, end, row).attr) == bg) ++end;
    out += "<rect x=\"" + IntToText(column * kSvgCellWidth) + "\" y=\"" +
           IntToText(row * kSvgCellHeight) + "\" width=\"" +
           IntToText((end - column) * kSvgCellWidth) + "\" height=\"" + IntToText(kSvgCellHeight) +
           "\" fill=\"" + Rgb(view, bg) + "\"/>\n";
    column = end;
  }
  return out;
}

// A run of one foreground and blink starts at a character and goes on through blanks, whose
// foreground no one sees; the blanks at its end are left out.
int TextRunEnd(const ScreenState& screen, int row, int column) {
  const int look = CellOf(screen, column, row).attr & (15 | kBlinkBit);
  int end = column + 1, lastShown = column + 1;
  for (; end < kScreenColumns; ++end) {
    const Cell& cell = CellOf(screen, end, row);
    if (IsBlank(cell.ch)) continue;
    if ((cell.attr & (15 | kBlinkBit)) != look) break;
    lastShown = end + 1;
  }
  return lastShown;
}

std::string SvgText(const ScreenState& screen, int row, int column, int end, ColorView view) {
  const int attr = CellOf(screen, column, row).attr;
  std::string out =
      "<text x=\"" + IntToText(column * kSvgCellWidth) + "\" y=\"" +
      IntToText(row * kSvgCellHeight + 12) + "\" fill=\"" + Rgb(view, Foreground(attr)) +
      "\" textLength=\"" + IntToText((end - column) * kSvgCellWidth) +
      "\" lengthAdjust=\"spacingAndGlyphs\"" + (Blinks(attr) ? " class=\"k\"" : "") + ">";
  for (int c = column; c < end; ++c) out += Markup(CellOf(screen, c, row).ch);
  return out + "</text>\n";
}

std::string SvgTexts(const ScreenState& screen, int row, ColorView view) {
  std::string out;
  for (int column = 0; column < kScreenColumns;) {
    if (IsBlank(CellOf(screen, column, row).ch)) {
      ++column;
      continue;
    }
    const int end = TextRunEnd(screen, row, column);
    out += SvgText(screen, row, column, end, view);
    column = end;
  }
  return out;
}

}  // namespace

std::string AnsiPicture(const ScreenState& screen, SgrStyle style) {
  return TerminalPicture(screen, false, style, "\n");
}

std::string AnsPicture(const ScreenState& screen, ColorView view) {
  return TerminalPicture(screen, true, {.linuxConsole = true, .view = view}, "\r\n");
}

std::string HtmlPicture(const ScreenState& screen, ColorView view) {
  std::string out =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"/><title>HUEFORGE</title>\n<style>\n" +
      HtmlStyle(view) + "</style></head>\n<body><pre>";
  for (int row = 0; row < screen.rows; ++row) out += HtmlRow(screen, row) + "\n";
  return out + "</pre></body></html>\n";
}

std::string SvgPicture(const ScreenState& screen, ColorView view) {
  const std::string width = IntToText(kScreenColumns * kSvgCellWidth);
  const std::string height = IntToText(screen.rows * kSvgCellHeight);
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "width=\"" +
      width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height +
      "\" font-family=\"monospace\" font-size=\"14\" xml:space=\"preserve\">\n"
      "<style>.k{animation:k 1.07s step-end infinite}"
      "@keyframes k{50%{fill-opacity:0}}</style>\n"
      "<g shape-rendering=\"crispEdges\">\n";
  for (int row = 0; row < screen.rows; ++row) out += SvgBackgrounds(screen, row, view);
  out += "</g>\n";
  for (int row = 0; row < screen.rows; ++row) out += SvgTexts(screen, row, view);
  return out + "</svg>\n";
}

std::string Picture(const ScreenState& screen, PictureFormat format, ColorView view) {
  switch (format) {
    case PictureFormat::Ans:
      return AnsPicture(screen, view);
    case PictureFormat::Html:
      return HtmlPicture(screen, view);
    case PictureFormat::Svg:
      return SvgPicture(screen, view);
    case PictureFormat::Ansi:
      break;
  }
  SgrStyle style = OutputSgrStyle(false);
  style.view = view;
  return AnsiPicture(screen, style);
}
