// The key reader over a scripted source, and the views of a key source over it: what a source
// keeps between calls, what each view passes over, when it waits and for how long, Ctrl-Break,
// and the codes mouse motion gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "terminal/key_input.h"
#include "terminal/key_reader.h"
#include "textscreen/fatal.h"
#include "textscreen/screen.h"
#include "textscreen/screen_layers.h"

#define ESC "\x1b"
#define CSI ESC "["

namespace {

struct Chunk {
  std::int64_t atMs;
  std::string bytes;
};

// The input the source hands out, chunk by chunk, on a clock that only moves while it waits.
struct ScriptedInput {
  std::deque<Chunk> chunks;
  std::int64_t nowMs = 0;
  std::vector<int> timeouts;      // one per read
  int waits = 0;                  // the screen brought up to date before a wait
  bool mouseOn = false;           // mouse reporting
  std::vector<bool> mouseAtWait;  // whether it was on at each wait
  std::deque<WindowSize> sizes;   // new sizes of the window, one taken before each wait
  std::vector<int> rowsAtWait;    // the screen's height at each wait
  KeyDecoder decoder;
};

ScriptedInput Scripted;

struct InputExhausted {};

int ScriptedRead(std::uint8_t* buffer, int size, int timeoutMs) {
  Scripted.timeouts.push_back(timeoutMs);
  const bool none = Scripted.chunks.empty();
  if (none && timeoutMs < 0) throw InputExhausted{};
  if (none || (timeoutMs >= 0 && Scripted.chunks.front().atMs > Scripted.nowMs + timeoutMs)) {
    Scripted.nowMs += timeoutMs;
    return 0;
  }
  Chunk& chunk = Scripted.chunks.front();
  Scripted.nowMs = std::max(Scripted.nowMs, chunk.atMs);
  const int count = std::min(size, static_cast<int>(chunk.bytes.size()));
  std::memcpy(buffer, chunk.bytes.data(), static_cast<std::size_t>(count));
  chunk.bytes.erase(0, static_cast<std::size_t>(count));
  if (chunk.bytes.empty()) Scripted.chunks.pop_front();
  return count;
}

std::int64_t ScriptedNow() { return Scripted.nowMs; }

constexpr ByteSource kSource{ScriptedRead, ScriptedNow};

void CountWait() {
  ++Scripted.waits;
  Scripted.mouseAtWait.push_back(Scripted.mouseOn);
  Scripted.rowsAtWait.push_back(Screen.rows);
}

int ScriptedEvents(std::vector<KeyOrMouse>& out, int timeoutMs) {
  return ReadDecoded(Scripted.decoder, kSource, timeoutMs, out);
}

void ScriptedMouse(bool on) { Scripted.mouseOn = on; }

bool ScriptedResize(WindowSize& size) {
  if (Scripted.sizes.empty()) return false;
  size = Scripted.sizes.front();
  Scripted.sizes.pop_front();
  return true;
}

// A key source over the reader, as the terminal's is.
constexpr EventSource kScripted{CountWait, ScriptedEvents, ScriptedMouse, ScriptedResize};

struct EndedWith {
  int number;
};
void ThrowEnd(int number) { throw EndedWith{number}; }

class KeyReaderTest : public testing::Test {
 protected:
  void SetUp() override {
    Scripted = ScriptedInput{};
    ResetKeyboard();
  }
  void TearDown() override { SetFatalHandler(nullptr); }
  void Script(std::initializer_list<Chunk> chunks) { Scripted.chunks = chunks; }
  const KeyInput keys = KeysOver(kScripted);
};

TEST_F(KeyReaderTest, KeepsDecodedKeysForTheNextCallAndWaitsOnlyWhenNoneIsLeft) {
  Script({{0, "ab"}});
  EXPECT_EQ(NextKey(keys), (KeyEvent{'a', 0x1E}));
  EXPECT_EQ(NextKey(keys), (KeyEvent{'b', 0x30}));
  EXPECT_EQ(Scripted.waits, 1);
  EXPECT_EQ(Scripted.timeouts, std::vector<int>{-1});
}

TEST_F(KeyReaderTest, KeyReadDropsMouseReportsWhole) {
  Script({{0, CSI "<0;5;5M" CSI "<35;6;5M"}, {10, "q"}});
  EXPECT_EQ(NextKey(keys), (KeyEvent{'q', 0x10}));
}

// A read waits once: no longer than its time limit, nor than the decoder's own wait, and gives
// nothing when nothing came; what comes later waits for the next read.
TEST_F(KeyReaderTest, AReadWaitsOnceWithinItsTimeAndTheDecodersWait) {
  Script({{0, ESC}, {100, "x"}});
  KeyDecoder& timed = Scripted.decoder;
  std::vector<KeyOrMouse> read;
  EXPECT_EQ(ReadDecoded(timed, kSource, 10, read), 0);  // the ESC, still pending
  EXPECT_EQ(ReadDecoded(timed, kSource, 50, read), 1);  // its wait of 25 ms ends it
  EXPECT_EQ(read, std::vector<KeyOrMouse>{Keys::Esc});
  EXPECT_EQ(ReadDecoded(timed, kSource, 50, read), 0);
  EXPECT_EQ(ReadDecoded(timed, kSource, -1, read), 1);
  EXPECT_EQ(read.back(), KeyOrMouse(KeyEvent{'x', 0x2D}));
  EXPECT_EQ(Scripted.timeouts, (std::vector<int>{10, 25, 50, -1}));
}

TEST_F(KeyReaderTest, LoneEscWaitsItsTimeThenIsEsc) {
  Script({{0, ESC}, {500, "x"}});
  EXPECT_EQ(NextKey(keys), Keys::Esc);
  EXPECT_EQ(NextKey(keys), (KeyEvent{'x', 0x2D}));
  EXPECT_EQ(Scripted.timeouts, (std::vector<int>{-1, 25, -1}));
}

TEST_F(KeyReaderTest, EscFollowedInTimeIsAlt) {
  Script({{0, ESC}, {10, "x"}});
  EXPECT_EQ(NextKey(keys), (KeyEvent{0, 0x2D}));
}

TEST_F(KeyReaderTest, UsesTheDecodersEraseCharacter) {
  Scripted.decoder.eraseChar = 0x08;
  Script({{0, "\x08\x7f"}});
  EXPECT_EQ(NextKey(keys), Keys::Backspace);
  EXPECT_EQ(NextKey(keys), Keys::CtrlBackspace);
}

TEST_F(KeyReaderTest, CtrlBreakEndsTheProgramBeforeKeysTypedAheadOfIt) {
  SetFatalHandler(ThrowEnd);
  Script({{0, "a\x03"}});
  try {
    NextKey(keys);
    FAIL() << "Ctrl-Break did not end the program";
  } catch (const EndedWith& end) {
    EXPECT_EQ(end.number, 255);
  }
}

TEST_F(KeyReaderTest, CodesOfKeysAndMouse) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"characters and extended keys", "x\r" CSI "A" CSI "1;5F", {'x', 13, 0xC8, 0xF5}},
      {"Alt+digits are no mouse codes", ESC "1" ESC "4", {0xF8, 0xFB}},
      {"buttons and wheel",
       CSI "<0;5;5M" CSI "<0;5;5m" CSI "<2;5;5M" CSI "<64;5;5M",
       {0x85, 0x84, 0x80}},
      {"motion past the threshold",
       CSI "<35;5;5M" CSI "<35;5;6M" CSI "<35;5;7M"
           "q",
       {0x81, 'q'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scripted = ScriptedInput{};
    ResetKeyboard();
    const KeyInput freshKeys = KeysOver(kScripted);
    Script({{0, c.bytes}});
    std::vector<std::optional<int>> codes;
    for (std::size_t i = 0; i < c.codes.size(); ++i) codes.push_back(NextCode(freshKeys));
    EXPECT_EQ(codes, std::vector<std::optional<int>>(c.codes.begin(), c.codes.end()));
    EXPECT_THROW(NextKey(freshKeys), InputExhausted);  // nothing decoded was left over
  }
}

