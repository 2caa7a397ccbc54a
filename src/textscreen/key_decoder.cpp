// The key decoder's state machine. Each step takes one byte; a step that ends a sequence
// without consuming the byte hands it back, and the byte is stepped again from the new state.
#include "textscreen/key_decoder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "textscreen/cp437.h"
#include "textscreen/key_sequences.h"

namespace {

constexpr std::uint8_t kEsc = 0x1B;
// Mouse reports and modified keys need a dozen bytes; longer is nothing a key sends.
constexpr std::size_t kParamLimit = 32;

using Out = std::vector<Decoded>;

bool IsFinal(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }
bool IsParamOrIntermediate(std::uint8_t b) { return b >= 0x20 && b <= 0x3F; }
bool IsDigitsOnly(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void Emit(Out& out, const std::optional<Decoded>& item) {
  if (item) out.push_back(*item);
}

void ToGround(KeyDecoder& d) {
  d.state = DecoderState::Ground;
  d.alt = false;
}

void StartSequence(KeyDecoder& d, DecoderState state, bool alt) {
  d.state = state;
  d.alt = alt;
  d.params.clear();
}

// Adds a parameter byte; a sequence grown past any key's length is skipped to its end.
void AddParam(KeyDecoder& d, std::uint8_t b) {
  d.params.push_back(static_cast<char>(b));
  if (d.params.size() > kParamLimit) d.state = DecoderState::Skip;
}

// A character beyond ASCII: its code page 437 byte, or itself where the code page lacks it.
KeyEvent TypedKey(char32_t code) {
  if (const auto byte = Cp437FromUnicode(code)) return KeyEvent{*byte, 0};
  return KeyEvent{0, 0, code};
}

// A byte of a narrow character set is a whole character.
bool NarrowCharacter(KeyDecoder& d, std::uint8_t b, bool alt, Out& out) {
  ToGround(d);
  const char32_t code = (*d.narrowCharset)[static_cast<std::size_t>(b - 0x80)];
  if (alt || code == 0) return true;  // Alt with a character beyond ASCII has no pair
  out.push_back(KeyItem(TypedKey(code)));
  return true;
}

bool StartUtf8(KeyDecoder& d, std::uint8_t lead, bool alt, Out& out) {
  if (d.narrowCharset != nullptr) return NarrowCharacter(d, lead, alt, out);
  ToGround(d);
  const int left = lead >= 0xC2 && lead <= 0xDF   ? 1
                   : lead >= 0xE0 && lead <= 0xEF ? 2
                   : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                  : 0;
  if (left == 0) return true;  // no lead byte: dropped
  d.state = DecoderState::Utf8;
  d.alt = alt;
  d.utf8Left = left;
  d.utf8Length = left + 1;
  d.utf8Code = static_cast<char32_t>(lead & (0x3F >> left));
  return true;
}

void FinishUtf8(KeyDecoder& d, Out& out) {
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  const char32_t code = d.utf8Code;
  const bool valid =
      code >= kLeast[d.utf8Length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
  const bool alt = d.alt;
  ToGround(d);
  if (!valid || alt) return;  // Alt with a character beyond ASCII has no pair
  out.push_back(KeyItem(TypedKey(code)));
}

bool StepGround(KeyDecoder& d, std::uint8_t b, Out& out) {
  if (b == kEsc) {
    StartSequence(d, DecoderState::Escape, false);
  } else if (b < 0x20 || b == 0x7F) {
    Emit(out, ControlItem(b, d.eraseChar));
  } else if (b < 0x80) {
    out.push_back(KeyItem(Letter(static_cast<char>(b))));
  } else {
    return StartUtf8(d, b, false, out);
  }
  return true;
}

bool StepEscape(KeyDecoder& d, std::uint8_t b, Out& out) {
  if (b == '[') {
    StartSequence(d, DecoderState::Csi, false);
  } else if (b == 'O') {
    StartSequence(d, DecoderState::Ss3, false);
  } else if (b == ']') {
    d.state = DecoderState::OscString;
  } else if (b == kEsc) {
    d.state = DecoderState::EscapeEscape;
  } else if (b >= 0x80) {
    return StartUtf8(d, b, true, out);
  } else {
    Emit(out, AltItem(b));
    ToGround(d);
  }
  return true;
}

// ESC ESC [ and ESC ESC O are Alt with a sequence (rxvt); any other byte makes the first ESC
// a key of its own.
bool StepEscapeEscape(KeyDecoder& d, std::uint8_t b, Out& out) {
  if (b == '[' || b == 'O') {
    StartSequence(d, b == '[' ? DecoderState::Csi : DecoderState::Ss3, true);
    return true;
  }
  out.push_back(KeyItem(Keys::Esc));
  StartSequence(d, DecoderState::Escape, false);
  return false;
}

bool StepCsi(KeyDecoder& d, std::uint8_t b, Out& out) {
  if (d.params.empty() && b == '[') {
    d.state = DecoderState::CsiBracket;
  } else if (d.params.empty() && b == 'M') {
    d.state = DecoderState::X10Mouse;
  } else if (b == '$' && IsDigitsOnly(d.params)) {
    // rxvt ends Shift forms with '$', which is otherwise an intermediate byte.
    Emit(out, CsiItem(d.params, '$', d.alt));
    ToGround(d);
  } else if (IsParamOrIntermediate(b)) {
    AddParam(d, b);
  } else if (IsFinal(b)) {
    Emit(out, CsiItem(d.params, static_cast<char>(b), d.alt));
    ToGround(d);
  } else {
    ToGround(d);  // broken off: dropped, and the byte starts afresh
    return false;
  }
  return true;
}

bool StepCsiBracket(KeyDecoder& d, std::uint8_t b, Out& out) {
  const bool final = IsFinal(b);
  if (final) Emit(out, LinuxConsoleItem(static_cast<char>(b), d.alt));
  ToGround(d);
  return final;
}

bool StepSs3(KeyDecoder& d, std::uint8_t b, Out& out) {
  if (b >= 0x30 && b <= 0x3F) {
    AddParam(d, b);
  } else if (IsFinal(b)) {
    Emit(out, Ss3Item(d.params, static_cast<char>(b), d.alt));
    ToGround(d);
  } else {
    ToGround(d);
    return false;
  }
  return true;
}

// Reply strings end at BEL or ST (ESC \); CAN and SUB cancel them.
bool StepOscString(KeyDecoder& d, std::uint8_t b) {
  if (b == 0x07 || b == 0x18 || b == 0x1A) ToGround(d);
  if (b == kEsc) d.state = DecoderState::OscEscape;
  return true;
}

bool StepOscEscape(KeyDecoder& d, std::uint8_t b) {
  if (b == '\\') {
    ToGround(d);
    return true;
  }
  StartSequence(d, DecoderState::Escape, false);
  return false;
}

bool StepUtf8(KeyDecoder& d, std::uint8_t b, Out& out) {
  if ((b & 0xC0) != 0x80) {
    ToGround(d);
    return false;
  }
  d.utf8Code = (d.utf8Code << 6) | (b & 0x3F);
  if (--d.utf8Left == 0) FinishUtf8(d, out);
  return true;
}

// The three bytes are taken whatever they are: each one is a number, not a character.
bool StepX10Mouse(KeyDecoder& d, std::uint8_t b, Out& out) {
  d.params.push_back(static_cast<char>(b));
  if (d.params.size() < 3) return true;
  Emit(out, X10MouseItem(d.params));
  ToGround(d);
  return true;
}

bool StepSkip(KeyDecoder& d, std::uint8_t b) {
  if (IsParamOrIntermediate(b)) return true;
  const bool final = IsFinal(b);
  ToGround(d);
  return final;
}

bool StepState(KeyDecoder& d, std::uint8_t b, Out& out) {
  switch (d.state) {
    case DecoderState::Ground:
      return StepGround(d, b, out);
    case DecoderState::Escape:
      return StepEscape(d, b, out);
    case DecoderState::EscapeEscape:
      return StepEscapeEscape(d, b, out);
    case DecoderState::Csi:
      return StepCsi(d, b, out);
    case DecoderState::CsiBracket:
      return StepCsiBracket(d, b, out);
    case DecoderState::Ss3:
      return StepSs3(d, b, out);
    case DecoderState::OscString:
      return StepOscString(d, b);
    case DecoderState::OscEscape:
      return StepOscEscape(d, b);
    case DecoderState::Utf8:
      return StepUtf8(d, b, out);
    case DecoderState::X10Mouse:
      return StepX10Mouse(d, b, out);
    case DecoderState::Skip:
      return StepSkip(d, b);
  }
  return true;
}

// The states that may still stand for keys of their own wait the short time. A longer sequence
// gets four times as long, so that a link slow enough to need a longer ESC wait does not cut
// sequences either.
std::int64_t WaitFor(const KeyDecoder& d) {
  const bool mayBeKeys = d.state == DecoderState::Escape || d.state == DecoderState::EscapeEscape ||
                         (d.state == DecoderState::Ss3 && d.params.empty());
  return mayBeKeys ? d.escapeWaitMs : std::max(kSequenceWaitMs, 4 * d.escapeWaitMs);
}

// What a pending sequence stands for once nothing more is coming.
void Resolve(KeyDecoder& d, Out& out) {
  if (d.state == DecoderState::Escape) out.push_back(KeyItem(Keys::Esc));
  if (d.state == DecoderState::EscapeEscape) out.insert(out.end(), 2, KeyItem(Keys::Esc));
  if (d.state == DecoderState::Ss3 && d.params.empty()) {
    if (d.alt) out.push_back(KeyItem(Keys::Esc));
    out.push_back(KeyItem(Alt('O')));
  }
  ToGround(d);
}

}  // namespace

std::int64_t EscapeWaitFrom(const char* escdelay) {
  if (escdelay == nullptr || *escdelay < '0' || *escdelay > '9') return kEscapeWaitMs;
  char* end = nullptr;
  errno = 0;
  const long long ms = std::strtoll(escdelay, &end, 10);
  if (*end != '\0') return kEscapeWaitMs;
  if (errno == ERANGE || ms > kLongestEscapeWaitMs) return kLongestEscapeWaitMs;
  return ms;
}

void DecoderFeed(KeyDecoder& decoder, std::span<const std::uint8_t> bytes, std::int64_t nowMs,
                 std::vector<Decoded>& out) {
  if (bytes.empty()) return;
  DecoderTick(decoder, nowMs, out);
  for (const std::uint8_t b : bytes) {
    // A byte read from the ground, or handed back, may begin a sequence: its time starts now.
    if (decoder.state == DecoderState::Ground) decoder.pendingSinceMs = nowMs;
    while (!StepState(decoder, b, out)) decoder.pendingSinceMs = nowMs;
  }
}

KeyOrMouse EventOf(const Decoded& item) {
  if (item.kind == DecodedKind::Mouse) return item.mouse;
  return item.key;
}

void DecoderTick(KeyDecoder& decoder, std::int64_t nowMs, std::vector<Decoded>& out) {
  if (decoder.state == DecoderState::Ground) return;
  if (nowMs - decoder.pendingSinceMs >= WaitFor(decoder)) Resolve(decoder, out);
}

int DecoderWaitMs(const KeyDecoder& decoder, std::int64_t nowMs) {
  if (decoder.state == DecoderState::Ground) return -1;
  const std::int64_t left = decoder.pendingSinceMs + WaitFor(decoder) - nowMs;
  return static_cast<int>(std::clamp<std::int64_t>(left, 0, WaitFor(decoder)));
}
