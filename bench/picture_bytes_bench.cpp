// The size of each picture --render writes, the png beside its peer the svg (and the html page
// that holds the svg), for every screen and the sheet at 25 and 50 rows, and the time each
// takes to make.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/picture_formats.h"
#include "app/png_picture.h"
#include "app/render_command.h"
#include "program_state.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Made {
  std::size_t bytes = 0;
  double milliseconds = 0;
};

template <typename Make>
Made Measure(Make make) {
  const Clock::time_point start = Clock::now();
  const std::string picture = make();
  return {picture.size(), std::chrono::duration<double, std::milli>(Clock::now() - start).count()};
}

void Row(const std::string& what, const PictureCells& cells) {
  const Made svg = Measure([&] { return SvgPicture(cells); });
  const Made html = Measure([&] { return HtmlPicture(cells); });
  const Made png = Measure([&] { return PngPicture(cells, ColorView::Normal); });
  std::printf("%-12s %8zu %8zu %8zu %7.2f %7.2f\n", what.c_str(), svg.bytes, html.bytes, png.bytes,
              svg.milliseconds, png.milliseconds);
}

}  // namespace

int main() {
  if (!PngPicturesBuiltIn()) {
    std::printf("built without png pictures\n");
    return 0;
  }
  std::printf("%-12s %8s %8s %8s %7s %7s\n", "picture", "svg B", "html B", "png B", "svg ms",
              "png ms");
  ScreenInputs inputs;
  inputs.freeBytes = [] { return std::size_t{123456}; };
  for (const int rows : {25, 50}) {
    for (std::string_view name : PictureScreenNames()) {
      ResetProgramState(rows);
      ApplyAllDefaults();
      DrawNamedScreen(name, inputs);
      Row(std::string(name) + " " + std::to_string(rows), Screen);
    }
    ResetProgramState(rows);
    ApplyAllDefaults();
    const std::vector<Cell> sheet = SheetCells(inputs);
    Row("all " + std::to_string(rows), PictureCells(kSheetScreens * rows, sheet));
  }
}
