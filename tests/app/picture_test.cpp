// The pictures of --render: each format gives back exactly the cells of the screen drawn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/picture_formats.h"
#include "app/render_command.h"
#include "picture_shots.h"
#include "textscreen/cp437.h"
#include "textscreen/screen.h"
#include "textscreen/sgr.h"
#include "textscreen/vterm_replay.h"

namespace {

// In the terminal's sixteen colours and in the VGA display's RGB colours.
TEST(PictureTest, AnsiShowsEveryCellOnATerminal) {
  for (const bool rgb : {false, true})
    for (const Shot& shot : EveryShot()) {
      SCOPED_TRACE(Describe(shot) + (rgb ? " in RGB" : ""));
      const ScreenState screen = RenderedScreen(shot.screen, shot.rows);
      const std::string ansi = AnsiPicture(screen, SgrStyle{.linuxConsole = false, .rgb = rgb});
      EXPECT_TRUE(ansi.ends_with("\x1b[0m\n"));
      ReplayTerminal term(shot.rows + 1, kScreenColumns);
      Feed(term, WithCarriageReturns(ansi));
      EXPECT_EQ(CompareWithScreen(term, screen, ShownStyle{.rgb = rgb}), "");
      EXPECT_EQ(ShownCursor(term).row, shot.rows);
      EXPECT_EQ(ShownCursor(term).col, 0);
    }
}

// The bytes the art viewers would take as commands, as the glyph a picture shows instead.
std::uint8_t ShownByArtViewer(std::uint8_t ch) {
  switch (ch) {
    case 0x00:
      return ' ';
    case 0x07:
      return 0xF9;
    case 0x08:
      return 0xDB;
    case 0x09:
    case 0x0A:
      return 'o';
    case 0x0D:
      return 0x0E;
    case 0x1A:
      return 0x10;
    case 0x1B:
      return 0x11;
  }
  return ch;
}

// The code page 437 bytes of an .ans picture as UTF-8, its SGR sequences as they are.
std::string AnsToUtf8(std::string_view ans) {
  std::string out;
  for (std::size_t i = 0; i < ans.size(); ++i) {
    const auto ch = static_cast<std::uint8_t>(ans[i]);
    if (ch == 0x1B) {
      const std::size_t end = ans.find('m', i);
      out += ans.substr(i, end - i + 1);
      i = end;
    } else if (ch == '\r' || ch == '\n') {
      out += static_cast<char>(ch);
    } else {
      const bool command = ch == 0 || (ch >= 7 && ch <= 9) || ch == 0x1A;
      EXPECT_FALSE(command) << "a byte the viewers take as a command: " << int(ch);
      out += Cp437ToUtf8(ch);
    }
  }
  return out;
}

TEST(PictureTest, AnsShowsEveryCellOnAnEightColorTerminal) {
  for (const Shot& shot : EveryShot()) {
    SCOPED_TRACE(Describe(shot));
    ScreenState screen = RenderedScreen(shot.screen, shot.rows);
    const std::string ans = AnsPicture(screen);
    EXPECT_EQ(ans.find('\x1a'), std::string::npos);
    EXPECT_EQ(ans.find("\n"), ans.find("\x1b[0m\r\n") + 5);
    ReplayTerminal term(shot.rows + 1, kScreenColumns);
    Feed(term, AnsToUtf8(ans));
    for (Cell& cell : screen.cells) cell.ch = ShownByArtViewer(cell.ch);
    EXPECT_EQ(CompareWithScreen(term, screen, true), "");
  }
}

std::string HexRgb(int rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb));
  return text;
}

