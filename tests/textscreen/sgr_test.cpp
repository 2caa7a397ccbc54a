// The attribute changes as the terminal receives them.
#include "textscreen/sgr.h"

#include <gtest/gtest.h>

namespace {

struct SgrCase {
  int from;
  int to;
  bool linuxConsole;
  const char* bytes;
  bool rgb = false;
  ColorView view = ColorView::Normal;
};

TEST(SgrChange, SendsOnlyTheAttributePartsThatChanged) {
  const SgrCase cases[] = {
      {0x07, 0x07, false, ""},
      {-1, 0x1E, false, "\x1b[0;93;44m"},
      {0x07, 0x0F, false, "\x1b[97m"},
      {0x07, 0x17, false, "\x1b[44m"},
      {0x07, 0x87, false, "\x1b[5m"},
      {0x87, 0x07, false, "\x1b[25m"},
      {0x01, 0x46, false, "\x1b[33;41m"},
      {0x07, 0x0F, true, "\x1b[1m"},
      {0x0F, 0x07, true, "\x1b[22m"},
      {0x0C, 0x01, true, "\x1b[22;34m"},
      {0x01, 0x0C, true, "\x1b[1;31m"},
      {0x8F, 0x70, false, "\x1b[0;30;47m"},
      {0x07, 0x07 | kSgrReverse, false, "\x1b[7m"},
      {0x0E | kSgrReverse, 0x1E, false, "\x1b[44;27m"},
      {-1, 0x9C | kSgrReverse, false, "\x1b[0;91;44;5;7m"},
      // The VGA display's own colours, whatever the terminal's theme.
      {-1, 0x1E, false, "\x1b[0;38;2;255;255;85;48;2;0;0;170m", true},
      {0x1E, 0x16, false, "\x1b[38;2;170;85;0m", true},
      {0x1E, 0x4E, true, "\x1b[48;2;170;0;0m", true},
      {0x07, 0x87, false, "\x1b[5m", true},
      // Through a view: its exact colours, light grey on blue as a protanope sees them.
      {-1, 0x17, false, "\x1b[0;38;2;170;170;170;48;2;0;56;174m", true, ColorView::Protan},
      {0x17, 0x14, false, "\x1b[38;2;70;61;0m", true, ColorView::Protan},
      // Or the nearest of the sixteen: red on brown becomes black on dark grey, a bright
      // background, which the Linux console shows as its dark half.
      {-1, 0x64, false, "\x1b[0;30;100m", false, ColorView::Protan},
      {-1, 0x64, true, "\x1b[0;30;40m", false, ColorView::Protan},
      {-1, 0x0C, true, "\x1b[0;1;30;40m", false, ColorView::Protan},
      {0x07, 0x0C, true, "\x1b[1;30m", false, ColorView::Protan},
      {0x0C, 0x07, true, "\x1b[22;37m", false, ColorView::Protan},
  };
  for (const SgrCase& c : cases)
    EXPECT_EQ(SgrChange(c.from, c.to, SgrStyle{c.linuxConsole, c.rgb, c.view}).View(), c.bytes)
        << c.from << " -> " << c.to << (c.linuxConsole ? " linux" : "");
}

}  // namespace
