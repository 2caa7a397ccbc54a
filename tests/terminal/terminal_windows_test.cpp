// The console module on a real console: the test makes a pseudo console of its own and attaches
// to it, so that taking and giving back the console, a resize and the small-window notice run
// through the real calls. Skipped where the system makes no pseudo consoles.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "support/pseudo_console_windows.h"
#include "terminal/key_input.h"
#include "terminal/terminal.h"
#include "textscreen/key_decoder.h"
#include "textscreen/screen.h"
#include "textscreen/screen_layers.h"

namespace {

// The buffer the console shows now.
struct ShownBuffer {
  HANDLE handle = OpenShownBuffer();
  ~ShownBuffer() { CloseHandle(handle); }
};

class ConsoleOfItsOwn : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string problem = OpenPseudoConsole(console_, {100, 30}); !problem.empty())
      GTEST_SKIP() << problem;
    input_ = console_.input;
    user_ = console_.output;
  }

  void TearDown() override {
    if (TerminalActive()) TerminalReleaseFromSignal();
    ClosePseudoConsole(console_);
  }

  PseudoConsole console_;
  HANDLE input_ = nullptr;
  HANDLE user_ = nullptr;
};

// At the program's end and at an end from a signal or a fault alike: the user's buffer shown
// again, its modes and cursor as they were, QuickEdit on or off as the user had it.
TEST_F(ConsoleOfItsOwn, TheUsersBufferModesAndCursorComeBackAsFound) {
  struct FoundCase {
    DWORD inputMode;
    CONSOLE_CURSOR_INFO cursor;
    bool fromSignal;
  };
  const DWORD kUsual = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                       ENABLE_MOUSE_INPUT | ENABLE_INSERT_MODE | ENABLE_QUICK_EDIT_MODE |
                       ENABLE_EXTENDED_FLAGS;
  const FoundCase cases[] = {
      {kUsual, {25, TRUE}, false},
      {kUsual & ~ENABLE_QUICK_EDIT_MODE, {100, FALSE}, true},
      {ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_EXTENDED_FLAGS, {50, TRUE}, false},
  };
  const std::string userText = "the user's own text";
  DWORD written = 0;
  WriteConsoleOutputCharacterA(user_, userText.data(), static_cast<DWORD>(userText.size()),
                               COORD{0, 2}, &written);
  const DWORD outputMode = ModeOf(user_);
  const TerminalSize window = WindowOf(user_);
  for (const FoundCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "input mode " << c.inputMode << (c.fromSignal ? ", ended from a signal" : ""));
    ASSERT_NE(SetConsoleMode(input_, c.inputMode), 0);
    ASSERT_NE(SetConsoleCursorInfo(user_, &c.cursor), 0);

    TerminalStart();
    {
      const ShownBuffer own;
      EXPECT_NE(RowOf(own.handle, 2, window.columns).substr(0, userText.size()), userText);
      EXPECT_EQ(WindowOf(own.handle), window);
      EXPECT_EQ(BufferOf(own.handle), window);
    }
    // Meanwhile QuickEdit is off, and the console takes it so; mouse and window events come.
    const DWORD running = ModeOf(input_);
    EXPECT_EQ(running & (ENABLE_QUICK_EDIT_MODE | ENABLE_EXTENDED_FLAGS), ENABLE_EXTENDED_FLAGS);
    EXPECT_EQ(running & (ENABLE_MOUSE_INPUT | ENABLE_WINDOW_INPUT | ENABLE_PROCESSED_INPUT),
              ENABLE_MOUSE_INPUT | ENABLE_WINDOW_INPUT | ENABLE_PROCESSED_INPUT);
    if (c.fromSignal)
      TerminalReleaseFromSignal();
    else
      EXPECT_EQ(TerminalGiveBack(), 0);

    const ShownBuffer shown;
    EXPECT_EQ(RowOf(shown.handle, 2, window.columns).substr(0, userText.size()), userText);
    EXPECT_EQ(WindowOf(shown.handle), window);
    EXPECT_EQ(ModeOf(input_), c.inputMode);
    EXPECT_EQ(ModeOf(user_), outputMode);
    CONSOLE_CURSOR_INFO cursor{};
    GetConsoleCursorInfo(user_, &cursor);
    EXPECT_EQ(cursor.dwSize, c.cursor.dwSize);
    EXPECT_EQ(cursor.bVisible, c.cursor.bVisible);
  }
}