// Through a view the pictures carry its colours: html and svg and a 24-bit ansi picture
// exactly, an ansi picture in sixteen colours and an ans picture as the nearest of them. The
// cells looked at: the status line's white on blue, the addressee's light red on black.
TEST(PictureTest, AViewDrawsEveryFormatInItsColors) {
  const ScreenState screen = RenderedScreen("message", 25);
  const ColorView deutan = ColorView::Deutan;
  for (const std::string& picture : {HtmlPicture(screen, deutan), SvgPicture(screen, deutan)}) {
    EXPECT_NE(picture.find("fill=\"" + HexRgb(ViewedRgb(deutan, 1)) + "\""), std::string::npos);
    EXPECT_NE(picture.find("fill=\"" + HexRgb(ViewedRgb(deutan, 12)) + "\""), std::string::npos);
    EXPECT_EQ(picture.find(HexRgb(VgaRgb(1))), std::string::npos) << "the normal blue";
  }

  ReplayTerminal exact(26, kScreenColumns);
  Feed(exact, WithCarriageReturns(AnsiPicture(screen, {.rgb = true, .view = deutan})));
  EXPECT_EQ(ShownAt(exact, 0, 24).bgRgb, ViewedRgb(deutan, 1));
  EXPECT_EQ(ShownAt(exact, 7, 2).fgRgb, ViewedRgb(deutan, 12));
  EXPECT_EQ(ShownAt(exact, 0, 24).fgRgb, 0xFFFFFF);

  // A protanope's light red is nearest dark grey.
  const ColorView protan = ColorView::Protan;
  ReplayTerminal nearest(26, kScreenColumns);
  Feed(nearest, WithCarriageReturns(AnsiPicture(screen, {.view = protan})));
  EXPECT_EQ(ShownAt(nearest, 7, 2).fg, 8);
  EXPECT_EQ(ShownAt(nearest, 7, 2).bg, 0);
  EXPECT_EQ(ShownAt(nearest, 0, 24).bg, AnsiColor(ViewedPcColor(protan, 1)));
  ReplayTerminal art(26, kScreenColumns);
  Feed(art, AnsToUtf8(AnsPicture(screen, protan)));
  EXPECT_EQ(ShownAt(art, 7, 2).fg, 0);
  EXPECT_TRUE(ShownAt(art, 7, 2).bold);
  EXPECT_EQ(ShownAt(art, 7, 2).bg, 0);
  EXPECT_EQ(ShownAt(art, 7, 2).ch, U'H');
}

// Reads a picture back with python3's XML parser (so it must be well-formed) and prints one
// line per cell: row, column, the character's code point and its foreground, background and
// blink as the picture shows them ("-" where it shows no character). The html page holds the
// svg picture.
constexpr const char* kReadBack = R"PY(
import re, sys
import xml.etree.ElementTree as ET
kind, path, rows = sys.argv[1], sys.argv[2], int(sys.argv[3])
ns = '{http://www.w3.org/2000/svg}'
root = ET.parse(path).getroot()
svg = root if kind == 'svg' else root.find('body/' + ns + 'svg')
cells = [[[32, '-', '-', 0] for _ in range(80)] for _ in range(rows)]
colors = {p.get('id'): p.find(ns + 'use').get('fill') for p in svg.iter(ns + 'pattern')}
for r in svg.iter(ns + 'rect'):
    x, y, w = int(r.get('x')) // 8, int(r.get('y')) // 16, int(r.get('width')) // 8
    assert int(r.get('height')) == 16
    classes = (r.get('class') or '').split()
    glyph = [c for c in classes if c.startswith('g')]
    for c in range(x, x + w):
        if glyph:
            pattern = re.fullmatch(r'url\(#(.+)\)', r.get('fill')).group(1)
            ch = ord(bytes([int(glyph[0][1:], 16)]).decode('cp437'))
            cells[y][c][0:2] = [ch, colors[pattern]]
            cells[y][c][3] = int('k' in classes)
        else:
            cells[y][c][2] = r.get('fill')
for t in svg.iter(ns + 'text'):
    xs, y = [int(x) // 8 for x in t.get('x').split()], (int(t.get('y')) - 12) // 16
    assert len(xs) == len(t.text) and t.get('textLength') is None
    for x, ch in zip(xs, t.text):
        cells[y][x][0:2] = [ord(ch), t.get('fill')]
        cells[y][x][3] = int(t.get('class') == 'k')
for r in range(rows):
    for c in range(80):
        print(r + 1, c + 1, *cells[r][c])
)PY";

bool HavePython() {
  return std::system("python3 -c 'import xml.etree.ElementTree' 2>/dev/null") == 0;
}

struct ReadCell {
  char32_t ch = U' ';
  std::string fg, bg;
  bool blink = false;
};

// The cells of a picture as python3 reads it back, by (column, row) from 1; empty when the
// picture does not parse.
std::vector<ReadCell> ReadBack(const std::string& kind, const std::string& picture, int rows) {
  const std::string dir =
      std::filesystem::temp_directory_path() / ("hueforge-picture-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/read.py") << kReadBack;
  std::ofstream(dir + "/picture", std::ios::binary) << picture;
  const std::string command =
      "python3 " + dir + "/read.py " + kind + " " + dir + "/picture " + std::to_string(rows);
  std::vector<ReadCell> cells;
  if (FILE* out = ::popen(command.c_str(), "r")) {
    int row, column;
    unsigned long code;
    char fg[16], bg[16];
    int blink;
    while (std::fscanf(out, "%d %d %lu %15s %15s %d", &row, &column, &code, fg, bg, &blink) == 6)
      cells.push_back({static_cast<char32_t>(code), fg, bg, blink != 0});
    ::pclose(out);
  }
  std::filesystem::remove_all(dir);
  return cells;
}

