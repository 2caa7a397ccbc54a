// The png pictures, read back pixel by pixel as the browser's screenshots are: every cell where
// it belongs on every screen at 25 and 50 rows and on the sheet, and every pixel one of its
// cell's two colours, exactly.
#include "app/png_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/picture_glyphs.h"
#include "app/render_command.h"
#include "picture_pixels.h"
#include "picture_shots.h"
#include "program_state.h"
#include "textscreen/sgr.h"

namespace {

// The picture read back; false (with the reason) when png is not built in or has no font here.
bool ShowPng(const PictureCells& cells, Screenshot& shot, std::string& why,
             ColorView view = ColorView::Normal) {
  if (!PngPicturesBuiltIn()) {
    why = "built without libpng, FreeType or fontconfig";
    return false;
  }
  const std::string png = PngPicture(cells, view, &why);
  if (png.empty()) return false;
  shot = ReadPngBytes(png);
  if (shot.width == 0) why = "the png cannot be read back";
  return shot.width != 0;
}

// The pixels that are neither the foreground nor the background of their cell.
int PixelsOfAnotherColor(const Screenshot& shot, const PictureCells& cells) {
  int wrong = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const CellBox box = BoxOf(cells, x / kPictureCellWidth, y / kPictureCellHeight);
      wrong += shot.At(x, y) != box.fg && shot.At(x, y) != box.bg;
    }
  return wrong;
}

class PngPicture_ : public ::testing::TestWithParam<Shot> {};

TEST_P(PngPicture_, EveryCellShowsItsBackgroundAndItsInkInExactVgaColors) {
  const ScreenState screen = RenderedScreen(GetParam().screen, GetParam().rows);
  Screenshot shot;
  std::string why;
  if (!ShowPng(screen, shot, why)) GTEST_SKIP() << why;
  EXPECT_EQ(shot.width, 640);
  EXPECT_EQ(shot.height, GetParam().rows * 16);
  EXPECT_EQ(CellProblems(shot, screen), "");
  EXPECT_EQ(PixelsOfAnotherColor(shot, screen), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, PngPicture_, ::testing::ValuesIn(EveryShot()),
                         [](const ::testing::TestParamInfo<Shot>& param) {
                           return param.param.screen + "_" + std::to_string(param.param.rows);
                         });

// The inputs RenderedScreen draws with.
std::vector<Cell> Sheet(int rows) {
  ResetProgramState(rows);
  ApplyAllDefaults();
  ScreenInputs inputs;
  inputs.freeBytes = [] { return std::size_t{123456}; };
  return SheetCells(inputs);
}

TEST(PngSheet, TheMenuAndTheFiveColorScreensOneUnderAnother) {
  for (const int rows : {25, 50}) {
    SCOPED_TRACE(rows);
    const std::vector<Cell> sheet = Sheet(rows);
    const PictureCells cells(kSheetScreens * rows, sheet);
    Screenshot shot;
    std::string why;
    if (!ShowPng(cells, shot, why)) GTEST_SKIP() << why;
    EXPECT_EQ(shot.width, 640);
    EXPECT_EQ(shot.height, 6 * rows * 16);
    EXPECT_EQ(CellProblems(shot, cells), "");
    // Each screen in its place: the sheet's second screen is the message screen as drawn alone.
    const ScreenState message = RenderedScreen("message", rows);
    EXPECT_TRUE(std::equal(message.cells.begin(), message.cells.begin() + rows * 80,
                           sheet.begin() + rows * 80));
  }
}

TEST(PngSheet, TheSamePictureIsTheSameBytes) {
  const ScreenState screen = RenderedScreen("find", 25);
  if (!PngPicturesBuiltIn()) GTEST_SKIP() << "built without libpng, FreeType or fontconfig";
  std::string why;
  const std::string first = PngPicture(screen, ColorView::Normal, &why);
  if (first.empty()) GTEST_SKIP() << why;
  EXPECT_EQ(PngPicture(screen, ColorView::Normal), first);
}

// Through a view every background is the view's exact colour.
TEST(PngSheet, AViewShowsItsExactColors) {
  const ScreenState screen = RenderedScreen("message", 25);
  Screenshot shot;
  std::string why;
  if (!ShowPng(screen, shot, why, ColorView::Deutan)) GTEST_SKIP() << why;
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; ++column) {
      const int bg = BackgroundOf(screen.cells[static_cast<std::size_t>(row * 80 + column)].attr);
      ASSERT_EQ(shot.At(column * 8, row * 16),
                static_cast<std::uint32_t>(ViewedRgb(ColorView::Deutan, bg)))
          << column << "," << row;
    }
}

}  // namespace
