// A screen drawn for a picture is the screen its key loop shows when it waits for the first key.
#include "screens/screen_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/screen_fixture.h"
#include "screens/screens.h"

namespace {

struct PictureCase {
  const char* name;
  PictureScreen screen;
  void (*open)();              // the screen as the menu opens it
  std::vector<KeyEvent> keys;  // the keys read before the one the picture shows the wait for
};

const PictureCase kCases[] = {
    {"message", PictureScreen::Message, MessageScreen, {}},
    {"editor", PictureScreen::Editor, EditorScreen, {}},
    {"area", PictureScreen::Area, AreaScreen, {}},
    {"find", PictureScreen::Find, FindScreen, {}},
    {"boxes", PictureScreen::Boxes, BoxesScreen, {}},
    {"help over the message screen", PictureScreen::Help, MessageScreen, {Keys::F1}},
};

// The screen beneath, the run's chance and the keys as the interactive program has them.
void Prepare(int rows, const std::vector<KeyEvent>& keys) {
  ResetScreenRun(rows);
  ::Run.Random.seed(7);
  DrawPatternScreen();
  Keyboard.scripted = true;
  Keyboard.keys.assign(keys.begin(), keys.end());
}

TEST(ScreenPictureTest, EachScreenIsDrawnAsItsKeyLoopShowsIt) {
  for (const PictureCase& c : kCases)
    for (int rows : {25, 50}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(rows));
      Prepare(rows, c.keys);
      EXPECT_THROW(c.open(), KeyScriptExhausted);
      const ScreenState shown = Screen;
      Prepare(rows, {});
      DrawScreenPicture(c.screen);
      EXPECT_TRUE(Screen.cells == shown.cells);
      EXPECT_EQ(Screen.rows, rows);
    }
  ResetHeapProbe();
}

}  // namespace
