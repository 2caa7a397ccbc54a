// What the user's settings change in the program's output: exact VGA colours on a 24-bit
// terminal, and the line-drawing set where the locale is not UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "e2e/main_menu_picture.h"
#include "e2e/program_fixture.h"

namespace {

bool StartWith(PtySession& session, std::vector<std::string> env) {
  PtyOptions options;
  options.env = std::move(env);
  return session.Start(options) && session.WaitIdle() && session.Running();
}

struct RgbCell {
  int column;
  int row;
  int fgRgb;  // -1: a blank, whose foreground is not seen
  int bgRgb;
};

TEST(TerminalOutputE2E, TrueColorTerminalGetsTheVgaColors) {
  const RgbCell cells[] = {
      {1, 1, 0x00AAAA, 0x000000},   // frame: cyan on black
      {11, 8, 0x5555FF, 0x000000},  // hot letter M: light blue
      {10, 8, 0xAAAAAA, 0x000000},  // menu line: light grey
      {53, 2, 0xAA0000, -1},        // the badge's red band, a full block
      {62, 3, 0x000000, 0xAAAAAA},  // the badge's name: black on light grey
  };
  for (const char* value : {"truecolor", "24bit"}) {
    SCOPED_TRACE(value);
    PtySession s;
    ASSERT_TRUE(StartWith(s, {std::string("COLORTERM=") + value})) << s.Output();
    for (const RgbCell& c : cells) {
      SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
      const TermCell got = s.Cell(c.column, c.row);
      if (c.fgRgb >= 0) {
        EXPECT_EQ(got.fgRgb, c.fgRgb);
      }
      if (c.bgRgb >= 0) {
        EXPECT_EQ(got.bgRgb, c.bgRgb);
      }
    }
  }
}

TEST(TerminalOutputE2E, WithoutTrueColorTheSixteenIndexedColors) {
  PtySession s;
  ASSERT_TRUE(StartWith(s, {"COLORTERM=yes"})) << s.Output();
  EXPECT_EQ(PictureDiff(s, MainMenuPicture(25), MainMenuLegend()), "") << s.Picture();
  EXPECT_EQ(s.Output().find("38;2;"), std::string::npos);
}

// The menu as a terminal shows it through the line-drawing set: the same frames, the shade as
// the checkerboard, the full blocks as reverse-video blanks.
ScreenPicture NarrowMenuPicture() {
  ScreenPicture picture = MainMenuPicture(25);
  picture.colors.clear();
  for (std::string& row : picture.text)
    for (std::size_t at; (at = row.find("\u2588")) != std::string::npos;) row.replace(at, 3, " ");
  return picture;
}

TEST(TerminalOutputE2E, NarrowLocaleSendsOnlyAsciiAndDrawsFramesFromTheLineDrawingSet) {
  // Beside LANG=C.UTF-8 unless replaced: LC_ALL and LC_CTYPE come before LANG.
  for (const char* locale : {"LANG=C", "LC_ALL=C", "LC_CTYPE=POSIX"}) {
    SCOPED_TRACE(locale);
    PtySession s;
    ASSERT_TRUE(StartWith(s, {locale})) << s.Output();
    EXPECT_EQ(PictureDiff(s, NarrowMenuPicture(), {}), "") << s.Picture();
    EXPECT_TRUE(s.Cell(53, 2).reverse) << "the badge's full blocks";
    for (unsigned char byte : s.Output()) ASSERT_LT(byte, 0x80);
  }
}

// Many terminals repeat only ASCII with REP, or nothing: in a UTF-8 locale no screen uses it,
// though the terminfo entry has it.
TEST(TerminalOutputE2E, Utf8LocaleNeverUsesTheRepeat) {
  PtySession s;
  ASSERT_TRUE(StartWith(s, {})) << s.Output();
  for (const char* key : {"m", "e", "a", "f", "b"}) {
    SCOPED_TRACE(key);
    s.Send(key);
    ASSERT_TRUE(s.WaitIdle());
    s.Send(KeyBytes::Up);
    ASSERT_TRUE(s.WaitIdle());
    ExpectMenuBack(s);
  }
  s.Send(KeyBytes::F1);
  ASSERT_TRUE(s.WaitIdle());
  s.Send(KeyBytes::Esc);
  ASSERT_TRUE(s.WaitIdle());
  QuitWithoutSaving(s);
  EXPECT_FALSE(HoldsRepeat(s.Output()));
}

// The plus-minus sign of the tearline ("--- Pavix± ;-)", row 18) comes from the line-drawing
// set, as the frames do, rather than as a stand-in.
TEST(TerminalOutputE2E, NarrowLocaleDrawsThePlusMinusFromTheLineDrawingSet) {
  PtySession s;
  ASSERT_TRUE(StartWith(s, {"LANG=C"})) << s.Output();
  s.Send("m");
  ASSERT_TRUE(s.WaitIdle());
  EXPECT_EQ(s.RowText(18), "--- Pavix\u00B1 ;-)");
  EXPECT_NE(s.Output().find("\x1b(0g"), std::string::npos);
  for (unsigned char byte : s.Output()) ASSERT_LT(byte, 0x80);
  s.Send(KeyBytes::Esc);
  ASSERT_TRUE(s.WaitIdle());
  QuitWithoutSaving(s);
}

}  // namespace
