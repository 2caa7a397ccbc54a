// The terminal as the key reader's source. Mouse reporting is on only while GetKey waits, so
// that everywhere else the user can select text with the mouse as usual.
#include "textscreen/key_input.h"

#include <chrono>

#include "textscreen/key_decoder.h"
#include "textscreen/terminal.h"

namespace {

struct TerminalKeys {
  KeyReader reader;
  bool mouseOn = false;
};

TerminalKeys g_keys;

std::int64_t SteadyNowMs() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

void PresentWithMouse() {
  if (!g_keys.mouseOn) {
    TerminalSetMouse(true);
    g_keys.mouseOn = true;
  }
  TerminalPresent();
}

constexpr KeySource kKeySource{TerminalRead, SteadyNowMs, TerminalPresent};
constexpr KeySource kCodeSource{TerminalRead, SteadyNowMs, PresentWithMouse};

}  // namespace

KeyEvent ReadTerminalKeyEvent() {
  g_keys.reader.decoder.eraseChar = TerminalEraseChar();
  return ReaderNextKey(g_keys.reader, kKeySource);
}

int ReadTerminalCode() {
  g_keys.reader.decoder.eraseChar = TerminalEraseChar();
  const int code = ReaderNextCode(g_keys.reader, kCodeSource, Keyboard.MouseThresholdX,
                                  Keyboard.MouseThresholdY);
  if (g_keys.mouseOn) {
    TerminalSetMouse(false);
    g_keys.mouseOn = false;
  }
  return code;
}

const KeyInput& TerminalKeys() {
  static const KeyInput keys{
      .nextKey = []() -> std::optional<KeyEvent> { return ReadTerminalKeyEvent(); },
      .nextCode = []() -> std::optional<int> { return ReadTerminalCode(); },
  };
  return keys;
}

void PresentScreen() {
  if (TerminalActive()) TerminalPresent();
}