std::string Hex(int pcColor) { return HexRgb(VgaRgb(pcColor)); }

// Every cell as the picture must show it: its character and colours; a blank shows no
// foreground.
std::string CompareReadBack(const std::vector<ReadCell>& read, const ScreenState& screen) {
  if (read.size() != static_cast<std::size_t>(screen.rows * kScreenColumns))
    return "read back " + std::to_string(read.size()) + " cells";
  std::string report;
  for (std::size_t i = 0; i < read.size() && report.size() < 400; ++i) {
    const Cell& cell = screen.cells[i];
    const char32_t ch = Cp437ToUnicode(cell.ch);
    const bool shown = ch != U' ';
    const ReadCell want{ch, shown ? Hex(cell.attr & 15) : "-", Hex((cell.attr >> 4) & 7),
                        shown && (cell.attr & 0x80) != 0};
    const ReadCell& got = read[i];
    if (got.ch != want.ch || got.fg != want.fg || got.bg != want.bg || got.blink != want.blink)
      report += "cell " + std::to_string(i % 80 + 1) + "," + std::to_string(i / 80 + 1) + " ";
  }
  return report;
}

// A few cells by position, with the colours a VGA display gives them.
struct KnownCell {
  std::string_view screen;
  int column, row;
  char32_t ch;
  std::string_view fg, bg;
};

// clang-format off
constexpr KnownCell kKnownCells[] = {
    {"menu", 1, 1, U'\u250C', "#00AAAA", "#000000"},
    {"menu", 53, 2, U'\u2588', "#AA0000", "#000000"},
    {"menu", 62, 3, U'H', "#000000", "#AAAAAA"},
    {"menu", 53, 4, U'\u2588', "#0000AA", "#000000"},
    {"menu", 11, 8, U'M', "#5555FF", "#000000"},
    {"message", 1, 25, U'C', "#FFFFFF", "#0000AA"},
    {"help", 39, 7, U'H', "#FFFF55", "#0000AA"},
    {"help", 27, 20, U'C', "#000000", "#AAAAAA"},        // the last key line
    {"help", 24, 22, U'\u2514', "#5555FF", "#AAAAAA"},  // the frame's foot
};
// clang-format on

const ReadCell& CellOfRead(const std::vector<ReadCell>& read, int column, int row) {
  return read[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)];
}

// References within the picture (href="#...", url(#...)) are all it may hold.
void ExpectNoOutsideReference(const std::string& picture) {
  for (std::string_view outside : {"src=", "@import", "<script", "<link", "<image"})
    EXPECT_EQ(picture.find(outside), std::string::npos) << outside;
  for (std::string_view reference : {"href=\"", "url("})
    for (std::size_t at = picture.find(reference); at != std::string::npos;
         at = picture.find(reference, at + 1))
      EXPECT_EQ(picture[at + reference.size()], '#') << picture.substr(at, 40);
}

TEST(PictureTest, HtmlAndSvgHoldEveryCellInTheVgaColors) {
  if (!HavePython()) GTEST_SKIP() << "python3 with its XML parser is not installed";
  for (const Shot& shot : EveryShot()) {
    SCOPED_TRACE(Describe(shot));
    const ScreenState screen = RenderedScreen(shot.screen, shot.rows);
    for (const auto& [kind, picture] : {std::pair{std::string("html"), HtmlPicture(screen)},
                                        std::pair{std::string("svg"), SvgPicture(screen)}}) {
      SCOPED_TRACE(kind);
      ExpectNoOutsideReference(picture);
      const std::vector<ReadCell> read = ReadBack(kind, picture, shot.rows);
      EXPECT_EQ(CompareReadBack(read, screen), "");
      if (read.empty() || shot.rows != 25) continue;
      for (const KnownCell& known : kKnownCells) {
        if (known.screen != shot.screen) continue;
        const ReadCell& got = CellOfRead(read, known.column, known.row);
        EXPECT_EQ(got.ch, known.ch) << known.column << "," << known.row;
        EXPECT_EQ(got.fg, known.fg) << known.column << "," << known.row;
        EXPECT_EQ(got.bg, known.bg) << known.column << "," << known.row;
      }
    }
  }
}

}  // namespace
