// The Windows console's input records on tables: each key record to the BIOS pair (or
// Ctrl-Break, or nothing), and runs of mouse records to the reports they give.
#include "terminal/console_input.h"

#include <gtest/gtest.h>

#include "textscreen/decoded_items.h"

#include <ostream>
#include <vector>

namespace {

using namespace ConsoleBits;

struct KeyCase {
  const char* what;
  ConsoleKeyRecord record;
  std::vector<Decoded> items;
};

ConsoleKeyRecord Down(std::uint16_t vk, std::uint16_t scan, char16_t ch, std::uint32_t state = 0) {
  return ConsoleKeyRecord{true, 1, vk, scan, ch, state};
}

const std::vector<KeyCase>& KeyCases() {
  static const std::vector<KeyCase> cases{
      {"grey Up", Down(0x26, 0x48, 0, Enhanced), {K(Keys::Up)}},
      {"keypad Up, Num Lock off", Down(0x26, 0x48, 0), {K(Keys::Up)}},
      {"keypad 8, Num Lock on", Down(0x68, 0x48, u'8'), {K('8', 0x48)}},
      {"F1", Down(0x70, 0x3B, 0), {K(Keys::F1)}},
      {"Shift+F1", Down(0x70, 0x3B, 0, Shift), {K(0, 0x54)}},
      {"Ctrl+F1", Down(0x70, 0x3B, 0, LeftCtrl), {K(0, 0x5E)}},
      {"Alt+F1", Down(0x70, 0x3B, 0, LeftAlt), {K(0, 0x68)}},
      {"Ctrl+Left", Down(0x25, 0x4B, 0, Enhanced | RightCtrl), {K(0, 0x73)}},
      {"Ctrl+Home", Down(0x24, 0x47, 0, Enhanced | LeftCtrl), {K(Keys::CtrlHome)}},
      {"Ctrl+Up has no BIOS pair", Down(0x26, 0x48, 0, Enhanced | LeftCtrl), {}},
      {"F11 has no BIOS pair", Down(0x7A, 0x57, 0), {}},
      {"Delete", Down(0x2E, 0x53, 0, Enhanced), {K(Keys::Delete)}},
      {"a", Down(0x41, 0x1E, u'a'), {K('a', 0x1E)}},
      {"Shift+A", Down(0x41, 0x1E, u'A', Shift), {K('A', 0x1E)}},
      {"Ctrl+A", Down(0x41, 0x1E, 0x01, LeftCtrl), {K(Ctrl('a'))}},
      {"Alt+A", Down(0x41, 0x1E, u'a', LeftAlt), {K(Alt('a'))}},
      {"Alt+1", Down(0x31, 0x02, u'1', LeftAlt), {K(0, 0x78)}},
      {"Alt+=", Down(0xBB, 0x0D, u'=', LeftAlt), {K(0, 0x83)}},
      {"AltGr+Q types @", Down(0x51, 0x10, u'@', RightAlt | LeftCtrl), {K('@', 0x10)}},
      {"Ctrl+C", Down(0x43, 0x2E, 0x03, LeftCtrl), {kBreak}},
      {"Ctrl+Break", Down(0x03, 0x46, 0x03, LeftCtrl | Enhanced), {kBreak}},
      {"Enter", Down(0x0D, 0x1C, u'\r'), {K(Keys::Enter)}},
      {"keypad Enter", Down(0x0D, 0x1C, u'\r', Enhanced), {K(Keys::Enter)}},
      {"Esc", Down(0x1B, 0x01, 0x1B), {K(Keys::Esc)}},
      {"Esc with no character, as Wine types it", Down(0x1B, 0x01, 0), {K(Keys::Esc)}},
      {"Backspace", Down(0x08, 0x0E, 0x08), {K(Keys::Backspace)}},
      {"Ctrl+Backspace", Down(0x08, 0x0E, 0x7F, LeftCtrl), {K(Keys::CtrlBackspace)}},
      {"Tab", Down(0x09, 0x0F, u'\t'), {K(Keys::Tab)}},
      {"Shift+Tab", Down(0x09, 0x0F, u'\t', Shift), {K(Keys::ShiftTab)}},
      {"e acute in code page 437", Down(0xDE, 0x28, u'\u00E9'), {K(0x82, 0x28)}},
      {"euro sign: not in code page 437, as itself",
       Down(0x45, 0x12, u'\u20AC', RightAlt | LeftCtrl),
       {U(0x20AC)}},
      {"half of a character beyond 16 bits", Down(0, 0, u'\xD83D', 0), {}},
      {"Shift alone", Down(0x10, 0x2A, 0, Shift), {}},
      {"Caps Lock", Down(0x14, 0x3A, 0), {}},
      {"released", ConsoleKeyRecord{false, 1, 0x41, 0x1E, u'a', 0}, {}},
      {"typed on the keypad with Alt, at its release",
       ConsoleKeyRecord{false, 1, 0x12, 0x38, u'\u00E9', 0},
       {K(0x82, 0)}},
      {"held: the repeat count",
       ConsoleKeyRecord{true, 3, 0x28, 0x50, 0, Enhanced},
       {K(Keys::Down), K(Keys::Down), K(Keys::Down)}},
  };
  return cases;
}

TEST(ConsoleInput, KeyRecordsGiveThePcKeyPairs) {
  for (const KeyCase& c : KeyCases()) {
    SCOPED_TRACE(c.what);
    std::vector<Decoded> out;
    ConsoleKeyItems(c.record, out);
    EXPECT_EQ(out, c.items);
  }
}

ConsoleMouseRecord Mouse(std::int16_t x, std::int16_t y, std::uint32_t buttons,
                         std::uint32_t flags = 0) {
  return ConsoleMouseRecord{x, y, buttons, 0, flags};
}

struct MouseCase {
  const char* what;
  std::vector<ConsoleMouseRecord> records;
  std::vector<Decoded> items;
};

TEST(ConsoleInput, MouseRecordsGivePressesReleasesMotionAndTheWheel) {
  using A = MouseKind;
  using B = MouseButton;
  const std::vector<MouseCase> cases{
      {"a click, cells counted from 1",
       {Mouse(4, 2, LeftButton), Mouse(4, 2, 0)},
       {M(A::Press, B::Left, 5, 3), M(A::Release, B::Left, 5, 3)}},
      {"a drag",
       {Mouse(0, 0, LeftButton), Mouse(1, 0, LeftButton, Moved)},
       {M(A::Press, B::Left, 1, 1), M(A::Motion, B::Left, 2, 1)}},
      {"motion with no button", {Mouse(9, 9, 0, Moved)}, {M(A::Motion, B::None, 10, 10)}},
      {"the right button", {Mouse(0, 0, RightButton)}, {M(A::Press, B::Right, 1, 1)}},
      {"two buttons at once",
       {Mouse(0, 0, LeftButton | RightButton)},
       {M(A::Press, B::Left, 1, 1), M(A::Press, B::Right, 1, 1)}},
      {"a double click is a press again",
       {Mouse(0, 0, LeftButton), Mouse(0, 0, 0), Mouse(0, 0, LeftButton, DoubleClick)},
       {M(A::Press, B::Left, 1, 1), M(A::Release, B::Left, 1, 1), M(A::Press, B::Left, 1, 1)}},
      {"the wheel turned away and back",
       {Mouse(3, 3, 0x00780000, Wheeled), Mouse(3, 3, 0xFF880000, Wheeled)},
       {M(A::Press, B::WheelUp, 4, 4), M(A::Press, B::WheelDown, 4, 4)}},
      {"the horizontal wheel gives nothing", {Mouse(3, 3, 0x00780000, HorizontalWheeled)}, {}},
  };
  for (const MouseCase& c : cases) {
    SCOPED_TRACE(c.what);
    ConsoleMouseState state;
    std::vector<Decoded> out;
    for (const ConsoleMouseRecord& record : c.records) ConsoleMouseItems(state, record, out);
    EXPECT_EQ(out, c.items);
  }
}

}  // namespace

namespace {

TEST(ConsoleInput, AnyKeyButAModifierAloneClosesAHeldWindow) {
  EXPECT_TRUE(PressesAKey({.keyDown = true, .virtualKey = 0x41, .unicodeChar = u'a'}));
  EXPECT_TRUE(PressesAKey({.keyDown = true, .virtualKey = VirtualKeys::Escape}));
  EXPECT_TRUE(PressesAKey({.keyDown = true, .virtualKey = 0x70}));  // F1
  EXPECT_FALSE(PressesAKey({.keyDown = false, .virtualKey = 0x41, .unicodeChar = u'a'}));
  for (std::uint16_t modifier : {VirtualKeys::Shift, VirtualKeys::Control, VirtualKeys::Menu,
                                 VirtualKeys::Capital, VirtualKeys::LeftWin})
    EXPECT_FALSE(PressesAKey({.keyDown = true, .virtualKey = modifier})) << modifier;
}

}  // namespace