// The console changes the buffer it shows as the user resizes the window; here the test does,
// leaving the buffer bigger than the window as a console with scroll bars does.
void ResizeShown(HANDLE buffer, TerminalSize window, TerminalSize cells) {
  const SMALL_RECT shown{0, 0, static_cast<SHORT>(window.columns - 1),
                         static_cast<SHORT>(window.rows - 1)};
  ASSERT_NE(SetConsoleScreenBufferSize(
                buffer, COORD{static_cast<SHORT>(cells.columns), static_cast<SHORT>(cells.rows)}),
            0);
  ASSERT_NE(SetConsoleWindowInfo(buffer, TRUE, &shown), 0);
  ASSERT_EQ(WindowOf(buffer), window);
}

// The notice's row as the window shows it: the notice, then blanks to the window's edge.
std::string NoticeRow(TerminalSize window) {
  std::string row = SmallWindowNotice(window);
  row.resize(static_cast<std::size_t>(window.columns), ' ');
  return row;
}

// The resize event the console sends with it. False when it could not be put in the input.
bool TellOfResize(HANDLE input, TerminalSize cells) {
  INPUT_RECORD resized{};
  resized.EventType = WINDOW_BUFFER_SIZE_EVENT;
  resized.Event.WindowBufferSizeEvent.dwSize =
      COORD{static_cast<SHORT>(cells.columns), static_cast<SHORT>(cells.rows)};
  DWORD written = 0;
  return WriteConsoleInputW(input, &resized, 1, &written) != 0;
}

// A smaller window shows the notice; a larger one, told by the resize event, the screen laid out
// again at the window's height before the next key; the buffer each time as big as the window.
TEST_F(ConsoleOfItsOwn, AResizeLaysTheScreenOutAgainAndASmallWindowShowsTheNotice) {
  TerminalStart();
  ResetScreen(25);
  const auto draw = [] {
    WriteAt(1, 1, 0x1E, "top left");
    WriteAt(75, Screen.rows, 0x4F, "bottom");
  };
  const ScreenLayer layer(draw);
  draw();
  TerminalPresent();
  const ShownBuffer own;
  ASSERT_EQ(RowOf(own.handle, 0, 8), "top left");

  ResizeShown(own.handle, {60, 20}, {100, 30});
  TerminalPresent();
  EXPECT_EQ(TerminalCurrentSize(), (TerminalSize{60, 20}));
  EXPECT_EQ(BufferOf(own.handle), (TerminalSize{60, 20}));
  EXPECT_EQ(RowOf(own.handle, 0, 60), NoticeRow({60, 20}));

  ResizeShown(own.handle, {120, 40}, {150, 50});
  ASSERT_TRUE(TellOfResize(input_, {120, 40}));
  TypeKey(input_, 'X', 0x2D, L'x');
  EXPECT_EQ(NextKey(TerminalKeys()), Letter('x'));
  TerminalPresent();
  EXPECT_EQ(Screen.rows, 40);
  EXPECT_EQ(TerminalCurrentSize(), (TerminalSize{120, 40}));
  EXPECT_EQ(BufferOf(own.handle), (TerminalSize{120, 40}));
  EXPECT_EQ(WindowOf(own.handle), (TerminalSize{120, 40}));
  EXPECT_EQ(RowOf(own.handle, 0, 120), "top left" + std::string(112, ' '));
  EXPECT_EQ(RowOf(own.handle, 24, 120), std::string(120, ' '));
  EXPECT_EQ(RowOf(own.handle, 39, 120), std::string(74, ' ') + "bottom" + std::string(40, ' '));
  EXPECT_EQ(TerminalGiveBack(), 0);
}

// In a window too small from the start the notice shows and the start waits; what is typed
// meanwhile is dropped. The window grows once the typed key was read.
TEST_F(ConsoleOfItsOwn, ASmallWindowIsWaitedForAndWhatIsTypedMeanwhileDropped) {
  ResizeShown(user_, {60, 20}, {100, 30});
  TerminalStart();
  std::thread user([&] {
    const ShownBuffer own;
    const std::string notice = NoticeRow({60, 20});
    for (int tries = 0; tries < 3000 && RowOf(own.handle, 0, 60) != notice; ++tries) Sleep(10);
    TypeKey(input_, 'X', 0x2D, L'x');
    DWORD waiting = 1;
    for (int tries = 0;
         tries < 3000 && GetNumberOfConsoleInputEvents(input_, &waiting) != 0 && waiting > 0;
         ++tries)
      Sleep(10);
    ResizeShown(own.handle, {100, 30}, {100, 30});
    TellOfResize(input_, {100, 30});
  });
  TerminalWaitForRoom();
  user.join();
  EXPECT_EQ(TerminalCurrentSize(), (TerminalSize{100, 30}));
  std::vector<KeyOrMouse> events;
  ASSERT_EQ(TerminalReadEvents(events, 0), 1);  // the size the screen takes, the key dropped
  EXPECT_EQ(events[0], KeyOrMouse(WindowSize{100, 30}));
  EXPECT_EQ(TerminalGiveBack(), 0);
}

}  // namespace
