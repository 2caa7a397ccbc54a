// The html and svg pictures as a browser shows them, and the png picture as it is: headless
// Chromium's screenshot (or the png), read pixel by pixel, holds every cell where it belongs. A
// cell's corners show its background, a character shows ink of its foreground, blocks and shades
// fill their cell, and frame lines and blocks meet their neighbours with no pixel of another colour
// between rows or columns.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/picture_formats.h"
#include "app/picture_glyphs.h"
#include "app/png_picture.h"
#include "headless_browser.h"
#include "picture_pixels.h"
#include "picture_shots.h"
#include "program_state.h"
#include "textscreen/cp437.h"
#include "textscreen/screen.h"
#include "textscreen/sgr.h"

namespace {

std::string PictureOf(const std::string& kind, const ScreenState& screen) {
  return kind == "html" ? HtmlPicture(screen) : SvgPicture(screen);
}

class BrowserView {
 public:
  // Shows the picture of `screen`; false (with the reason) when no browser can show it here.
  // The png picture is read back as it is: it is what a browser shows, pixel for pixel.
  bool Show(const std::string& kind, const ScreenState& screen, std::string* why) {
    if (kind == "png") return ShowPng(screen, why);
    const std::string chromium = FindChromium();
    if (chromium.empty()) {
      *why = "chromium is not installed (tools/ensure-deps installs it)";
      return false;
    }
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("hueforge-picture-" + std::to_string(::getpid()) + "." + kind);
    std::ofstream(file, std::ios::binary) << PictureOf(kind, screen);
    shot_ = ScreenshotOf(chromium, file.string(), kScreenColumns * kPictureCellWidth,
                         screen.rows * kPictureCellHeight, why);
    std::filesystem::remove(file);
    return shot_.width != 0;
  }
  const Screenshot& Shot() const { return shot_; }

 private:
  bool ShowPng(const ScreenState& screen, std::string* why) {
    if (!PngPicturesBuiltIn()) {
      *why = "built without libpng, FreeType or fontconfig";
      return false;
    }
    shot_ = ReadPngBytes(PngPicture(screen, ColorView::Normal, why));
    return shot_.width != 0;
  }