TEST_F(KeyReaderTest, MotionSumsGoOnFromOneCodeReadToTheNext) {
  Script({{0, CSI "<35;5;5M"}, {1, CSI "<35;6;5M"}, {2, CSI "<35;7;5M"}});
  EXPECT_EQ(NextCode(keys), 0x83);
  Script({{3, CSI "<35;8;5M"}, {4, CSI "<35;9;5M"}});
  EXPECT_EQ(NextCode(keys), 0x83);
}

TEST_F(KeyReaderTest, ThresholdsComeFromTheKeyboardState) {
  Keyboard.mouseThresholdY = 2;
  Script({{0, CSI "<35;5;5M" CSI "<35;5;7M" CSI "<35;5;8M"}});
  EXPECT_EQ(NextCode(keys), 0x81);
  EXPECT_EQ(Scripted.waits, 1);
}

}  // namespace

namespace {

// Every mouse event reaches the input read whole, with the code GetKey would give for it, and
// the keys between them keep their codes and their order.
TEST_F(KeyReaderTest, InputReadDeliversMouseEventsBesideKeys) {
  struct Expected {
    int code;
    bool fromMouse;
    MouseEvent mouse;
  };
  Script({{0, CSI "<35;5;5M"
                  "x" CSI "<35;5;7M" CSI "<0;5;7M" CSI "<0;5;7m" CSI "<65;9;3M" CSI "A"}});
  const Expected expected[] = {
      {0, true, {MouseButton::None, MouseKind::Motion, 5, 5}},
      {'x', false, {}},
      {0x81, true, {MouseButton::None, MouseKind::Motion, 5, 7}},
      {0x85, true, {MouseButton::Left, MouseKind::Press, 5, 7}},
      {0, true, {MouseButton::Left, MouseKind::Release, 5, 7}},
      {0x81, true, {MouseButton::WheelDown, MouseKind::Press, 9, 3}},
      {0xC8, false, {}},
  };
  for (const Expected& e : expected) {
    const InputEvent input = NextInput(keys).value();
    EXPECT_EQ(input.code, e.code);
    EXPECT_EQ(input.fromMouse, e.fromMouse);
    if (e.fromMouse) {
      EXPECT_EQ(input.mouse, e.mouse);
    }
  }
  EXPECT_EQ(Scripted.waits, 1);
}

// The read of keys and presses keeps the keys as pairs (the keypad's 8 stays itself) and passes
// over motion and releases.
TEST_F(KeyReaderTest, KeyOrPressReadPassesOverMotionAndReleases) {
  Script({{0, CSI "<35;5;5M"
                  "8" CSI "<0;5;7M" CSI "<0;5;7m" CSI "<32;6;7M" CSI "<64;9;3M" CSI "A"}});
  const KeyOrMouse expected[] = {
      KeyEvent{'8', 0x09},
      MouseEvent{MouseButton::Left, MouseKind::Press, 5, 7},
      MouseEvent{MouseButton::WheelUp, MouseKind::Press, 9, 3},
      KeyEvent{0, 0x48},
  };
  for (const KeyOrMouse& e : expected) {
    EXPECT_EQ(NextKeyOrPress(keys), e);
  }
  EXPECT_EQ(Scripted.waits, 1);
}

// The motion codes on their own.
struct MotionCase {
  const char* name;
  int thresholdX, thresholdY;
  std::vector<std::pair<MouseEvent, int>> steps;  // event, expected code (0 for none)
};

MouseEvent Move(int column, int row) { return {MouseButton::None, MouseKind::Motion, column, row}; }

const std::vector<MotionCase> kMotionCases = {
    {"first report only sets the position", 1, 1, {{Move(40, 12), 0}}},
    {"down: a code every time the sum passes one row",
     1,
     1,
     {{Move(10, 10), 0},
      {Move(10, 11), 0},
      {Move(10, 12), 0x81},
      {Move(10, 13), 0},
      {Move(10, 14), 0x81}}},
    {"up in one jump", 1, 1, {{Move(10, 10), 0}, {Move(10, 8), 0x80}}},
    {"right and left",
     1,
     1,
     {{Move(10, 10), 0}, {Move(12, 10), 0x83}, {Move(11, 10), 0}, {Move(10, 10), 0x82}}},
    {"rows win over columns, then both sums restart",
     1,
     1,
     {{Move(10, 10), 0}, {Move(13, 13), 0x81}, {Move(14, 13), 0}, {Move(15, 13), 0x83}}},
    {"back and forth cancels",
     1,
     1,
     {{Move(10, 10), 0},
      {Move(10, 11), 0},
      {Move(10, 10), 0},
      {Move(10, 11), 0},
      {Move(10, 10), 0}}},
    {"larger thresholds",
     3,
     2,
     {{Move(10, 10), 0},
      {Move(10, 12), 0},
      {Move(10, 13), 0x81},
      {Move(13, 13), 0},
      {Move(14, 13), 0x83}}},
    {"buttons and wheel",
     1,
     1,
     {{{MouseButton::Left, MouseKind::Press, 5, 5}, 0x85},
      {{MouseButton::Right, MouseKind::Press, 5, 5}, 0x84},
      {{MouseButton::Middle, MouseKind::Press, 5, 5}, 0},
      {{MouseButton::Left, MouseKind::Release, 5, 5}, 0},
      {{MouseButton::WheelUp, MouseKind::Press, 5, 5}, 0x80},
      {{MouseButton::WheelDown, MouseKind::Press, 5, 5}, 0x81}}},
    {"positions of other reports count towards motion",
     1,
     1,
     {{Move(10, 10), 0},
      {{MouseButton::Left, MouseKind::Press, 10, 12}, 0x85},
      {Move(10, 12), 0x81}}},
};

TEST(MouseCodeOf, SumsMotionPerAxisAgainstTheThresholds) {
  for (const MotionCase& c : kMotionCases) {
    SCOPED_TRACE(c.name);
    MouseMotion motion;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      EXPECT_EQ(MouseCodeOf(motion, c.steps[i].first, c.thresholdX, c.thresholdY),
                c.steps[i].second)
          << "step " << i;
    }
  }
}

