// The tty's bytes as key and mouse events: the key decoder, with the terminal's erase character,
// the user's ESC wait and the locale's character set as they are when a read begins.
#include <chrono>
#include <cstdlib>

#include "terminal/key_reader.h"
#include "terminal/terminal.h"
#include "terminal/terminal_input.h"
#include "terminal/terminal_output.h"

namespace {

KeyDecoder Decoder;

std::int64_t SteadyNowMs() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

constexpr ByteSource kTty{TerminalRead, SteadyNowMs};

void TakeTerminalSettings(KeyDecoder& decoder) {
  decoder.eraseChar = TerminalEraseChar();
  decoder.escapeWaitMs = EscapeWaitFrom(std::getenv("ESCDELAY"));
  const LocaleCharset& charset = UserCharset();
  decoder.narrowCharset = charset.utf8 ? nullptr : &charset.narrow;
}

}  // namespace

int TerminalReadEvents(std::vector<KeyOrMouse>& out, int timeoutMs) {
  TakeTerminalSettings(Decoder);
  return ReadDecoded(Decoder, kTty, timeoutMs, out);
}