  Screenshot shot_;
};

struct BrowserCase {
  Shot shot;
  std::string kind;
};

std::vector<BrowserCase> EveryBrowserCase() {
  std::vector<BrowserCase> cases;
  for (const Shot& shot : EveryShot())
    for (const char* kind : {"html", "svg"}) cases.push_back({shot, kind});
  return cases;
}

void PrintTo(const BrowserCase& c, std::ostream* os) { *os << Describe(c.shot) << " " << c.kind; }

class PictureInBrowser : public ::testing::TestWithParam<BrowserCase> {};

TEST_P(PictureInBrowser, EveryCellShowsItsBackgroundAndItsInk) {
  const BrowserCase& c = GetParam();
  const ScreenState screen = RenderedScreen(c.shot.screen, c.shot.rows);
  BrowserView view;
  std::string why;
  if (!view.Show(c.kind, screen, &why)) GTEST_SKIP() << why;
  EXPECT_EQ(CellProblems(view.Shot(), screen), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, PictureInBrowser, ::testing::ValuesIn(EveryBrowserCase()),
                         [](const ::testing::TestParamInfo<BrowserCase>& param) {
                           return param.param.shot.screen + "_" +
                                  std::to_string(param.param.shot.rows) + "_" + param.param.kind;
                         });

void Put(int column, int row, int attr, char ch) { WriteAt(column, row, attr, std::string(1, ch)); }

// Full blocks in every colour, some blinking: each pixel is its cell's foreground.
ScreenState FullBlocks() {
  ResetProgramState(25);
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column)
      Put(column, row,
          ((column + row) % 16) | (((column * 3 + row) % 8) << 4) | (column % 7 == 0 ? 0x80 : 0),
          '\xDB');
  return Screen;
}

TEST(PictureInBrowser, FullBlocksLeaveNoPixelOfAnotherColor) {
  const ScreenState screen = FullBlocks();
  for (const char* kind : {"html", "svg", "png"}) {
    SCOPED_TRACE(kind);
    BrowserView view;
    std::string why;
    if (!view.Show(kind, screen, &why)) GTEST_SKIP() << why;
    int wrong = 0;
    for (int y = 0; y < view.Shot().height; ++y)
      for (int x = 0; x < view.Shot().width; ++x)
        wrong +=
            view.Shot().At(x, y) != BoxOf(screen, x / kPictureCellWidth, y / kPictureCellHeight).fg;
    EXPECT_EQ(wrong, 0);
  }
}

// Frame lines down and across the whole picture, a band of shade, a row of descenders over
// another background.
ScreenState FramesAndShades() {
  ResetProgramState(25);
  for (int row = 1; row <= 25; ++row) {
    Put(10, row, 0x17, '\xB3');
    Put(20, row, 0x0E, '\xBA');
  }
  for (int column = 30; column <= 80; ++column) {
    Put(column, 5, 0x13, '\xC4');
    Put(column, 8, 0x4F, '\xCD');
    for (int row = 12; row <= 20; ++row) Put(column, row, row % 2 == 0 ? 0x13 : 0x93, '\xB1');
  }
  WriteAt(30, 22, 0x1F, "gjpqy gjpqy");
  WriteAt(30, 23, 0x40, std::string(11, ' '));
  return Screen;
}

// The pixel columns (or rows) of a cell's ink along its middle row (or column).
std::vector<int> InkAcross(const Screenshot& shot, const CellBox& box, bool columns) {
  std::vector<int> ink;
  const int count = columns ? kPictureCellWidth : kPictureCellHeight;
  for (int i = 0; i < count; ++i) {
    const int x = columns ? box.x0 + i : box.x0 + kPictureCellWidth / 2;
    const int y = columns ? box.y0 + kPictureCellHeight / 2 : box.y0 + i;
    if (shot.At(x, y) == box.fg) ink.push_back(i);
  }
  return ink;
}

std::string LineGaps(const Screenshot& shot, const ScreenState& screen) {
  std::string report;
  for (const int column : {9, 19}) {  // the vertical lines, down every pixel row
    const CellBox top = BoxOf(screen, column, 0);
    const std::vector<int> xs = InkAcross(shot, top, true);
    if (xs.empty()) report += "no vertical line in column " + std::to_string(column + 1) + "\n";
    for (int y = 0; y < shot.height; ++y)
      for (int x : xs)
        if (shot.At(top.x0 + x, y) != top.fg) {
          report +=
              "gap in column " + std::to_string(column + 1) + " at y " + std::to_string(y) + "\n";
          y = shot.height;
          break;
        }
  }
  for (const int row : {4, 7}) {  // the horizontal lines, along every pixel column
    const CellBox first = BoxOf(screen, 29, row);
    const std::vector<int> ys = InkAcross(shot, first, false);
    if (ys.empty()) report += "no horizontal line in row " + std::to_string(row + 1) + "\n";
    for (int x = first.x0; x < shot.width; ++x)
      for (int y : ys)
        if (shot.At(x, first.y0 + y) != first.fg) {
          report += "gap in row " + std::to_string(row + 1) + " at x " + std::to_string(x) + "\n";
          x = shot.width;
          break;
        }
  }
  return report;
}

// The descenders reach below the glyphs' baseline, into the lowest quarter of their cells.
std::string CutDescenders(const Screenshot& shot, const ScreenState& screen) {
  std::string report;
  for (int column = 29; column < 40; ++column) {
    const CellBox box = BoxOf(screen, column, 21);
    if (IsBlank(box.ch)) continue;
    bool ink = false;
    for (int y = kPictureCellHeight * 3 / 4; y < kPictureCellHeight; ++y)
      for (int x = 0; x < kPictureCellWidth; ++x)
        ink = ink || TowardForeground(shot.At(box.x0 + x, box.y0 + y), box.bg, box.fg) >= 0.5;
    if (!ink) report += "no descender in column " + std::to_string(column + 1) + "\n";
  }
  return report;
}

TEST(PictureInBrowser, FrameLinesShadesAndDescendersMeetTheirNeighbours) {
  const ScreenState screen = FramesAndShades();
  for (const char* kind : {"html", "svg", "png"}) {
    SCOPED_TRACE(kind);
    BrowserView view;
    std::string why;
    if (!view.Show(kind, screen, &why)) GTEST_SKIP() << why;
    EXPECT_EQ(CellProblems(view.Shot(), screen), "");
    EXPECT_EQ(LineGaps(view.Shot(), screen), "");
    EXPECT_EQ(CutDescenders(view.Shot(), screen), "");
  }
}

}  // namespace