// A new window size comes beside the keys and is followed for every kind of read, before the
// screen is brought up to date: a size the screen fits gives it that height (up to 50 rows) and
// draws every open layer again on it; a window smaller than 80x25 leaves the screen as it is.
TEST_F(KeyReaderTest, ANewWindowSizeLaysTheScreenOutAgainAtItsHeight) {
  struct Case {
    WindowSize size;
    int screenRows;
  };
  const Case cases[] = {{{80, 40}, 40}, {{100, 60}, 50}, {{79, 40}, 25}, {{80, 24}, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.columns) + "x" + std::to_string(c.size.rows));
    ResetScreen(25);
    const auto draw = [] { WriteAt(1, Screen.rows, 0x1F, "bottom"); };
    const ScreenLayer layer(draw);
    draw();
    Scripted.sizes = {c.size};
    Script({{0, "a"}});
    EXPECT_EQ(NextInput(keys)->code, 'a');
    EXPECT_EQ(Screen.rows, c.screenRows);
    EXPECT_EQ(CellAt(1, c.screenRows).ch, 'b');
    EXPECT_EQ(Scripted.rowsAtWait, std::vector<int>{c.screenRows});
    Scripted.rowsAtWait.clear();
  }
}

// Mouse reporting is on only while a read that takes the mouse waits, or while a dialog holds
// it on; a read of keys alone waits with it off.
TEST_F(KeyReaderTest, MouseReportingIsOnWhileAReadThatTakesTheMouseWaits) {
  Script({{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}, {4, "e"}});
  NextKey(keys);
  NextCode(keys);
  keys.holdMouse(true);
  NextKey(keys);
  keys.holdMouse(false);
  EXPECT_FALSE(Scripted.mouseOn);
  NextKeyOrPress(keys);
  NextKey(keys);
  EXPECT_EQ(Scripted.mouseAtWait, (std::vector<bool>{false, true, true, true, false}));
}

}  // namespace
