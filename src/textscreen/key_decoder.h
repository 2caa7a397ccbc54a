#pragma once
// The key decoder: terminal input bytes to key pairs and mouse reports. A pure state machine:
// the caller hands it the bytes and the current time, so tests drive the clock. Above it, the
// key reader pulls bytes from a source (the terminal, or a script in tests) until an item the
// caller wants is decoded.
#include <array>
#include <cstdint>
#include <deque>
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

// Pointer motion summed per axis from one report to the next.
struct MouseMotion {
  bool known = false;  // no report seen yet: the first one only sets the position
  int column = 0;
  int row = 0;
  int sumX = 0;
  int sumY = 0;
};

// The GetKey code a mouse report gives, or 0 for none. Motion beyond thresholdY rows gives
// Up or Down, else beyond thresholdX columns Left or Right; then both sums start again.
int MouseCodeOf(MouseMotion& motion, const MouseEvent& event, int thresholdX, int thresholdY);

// Where the key reader gets its bytes and its time. beforeWait runs each time it is about to
// wait for input (the program brings the terminal up to date there).
struct KeySource {
  int (*read)(std::uint8_t* buffer, int size, int timeoutMs);  // 0 on timeout
  std::int64_t (*nowMs)();
  void (*beforeWait)();
  // Where the system gives whole key and mouse events instead of bytes (the Windows console):
  // waits like read, stores up to capacity items, 0 on timeout. Bytes are not read then.
  int (*readEvents)(Decoded* events, int capacity, int timeoutMs) = nullptr;
};

// Decoded items not yet consumed stay here for the next read.
struct KeyReader {
  KeyDecoder decoder;
  std::deque<Decoded> items;
  MouseMotion motion;
};

// The next keystroke; mouse reports are dropped whole. Ctrl-Break ends the program (255).
KeyEvent ReaderNextKey(KeyReader& reader, const KeySource& source);
// The next GetKey code: the character when not 0, else scan code + 128, or a mouse code.
int ReaderNextCode(KeyReader& reader, const KeySource& source, int thresholdX, int thresholdY);
// The next keystroke or mouse press (a button or a turn of the wheel), as it came; motion and
// releases are passed over.
KeyOrMouse ReaderNextKeyOrPress(KeyReader& reader, const KeySource& source);
// The next key or mouse event, each mouse event delivered with the code it gives (often 0).
InputEvent ReaderNextInput(KeyReader& reader, const KeySource& source, int thresholdX,
                           int thresholdY);
