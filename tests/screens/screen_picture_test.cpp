// A screen drawn for a picture is the screen its key loop shows when it waits for the first key.
#include "screens/screen_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/screen_fixture.h"

namespace {

using ScreenRun = std::optional<KeyEvent> (*)(ScreenInputs&);

struct PictureCase {
  const char* name;
  PictureScreen screen;
  ScreenRun open;              // the screen as the menu opens it
  std::vector<KeyEvent> keys;  // the keys read before the wait the picture shows
};

const PictureCase kCases[] = {
    {"message", PictureScreen::Message, MessageScreen, {}},
    {"editor", PictureScreen::Editor, EditorScreen, {}},
    {"area", PictureScreen::Area, AreaScreen, {}},
    {"find", PictureScreen::Find, FindScreen, {}},
    {"boxes", PictureScreen::Boxes, BoxesScreen, {}},
    {"keys", PictureScreen::Keys, KeysScreen, {}},
    {"help over the message screen", PictureScreen::Help, MessageScreen, {Keys::F1}},
};

// The screen beneath and the inputs' chance as the interactive program has them.
void Prepare(int rows) {
  ResetScreenRun(rows);
  Inputs.random.seed(7);
  DrawPatternScreen();
}

TEST(ScreenPictureTest, EachScreenIsDrawnAsItsKeyLoopShowsIt) {
  for (const PictureCase& c : kCases)
    for (int rows : {25, 50}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(rows));
      Prepare(rows);
      Script.keys.assign(c.keys.begin(), c.keys.end());
      EXPECT_EQ(c.open(Inputs), std::nullopt);
      ASSERT_TRUE(Script.ShowScreenAtEnd());
      const ScreenState shown = Screen;
      Prepare(rows);
      DrawScreenPicture(c.screen, Inputs);
      EXPECT_TRUE(Screen.cells == shown.cells);
      EXPECT_EQ(Screen.rows, rows);
    }
}

}  // namespace
