#include "app/picture_formats.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "app/picture_glyphs.h"
#include "app/png_picture.h"
#include "terminal/terminal_output.h"
#include "textscreen/cp437.h"
#include "textscreen/presenter.h"
#include "textscreen/sgr.h"
#include "textscreen/text.h"

namespace {

constexpr int kBlinkBit = 0x80;
// The font of the text: a monospace face most systems have, then any.
constexpr std::string_view kPictureFonts =
    "'DejaVu Sans Mono','Liberation Mono','Noto Sans Mono',Menlo,Consolas,monospace";

const Cell& CellOf(const PictureCells& screen, int column, int row) {
  return screen.cells[static_cast<std::size_t>(row * kScreenColumns + column)];
}

bool Blinks(int attr) { return (attr & kBlinkBit) != 0; }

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
std::string TerminalPicture(const PictureCells& screen, bool cp437, SgrStyle style,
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

// The colour a picture gives PC colour `color` through the view: every fill of the html and svg
// pictures comes from here.
std::string PictureColor(ColorView view, int color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(ViewedRgb(view, color)));
  return text;
}

std::string Attribute(std::string_view name, std::string_view value) {
  return " " + std::string(name) + "=\"" + std::string(value) + "\"";
}

std::string Attribute(std::string_view name, int value) {
  return Attribute(name, IntToText(value));
}

std::string GlyphId(std::uint8_t ch) {
  char text[8];
  std::snprintf(text, sizeof text, "g%02X", static_cast<unsigned>(ch));
  return text;
}

// A drawn glyph in one colour, as the pattern that fills a run of it.
std::string PatternId(std::uint8_t ch, int color) {
  return "p" + GlyphId(ch).substr(1) + "-" + IntToText(color);
}

std::string GlyphPath(std::uint8_t ch) {
  std::string d;
  for (const GlyphRect& r : DrawnGlyphRects(ch))
    d += "M" + IntToText(r.x) + " " + IntToText(r.y) + "h" + IntToText(r.width) + "v" +
         IntToText(r.height) + "h-" + IntToText(r.width) + "z";
  return d;
}

// The drawn glyphs the screen holds and the patterns of them in each colour it holds them in.
std::string SvgDefinitions(const PictureCells& screen, ColorView view) {
  std::array<bool, 256> glyphUsed{};
  std::array<std::array<bool, 16>, 256> patternUsed{};
  for (int i = 0; i < screen.rows * kScreenColumns; ++i) {
    const Cell& cell = screen.cells[static_cast<std::size_t>(i)];
    if (!IsDrawnGlyph(cell.ch)) continue;
    glyphUsed[cell.ch] = true;
    patternUsed[cell.ch][static_cast<std::size_t>(ForegroundOf(cell.attr))] = true;
  }
  std::string out = "<defs>\n";
  for (int ch = 0; ch < 256; ++ch) {
    if (!glyphUsed[static_cast<std::size_t>(ch)]) continue;
    const auto glyph = static_cast<std::uint8_t>(ch);
    out += "<path" + Attribute("id", GlyphId(glyph)) + Attribute("d", GlyphPath(glyph)) + "/>\n";
    for (int color = 0; color < 16; ++color)
      if (patternUsed[glyph][static_cast<std::size_t>(color)])
        out += "<pattern" + Attribute("id", PatternId(glyph, color)) +
               Attribute("width", kPictureCellWidth) + Attribute("height", kPictureCellHeight) +
               " patternUnits=\"userSpaceOnUse\"><use" + Attribute("href", "#" + GlyphId(glyph)) +
               Attribute("fill", PictureColor(view, color)) + "/></pattern>\n";
  }
  return out + "</defs>\n";
}

std::string CellRect(int column, int row, int columns) {
  return Attribute("x", column * kPictureCellWidth) + Attribute("y", row * kPictureCellHeight) +
         Attribute("width", columns * kPictureCellWidth) + Attribute("height", kPictureCellHeight);
}

// A rectangle for each run of one background on the row.
std::string SvgBackgrounds(const PictureCells& screen, int row, ColorView view) {
  std::string out;
  for (int column = 0; column < kScreenColumns;) {
    const int bg = BackgroundOf(CellOf(screen, column, row).attr);
    int end = column + 1;
    while (end < kScreenColumns && BackgroundOf(CellOf(screen, end, row).attr) == bg) ++end;
    out += "<rect" + CellRect(column, row, end - column) +
           Attribute("fill", PictureColor(view, bg)) + "/>\n";
    column = end;
  }
  return out;
}

int Look(const Cell& cell) { return cell.attr & (15 | kBlinkBit); }

std::string BlinkClass(int attr, std::string_view other = {}) {
  std::string classes(other);
  if (Blinks(attr)) classes += classes.empty() ? "k" : " k";
  return classes.empty() ? std::string() : Attribute("class", classes);
}

// A rectangle filled with the glyph's pattern for each run of one drawn glyph in one look.
std::string SvgDrawnGlyphs(const PictureCells& screen, int row) {
  std::string out;
  for (int column = 0; column < kScreenColumns;) {
    const Cell& cell = CellOf(screen, column, row);
    if (!IsDrawnGlyph(cell.ch)) {
      ++column;
      continue;
    }
    int end = column + 1;
    while (end < kScreenColumns && CellOf(screen, end, row).ch == cell.ch &&
           Look(CellOf(screen, end, row)) == Look(cell))
      ++end;
    out += "<rect" + CellRect(column, row, end - column) +
           Attribute("fill", "url(#" + PatternId(cell.ch, ForegroundOf(cell.attr)) + ")") +
           BlinkClass(cell.attr, GlyphId(cell.ch)) + "/>\n";
    column = end;
  }
  return out;
}

bool IsFontGlyph(std::uint8_t ch) { return !IsBlankChar(ch) && !IsDrawnGlyph(ch); }

// A run of one foreground and blink starts at a character the font draws and goes on through
// blanks, whose foreground no one sees, up to the last such character.
int TextRunEnd(const PictureCells& screen, int row, int column) {
  const int look = Look(CellOf(screen, column, row));
  int end = column + 1, lastShown = column + 1;
  for (; end < kScreenColumns; ++end) {
    const Cell& cell = CellOf(screen, end, row);
    if (IsBlankChar(cell.ch)) continue;
    if (IsDrawnGlyph(cell.ch) || Look(cell) != look) break;
    lastShown = end + 1;
  }
  return lastShown;
}

// Each character placed in its cell: the font's own advance and blanks play no part, so no
// viewer can collapse, stretch or shift them.
std::string SvgText(const PictureCells& screen, int row, int column, int end, ColorView view) {
  const int attr = CellOf(screen, column, row).attr;
  std::string xs, text;
  for (int c = column; c < end; ++c) {
    const std::uint8_t ch = CellOf(screen, c, row).ch;
    if (IsBlankChar(ch)) continue;
    xs += (xs.empty() ? "" : " ") + IntToText(c * kPictureCellWidth);
    text += Markup(ch);
  }
  return "<text" + Attribute("x", xs) +
         Attribute("y", row * kPictureCellHeight + kPictureBaseline) +
         Attribute("fill", PictureColor(view, ForegroundOf(attr))) + BlinkClass(attr) + ">" + text +
         "</text>\n";
}

std::string SvgTexts(const PictureCells& screen, int row, ColorView view) {
  std::string out;
  for (int column = 0; column < kScreenColumns;) {
    if (!IsFontGlyph(CellOf(screen, column, row).ch)) {
      ++column;
      continue;
    }
    const int end = TextRunEnd(screen, row, column);
    out += SvgText(screen, row, column, end, view);
    column = end;
  }
  return out;
}

// The picture as an svg element: the backgrounds, the drawn glyphs over them, the text on top.
// Blinking is a CSS animation that stops where the viewer asks for less motion.
std::string SvgElement(const PictureCells& screen, ColorView view) {
  const int width = kScreenColumns * kPictureCellWidth;
  const int height = screen.rows * kPictureCellHeight;
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\"" + Attribute("width", width) +
                    Attribute("height", height) +
                    Attribute("viewBox", "0 0 " + IntToText(width) + " " + IntToText(height)) +
                    Attribute("font-family", kPictureFonts) +
                    Attribute("font-size", kPictureFontSize) +
                    ">\n"
                    "<style>.k{animation:k 1.07s step-end infinite}"
                    "@keyframes k{50%{fill-opacity:0}}"
                    "@media (prefers-reduced-motion:reduce){.k{animation:none}}</style>\n" +
                    SvgDefinitions(screen, view) + "<g shape-rendering=\"crispEdges\">\n";
  for (int row = 0; row < screen.rows; ++row) out += SvgBackgrounds(screen, row, view);
  for (int row = 0; row < screen.rows; ++row) out += SvgDrawnGlyphs(screen, row);
  out += "</g>\n";
  for (int row = 0; row < screen.rows; ++row) out += SvgTexts(screen, row, view);
  return out + "</svg>\n";
}

}  // namespace

std::string AnsiPicture(const PictureCells& screen, SgrStyle style) {
  return TerminalPicture(screen, false, style, "\n");
}

std::string AnsPicture(const PictureCells& screen, ColorView view) {
  return TerminalPicture(screen, true, {.linuxConsole = true, .view = view}, "\r\n");
}

std::string HtmlPicture(const PictureCells& screen, ColorView view) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"/><title>HUEFORGE</title>\n"
         "<style>body{background-color:#000000;margin:0}svg{display:block}</style></head>\n"
         "<body>\n" +
         SvgElement(screen, view) + "</body></html>\n";
}

std::string SvgPicture(const PictureCells& screen, ColorView view) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + SvgElement(screen, view);
}

std::string Picture(const PictureCells& screen, PictureFormat format, ColorView view) {
  switch (format) {
    case PictureFormat::Ans:
      return AnsPicture(screen, view);
    case PictureFormat::Html:
      return HtmlPicture(screen, view);
    case PictureFormat::Svg:
      return SvgPicture(screen, view);
    case PictureFormat::Png:
      return PngPicture(screen, view);
    case PictureFormat::Ansi:
      break;
  }
  SgrStyle style = OutputSgrStyle(false);
  style.view = view;
  return AnsiPicture(screen, style);
}
