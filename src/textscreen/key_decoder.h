#pragma once
// The key decoder: terminal input bytes to key pairs and mouse reports. A pure state machine:
// the caller hands it the bytes and the current time, so tests drive the clock.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "textscreen/keys.h"
#include "textscreen/mouse_event.h"

// ESC alone (and ESC O, which is Alt+O or the start of an SS3 sequence) waits this long for
// the next byte before it stands for itself, unless the user set another wait (ESCDELAY, in
// milliseconds, as for every curses program; over a slow link it must be longer).
inline constexpr std::int64_t kEscapeWaitMs = 25;
inline constexpr std::int64_t kLongestEscapeWaitMs = 10000;
// Any longer sequence not finished this long after its first byte is dropped (or four times
// the ESC wait, when that is longer). It is longer than the ESC wait so that a sequence cut in
// two by the network does not become stray keys; it counts from the first byte so that a reply
// string cut short cannot swallow the typing that follows it.
inline constexpr std::int64_t kSequenceWaitMs = 100;

// Ctrl-Break is an item of its own: it never reaches the program as a key.
enum class DecodedKind : std::uint8_t { Key, Mouse, Break };

struct Decoded {
  DecodedKind kind = DecodedKind::Key;
  KeyEvent key{};
  MouseEvent mouse{};
  bool operator==(const Decoded&) const = default;
};

// The input event a key or mouse item stands for (not for Ctrl-Break).
KeyOrMouse EventOf(const Decoded& item);

enum class DecoderState : std::uint8_t {
  Ground,
  Escape,        // ESC
  EscapeEscape,  // ESC ESC: Alt on the sequence that follows, or two Esc keys
  Csi,           // ESC [ and its parameter bytes
  CsiBracket,    // ESC [ [: the Linux console's F1 to F5
  Ss3,           // ESC O and its parameter bytes
  OscString,     // ESC ]: a reply string up to BEL or ESC backslash
  OscEscape,     // ESC inside the reply string
  Utf8,          // the continuation bytes of a character beyond ASCII
  X10Mouse,      // ESC [ M and the three bytes of the old mouse encoding
  Skip,          // a sequence too long to be ours: dropped up to its final byte
};

struct KeyDecoder {
  std::uint8_t eraseChar = 0x7F;  // termios VERASE: this one is Backspace, the other Ctrl+BS
  std::int64_t escapeWaitMs = kEscapeWaitMs;
  // The Unicode character of each byte 0x80-0xFF when the terminal types a narrow character set
  // (0: none); nullptr when it types UTF-8.
  const std::array<char32_t, 128>* narrowCharset = nullptr;
  DecoderState state = DecoderState::Ground;
  bool alt = false;    // the sequence being read was preceded by an extra ESC
  std::string params;  // parameter and intermediate bytes of the CSI or SS3 sequence
  char32_t utf8Code = 0;
  int utf8Left = 0;  // continuation bytes still expected
  int utf8Length = 0;
  std::int64_t pendingSinceMs = 0;  // when the sequence being read began
};

// The ESC wait an ESCDELAY value asks for: kEscapeWaitMs when unset or not a number of
// milliseconds, at most kLongestEscapeWaitMs.
std::int64_t EscapeWaitFrom(const char* escdelay);

// Decodes the bytes that arrived at nowMs. A sequence left pending from before is first timed
// out if nothing came for its wait.
void DecoderFeed(KeyDecoder& decoder, std::span<const std::uint8_t> bytes, std::int64_t nowMs,
                 std::vector<Decoded>& out);
// Ends what the passing of time ends: a lone ESC becomes Esc, an unfinished sequence is dropped.
void DecoderTick(KeyDecoder& decoder, std::int64_t nowMs, std::vector<Decoded>& out);
// How long the reader may wait for more bytes before it must tick; -1 when nothing is pending.
int DecoderWaitMs(const KeyDecoder& decoder, std::int64_t nowMs);
