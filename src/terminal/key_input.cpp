#include "terminal/key_input.h"

#include <chrono>
#include <cstdlib>

#include "terminal/key_reader.h"
#include "terminal/terminal.h"
#include "terminal/terminal_output.h"
#include "textscreen/key_decoder.h"

namespace {

struct TerminalKeyState {
  KeyReader reader;
  bool mouseOn = false;
  bool mouseHeld = false;
};

TerminalKeyState TerminalInput;

std::int64_t SteadyNowMs() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

void PresentWithMouse() {
  if (!TerminalInput.mouseOn) {
    TerminalSetMouse(true);
    TerminalInput.mouseOn = true;
  }
  TerminalPresent();
}

const KeySource kKeySource{TerminalRead, SteadyNowMs, TerminalPresent, TerminalReadEvents,
                           TerminalResized};
const KeySource kCodeSource{TerminalRead, SteadyNowMs, PresentWithMouse, TerminalReadEvents,
                            TerminalResized};

// The terminal's erase character and the user's ESC wait, as they are when a read begins.
void TakeTerminalSettings(KeyDecoder& decoder) {
  decoder.eraseChar = TerminalEraseChar();
  decoder.escapeWaitMs = EscapeWaitFrom(std::getenv("ESCDELAY"));
  const LocaleCharset& charset = UserCharset();
  decoder.narrowCharset = charset.utf8 ? nullptr : &charset.narrow;
}

// Presents the screen, then waits for one keystroke; mouse reports are dropped.
KeyEvent ReadTerminalKeyEvent() {
  TakeTerminalSettings(TerminalInput.reader.decoder);
  return ReaderNextKey(TerminalInput.reader, kKeySource);
}

void MouseOffUnlessHeld() {
  if (TerminalInput.mouseOn && !TerminalInput.mouseHeld) {
    TerminalSetMouse(false);
    TerminalInput.mouseOn = false;
  }
}

// One read with mouse reporting on while it waits.
template <typename Read>
auto ReadWithMouse(Read read) {
  TakeTerminalSettings(TerminalInput.reader.decoder);
  const auto item =
      read(TerminalInput.reader, kCodeSource, Keyboard.mouseThresholdX, Keyboard.mouseThresholdY);
  MouseOffUnlessHeld();
  return item;
}

int ReadTerminalCode() { return ReadWithMouse(ReaderNextCode); }

InputEvent ReadTerminalInput() { return ReadWithMouse(ReaderNextInput); }

KeyOrMouse ReadTerminalKeyOrPress() {
  return ReadWithMouse([](KeyReader& reader, const KeySource& source, int, int) {
    return ReaderNextKeyOrPress(reader, source);
  });
}

// Keeps mouse reporting on between reads (true) or lets it go off again after each (false).
// Reporting goes on with the next read, as for any read, and off at the release.
void HoldTerminalMouse(bool hold) {
  TerminalInput.mouseHeld = hold;
  MouseOffUnlessHeld();
}

}  // namespace

const KeyInput& TerminalKeys() {
  static const KeyInput kKeys{
      .nextKey = []() -> std::optional<KeyEvent> { return ReadTerminalKeyEvent(); },
      .nextCode = []() -> std::optional<int> { return ReadTerminalCode(); },
      .nextInput = []() -> std::optional<InputEvent> { return ReadTerminalInput(); },
      .nextKeyOrPress = []() -> std::optional<KeyOrMouse> { return ReadTerminalKeyOrPress(); },
      .holdMouse = HoldTerminalMouse,
  };
  return kKeys;
}

void PresentScreen() {
  if (TerminalActive()) TerminalPresent();
}
