// The key decoder over tables of (bytes, expected items): each sequence whole and split at
// every offset, the ESC timing, the erase character and mouse reports.
#include "textscreen/key_decoder.h"

#include <gtest/gtest.h>

#include "textscreen/decoded_items.h"

#include <array>
#include <ostream>
#include <string>
#include <vector>

using namespace std::string_literals;

// Drives KeyDecoder with byte strings and compares the items it gives with tables of expected
// ones. Time is passed in as a number, so waits are tested to the millisecond without sleeping:
// DecoderFeed takes bytes and the time they came, DecoderTick lets pending input run out, and
// DecoderWaitMs tells how long that still takes, -1 when nothing is pending. The tables of forms
// are run at every split point, the timing table with set gaps. Settings such as the erase
// character, the ESC wait and the character set go into the decoder before its first feed.
#define ESC "\x1b"
// Neighbouring literals join into one string, so CSI "1;5D" is ESC [ 1 ; 5 D. A hex escape takes
// in all the hex digits after it, which is why "\x03" and a following "b" in the tables have to
// stay separate literals.
#define CSI ESC "["
// The same two bytes are Alt+O when nothing follows in time, so the cases with SS3 alone expect
// X(0x18).
#define SS3 ESC "O"

namespace {

// Objects at this level are built in the order they are written, and the tables below copy these
// two while they are built, so both have to stay above them.
const Decoded kEscKey = K(27, 0x01);
const Decoded kEnter = K(13, 0x1C);
using A = MouseKind;
using B = MouseButton;

// The result only points into the string. A temporary such as substr() lives until the end of the
// call it is written in, which is enough for DecoderFeed; storing the span in a variable first
// would leave it dangling.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Feeds the bytes in two parts at once, then lets every wait run out.
std::vector<Decoded> DecodeSplit(const std::string& bytes, std::size_t at,
                                 std::uint8_t erase = 0x7F) {
  // A new decoder for each run, so nothing pending from one split can reach the next.
  KeyDecoder decoder;
  decoder.eraseChar = erase;
  std::vector<Decoded> out;
  // The parts come at 0 and 1 ms, well inside the 25 ms an ESC waits, so the split alone must not
  // change the result. With at = 0 this part is empty, and an empty feed must give nothing. An
  // offset beyond the end would make substr throw.
  DecoderFeed(decoder, Bytes(bytes.substr(0, at)), 0, out);
  DecoderFeed(decoder, Bytes(bytes.substr(at)), 1, out);
  // Some items come out only here: a lone ESC, or ESC O as Alt+O, stays undecided until its wait
  // is over.
  DecoderTick(decoder, 10000, out);
  EXPECT_EQ(DecoderWaitMs(decoder, 10000), -1) << "something left pending";
  return out;
}

// Both ends are included, so one part is empty at the first and last offsets. The three bytes of
// CSI "A" are run four times: 0+3, 1+2, 2+1 and 3+0.
void ExpectAtEverySplit(const std::string& bytes, const std::vector<Decoded>& expected) {
  for (std::size_t at = 0; at <= bytes.size(); ++at) {
    EXPECT_EQ(DecodeSplit(bytes, at), expected) << "split at " << at;
  }
}

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::vector<Decoded> items;
};

const std::vector<DecodeCase> kKeyCases = {
    // Plain ASCII keys: the character and the scan code of its key.
    {"letters", "Qm", {K('Q', 0x10), K('m', 0x32)}},
    {"digit and its shifted sign", "1!", {K('1', 0x02), K('!', 0x02)}},
    {"punctuation", "/~", {K('/', 0x35), K('~', 0x29)}},
    {"space", " ", {K(32, 0x39)}},
    {"Ctrl+letters", "\x01\x11\x1a", {K(1, 0x1E), K(0x11, 0x10), K(0x1A, 0x2C)}},
    {"Ctrl+backslash and Ctrl+]", "\x1c\x1d", {K(0x1C, 0x2B), K(0x1D, 0x1B)}},
    {"Alt+letter", ESC "q", {X(0x10)}},
    {"Alt+capital letter", ESC "M", {X(0x32)}},
    {"Alt+top row: codes of its own",
     ESC "1" ESC "9" ESC "0" ESC "-" ESC "=",
     {X(0x78), X(0x80), X(0x81), X(0x82), X(0x83)}},
    {"Enter as CR", "\r", {kEnter}},
    {"Enter as LF", "\n", {kEnter}},
    {"Esc alone", ESC, {kEscKey}},
    {"Backspace is the erase character", "\x7f", {K(8, 0x0E)}},
    {"Ctrl+Backspace is the other one", "\x08", {K(127, 0x0E)}},
    {"Tab", "\t", {K(9, 0x0F)}},
    {"Shift+Tab", CSI "Z", {X(0x0F)}},
    // Cursor keys in normal and application cursor mode.
    {"CSI arrows", CSI "A" CSI "B" CSI "D" CSI "C", {X(0x48), X(0x50), X(0x4B), X(0x4D)}},
    {"SS3 arrows", SS3 "A" SS3 "B" SS3 "D" SS3 "C", {X(0x48), X(0x50), X(0x4B), X(0x4D)}},
    {"CSI Home End", CSI "H" CSI "F", {X(0x47), X(0x4F)}},
    {"SS3 Home End", SS3 "H" SS3 "F", {X(0x47), X(0x4F)}},
    {"tmux and Linux console Home End", CSI "1~" CSI "4~", {X(0x47), X(0x4F)}},
    {"rxvt Home End", CSI "7~" CSI "8~", {X(0x47), X(0x4F)}},
    {"Insert Delete", CSI "2~" CSI "3~", {X(0x52), X(0x53)}},
    {"PgUp PgDn", CSI "5~" CSI "6~", {X(0x49), X(0x51)}},
    {"Ctrl+Home Ctrl+End", CSI "1;5H" CSI "1;5F", {X(0x77), X(0x75)}},
    {"Ctrl+Home Ctrl+End, tilde forms",
     CSI "1;5~" CSI "4;5~" CSI "7;5~" CSI "8;5~",
     {X(0x77), X(0x75), X(0x77), X(0x75)}},
    {"rxvt Ctrl+Home Ctrl+End", CSI "7^" CSI "8^", {X(0x77), X(0x75)}},
    // Function keys.
    {"SS3 F1-F4", SS3 "P" SS3 "Q" SS3 "R" SS3 "S", {X(0x3B), X(0x3C), X(0x3D), X(0x3E)}},
    {"CSI F1-F5",
     CSI "11~" CSI "12~" CSI "13~" CSI "14~" CSI "15~",
     {X(0x3B), X(0x3C), X(0x3D), X(0x3E), X(0x3F)}},
    {"CSI F6-F10",
     CSI "17~" CSI "18~" CSI "19~" CSI "20~" CSI "21~",
     {X(0x40), X(0x41), X(0x42), X(0x43), X(0x44)}},
    {"Linux console F1-F5",
     CSI "[A" CSI "[B" CSI "[C" CSI "[D" CSI "[E",
     {X(0x3B), X(0x3C), X(0x3D), X(0x3E), X(0x3F)}},
    // The application keypad.
    {"keypad 8 2 4 6",
     SS3 "x" SS3 "r" SS3 "t" SS3 "v",
     {K('8', 0x48), K('2', 0x50), K('4', 0x4B), K('6', 0x4D)}},
    {"keypad 0, Enter, plus", SS3 "p" SS3 "M" SS3 "k", {K('0', 0x52), kEnter, K('+', 0x4E)}},
    // Characters beyond ASCII: their code page 437 byte.
    {"UTF-8 two bytes", "\xc3\xa9", {K(0x82, 0)}},
    {"UTF-8 three bytes", "\xe2\x96\x91\xe2\x98\xba", {K(0xB0, 0), K(0x01, 0)}},
    {"characters code page 437 lacks, as themselves",
     "\xd0\xb6\xe2\x82\xac\xf0\x9f\x98\x80",
     {U(0x436), U(0x20AC), U(0x1F600)}},
    // Modified keys get the BIOS pair where it has one.
    {"Ctrl+Left Ctrl+Right", CSI "1;5D" CSI "1;5C", {X(0x73), X(0x74)}},
    {"rxvt Ctrl+Left Ctrl+Right", SS3 "d" SS3 "c", {X(0x73), X(0x74)}},
    {"Ctrl+Shift+Left counts as Ctrl", CSI "1;6D", {X(0x73)}},
    {"Ctrl+PgUp Ctrl+PgDn", CSI "5;5~" CSI "6;5~", {X(0x84), X(0x76)}},
    {"rxvt Ctrl+PgUp", CSI "5^", {X(0x84)}},
    {"Shift+F1 Shift+F10", CSI "1;2P" CSI "21;2~", {X(0x54), X(0x5D)}},
    {"old xterm Shift+F1 Shift+F3", SS3 "2P" SS3 "2R", {X(0x54), X(0x56)}},
    {"Ctrl+F1 Ctrl+F10", CSI "1;5P" CSI "21;5~", {X(0x5E), X(0x67)}},
    {"rxvt Ctrl+F5 and Ctrl+Shift+F2", CSI "15^" CSI "12@", {X(0x62), X(0x5F)}},
    {"Alt+F1 Alt+F10", CSI "1;3P" CSI "21;3~", {X(0x68), X(0x71)}},
    {"Meta and Ctrl+Alt count as Alt", CSI "1;9Q" CSI "1;7S", {X(0x69), X(0x6B)}},
    {"rxvt Alt+F10", ESC CSI "21~", {X(0x71)}},
    {"Shift+arrows are the arrows", CSI "1;2A" CSI "a" CSI "1;2B", {X(0x48), X(0x48), X(0x50)}},
    {"Shift+Home, rxvt Shift+PgDn", CSI "1;2H" CSI "6$", {X(0x47), X(0x51)}},
    {"Shift+Tab", CSI "Z", {X(0x0F)}},
    // Where sequences meet other input.
    {"keys around a sequence",
     "q" CSI "A"
     "x",
     {K('q', 0x10), X(0x48), K('x', 0x2D)}},
    {"sequence cut off by Enter",
     CSI "1;5"
         "\r",
     {kEnter}},
    {"character cut off by ASCII",
     "\xc3"
     "a",
     {K('a', 0x1E)}},
    {"two ESC alone", ESC ESC, {kEscKey, kEscKey}},
    {"ESC then Alt+x", ESC ESC "x", {kEscKey, X(0x2D)}},
    {"ESC O alone is Alt+O", SS3, {X(0x18)}},
    {"ESC then Alt+O", ESC SS3, {kEscKey, X(0x18)}},
    {"Ctrl+C is Ctrl-Break",
     "a\x03"
     "b",
     {K('a', 0x1E), kBreak, K('b', 0x30)}},
    {"Alt+Ctrl+C is Ctrl-Break too", ESC "\x03", {kBreak}},
    // Mouse reports, SGR encoded: button, kind, column, row.
    {"left press", CSI "<0;10;5M", {M(A::Press, B::Left, 10, 5)}},
    {"right press", CSI "<2;3;4M", {M(A::Press, B::Right, 3, 4)}},
    {"middle press", CSI "<1;3;4M", {M(A::Press, B::Middle, 3, 4)}},
    {"Ctrl+left press", CSI "<16;3;4M", {M(A::Press, B::Left, 3, 4)}},
    {"Shift+Alt+right press", CSI "<14;3;4M", {M(A::Press, B::Right, 3, 4)}},
    {"left release", CSI "<0;10;5m", {M(A::Release, B::Left, 10, 5)}},
    {"right release", CSI "<2;1;1m", {M(A::Release, B::Right, 1, 1)}},
    {"wheel",
     CSI "<64;1;2M" CSI "<65;1;2M",
     {M(A::Press, B::WheelUp, 1, 2), M(A::Press, B::WheelDown, 1, 2)}},
    {"Ctrl+wheel", CSI "<81;9;9M", {M(A::Press, B::WheelDown, 9, 9)}},
    {"motion", CSI "<35;7;8M", {M(A::Motion, B::None, 7, 8)}},
    {"drag", CSI "<32;200;50M", {M(A::Motion, B::Left, 200, 50)}},
    {"right drag", CSI "<34;2;3M", {M(A::Motion, B::Right, 2, 3)}},
    {"cell beyond the old encoding's reach", CSI "<0;300;99M", {M(A::Press, B::Left, 300, 99)}},
    {"report between keys",
     "a" CSI "<0;2;3M"
     "b",
     {K('a', 0x1E), M(A::Press, B::Left, 2, 3), K('b', 0x30)}},
    // The old encoding: each byte is 32 above its value, whatever byte that makes.
    {"old encoding, left press", CSI "M !!", {M(A::Press, B::Left, 1, 1)}},
    {"old encoding, release", CSI "M#+%", {M(A::Release, B::None, 11, 5)}},
    {"old encoding, motion", CSI "MC(*", {M(A::Motion, B::None, 8, 10)}},
    {"old encoding, wheel down", CSI "Ma\x21\x22", {M(A::Press, B::WheelDown, 1, 2)}},
    {"old encoding, far cell", CSI "M \xff\x7f", {M(A::Press, B::Left, 223, 95)}},
    {"old encoding, bytes that look like a sequence", CSI "M\"M[", {M(A::Press, B::Right, 45, 59)}},
};

// Covers plain keys, sequences, mouse reports and their mixtures alike, since input may be cut
// anywhere between two reads.
TEST(KeyDecoder, DecodesEveryFormAtEverySplit) {
  for (const DecodeCase& c : kKeyCases) {
    SCOPED_TRACE(c.name);
    ExpectAtEverySplit(c.bytes, c.items);
  }
}

// There is no list of items here, because the expected result is the same for all of them: the two
// keys around the bytes.
struct DroppedCase {
  const char* name;
  std::string bytes;
};

// Each is sent between "a" and "b": it must vanish whole and leave both keys intact.
const std::vector<DroppedCase> kDroppedCases = {
    {"Ctrl+Up", CSI "1;5A"},
    {"Alt+Up", CSI "1;3A"},
    {"rxvt Alt+Up", ESC CSI "A"},
    {"Ctrl+Insert", CSI "2;5~"},
    {"Alt+Home", CSI "1;3H"},
    {"F11 F12", CSI "23~" CSI "24~"},
    {"Ctrl+F11", CSI "23;5~"},
    {"keypad 5 without NumLock", CSI "E" SS3 "E"},
    {"unknown number", CSI "99~"},
    {"modifier beyond xterm's", CSI "1;17A"},
    {"sub-parameters", CSI "1;5:1A"},
    {"kitty key report", CSI "97;5u"},
    {"modifyOtherKeys", CSI "27;5;9~"},
    {"unknown Linux console key", CSI "[Z"},
    {"over-long sequence", CSI + std::string(100, '1') + "~"},
    {"cursor position report", CSI "12;40R"},
    {"reply in the Shift+F3 form", CSI "1;2R"},
    {"device attributes reply", CSI "?62;22c"},
    {"secondary device attributes reply", CSI ">41;354;0c"},
    {"mode report", CSI "?2004;1$y"},
    {"colour reply ended by BEL", ESC "]11;rgb:0000/0000/0000\x07"},
    {"colour reply ended by ST", ESC "]11;rgb:ffff/ffff/ffff" ESC "\\"},
    {"focus in and out", CSI "I" CSI "O"},
    {"old mouse encoding, extra button", CSI "M\xe0\xa1\xa2"},
    {"old mouse encoding, cell before the screen", CSI "M \x1f!"},
    {"old mouse encoding, code byte below 32", CSI "M\x1f!!"},
    {"release naming no button", CSI "<3;1;1m"},
    {"horizontal wheel", CSI "<66;1;1M"},
    {"extra mouse button", CSI "<128;1;1M"},
    {"mouse report short of a field", CSI "<0;1M"},
    {"Alt+punctuation", ESC "."},
    {"Alt+Enter", ESC "\r"},
    {"Alt+Backspace", ESC "\x7f"},
    {"Alt+character beyond ASCII", ESC "\xc3\xa9"},
    {"NUL", "\0"s},
    {"invalid lead byte", "\xff"},
    {"lone continuation byte", "\x80"},
    {"overlong two bytes", "\xc0\x81"},
    {"overlong three bytes", "\xe0\x80\x81"},
    {"surrogate", "\xed\xa0\x80"},
    {"beyond Unicode", "\xf4\x90\x80\x80"},
};

TEST(KeyDecoder, DropsWholeWhatItDoesNotUnderstand) {
  const std::vector<Decoded> keysAround = {K('a', 0x1E), K('b', 0x30)};
  for (const DroppedCase& c : kDroppedCases) {
    SCOPED_TRACE(c.name);
    // The keys on both sides show where the decoder thinks the sequence ends. If it stopped too
    // early, the rest would come out as typed characters; if too late, the "b" would be swallowed.
    // For CSI "99~" the string is 7 bytes long and is run at 8 splits.
    ExpectAtEverySplit("a" + c.bytes + "b", keysAround);
  }
}

// The times count from the start of the case, not from the feed before, so they have to rise along
// the list.
struct TimingCase {
  const char* name;
  std::vector<std::pair<std::int64_t, std::string>> feeds;  // (ms after the first, bytes)
  std::vector<Decoded> items;
};

// A wait is over when its time is reached, not after it: 24 ms still joins ESC and "x", 25 ms does
// not; 99 ms still completes a sequence, 100 ms does not. The 100 ms run from the first byte and
// are not renewed by later ones: CSI at 0 and "1;5" at 60 are dropped by 100, leaving "D" a plain
// key. An ESC that breaks off a sequence starts afresh: from 20 to 44 is 24 ms, so Alt+x.
const std::vector<TimingCase> kTimingCases = {
    {"ESC and a letter within 25 ms: Alt", {{0, ESC}, {24, "x"}}, {X(0x2D)}},
    {"ESC and a letter 25 ms apart: two keys", {{0, ESC}, {25, "x"}}, {kEscKey, K('x', 0x2D)}},
    {"ESC O and a final within 25 ms", {{0, SS3}, {24, "A"}}, {X(0x48)}},
    {"ESC O and a letter 25 ms apart", {{0, SS3}, {25, "A"}}, {X(0x18), K('A', 0x1E)}},
    {"ESC ESC and a letter 25 ms apart",
     {{0, ESC ESC}, {25, "x"}},
     {kEscKey, kEscKey, K('x', 0x2D)}},
    {"sequence finished in time", {{0, CSI "1;5"}, {99, "D"}}, {X(0x73)}},
    {"sequence timed out: dropped", {{0, CSI "1;5"}, {100, "D"}}, {K('D', 0x20)}},
    {"sequence in three parts, late", {{0, CSI}, {60, "1;5"}, {100, "D"}}, {K('D', 0x20)}},
    {"character finished in time", {{0, "\xe2\x96"}, {99, "\x91"}}, {K(0xB0, 0)}},
    {"character timed out: dropped", {{0, "\xe2\x96"}, {100, "\x91"}}, {}},
    {"reply string cut short swallows no later typing",
     {{0, ESC "]11;rgb"}, {50, ":00"}, {100, "x"}},
     {K('x', 0x2D)}},
    {"sequence broken off: a new ESC waits its own time",
     {{0, CSI "1"}, {20, ESC}, {44, "x"}},
     {X(0x2D)}},
};

TEST(KeyDecoder, TimesOutPendingInput) {
  for (const TimingCase& c : kTimingCases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder;
    std::vector<Decoded> out;
    // No tick comes between the feeds, so DecoderFeed itself has to settle what has run out by the
    // new time before it reads the new bytes. Otherwise "x" at 25 ms would still become Alt+x.
    for (const auto& [atMs, bytes] : c.feeds) DecoderFeed(decoder, Bytes(bytes), 1000 + atMs, out);
    // Far beyond any wait, so a last ESC or an unfinished sequence cannot hide behind a missing
    // item.
    DecoderTick(decoder, 100000, out);
    EXPECT_EQ(out, c.items);
  }
}

TEST(KeyDecoder, LoneEscWaitsExactly25Ms) {
  KeyDecoder decoder;
  std::vector<Decoded> out;
  // With nothing pending there is no deadline, and -1 says so; 0 would mean that one is due now.
  EXPECT_EQ(DecoderWaitMs(decoder, 1000), -1);
  DecoderFeed(decoder, Bytes(ESC), 1000, out);
  EXPECT_EQ(DecoderWaitMs(decoder, 1000), 25);
  // One millisecond early the ESC must stay pending, as a following byte could still make it Alt
  // or a sequence. The deadline is 1000 + 25 = 1025, so 1 ms is left.
  DecoderTick(decoder, 1024, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(DecoderWaitMs(decoder, 1024), 1);
  // At the deadline itself the key comes out, and the wait goes back to -1.
  DecoderTick(decoder, 1025, out);
  EXPECT_EQ(out, std::vector<Decoded>{kEscKey});
  EXPECT_EQ(DecoderWaitMs(decoder, 1025), -1);
}

TEST(KeyDecoder, UnfinishedSequenceWaitsLongerThanEsc) {
  KeyDecoder decoder;
  std::vector<Decoded> out;
  // Unlike a lone ESC, these bytes can't be a finished key, so they get 100 ms instead of 25, up
  // to 1100.
  DecoderFeed(decoder, Bytes(CSI "1;"), 1000, out);
  EXPECT_EQ(DecoderWaitMs(decoder, 1000), 100);
  // Past the deadline the wait is 0, not 1100 - 1300 = -200, which could be taken for no deadline.
  // Asking must not drop the sequence either: the tick at 1099 still finds it pending.
  EXPECT_EQ(DecoderWaitMs(decoder, 1300), 0);
  DecoderTick(decoder, 1099, out);
  EXPECT_EQ(DecoderWaitMs(decoder, 1099), 1);
  DecoderTick(decoder, 1100, out);
  // A sequence that runs out is dropped whole; no Esc and no characters come from its bytes.
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(DecoderWaitMs(decoder, 1100), -1);
}

// The text has to be a plain number as a whole. Unset, empty, negative, followed by letters or led
// by a space, it gives the usual 25.
TEST(KeyDecoder, EscDelayOfTheEnvironmentSetsTheEscWait) {
  struct Case {
    const char* escdelay;
    std::int64_t waitMs;
  };
  // Zero is taken as it stands, so an ESC need not wait at all. Values above 10000 are held at
  // 10000, and so is one too large for a 64-bit integer, which must neither wrap round nor count
  // as unreadable.
  const Case cases[] = {{nullptr, 25},    {"", 25},
                        {"300", 300},     {"0", 0},
                        {"-5", 25},       {"12ms", 25},
                        {" 40", 25},      {"10000", 10000},
                        {"99999", 10000}, {"999999999999999999999", 10000}};
  for (const Case& c : cases)
    EXPECT_EQ(EscapeWaitFrom(c.escdelay), c.waitMs) << (c.escdelay ? c.escdelay : "unset");
}

// Over a slow link: ESC [ A with 100 ms between the bytes is still Up under a 300 ms wait.
TEST(KeyDecoder, ALongerEscWaitKeepsASlowSequenceTogether) {
  // The same bytes at the same times under both waits, so only the setting can account for the
  // difference.
  for (const std::int64_t wait : {std::int64_t{25}, std::int64_t{300}}) {
    SCOPED_TRACE(wait);
    KeyDecoder decoder;
    decoder.escapeWaitMs = wait;
    std::vector<Decoded> out;
    DecoderFeed(decoder, Bytes(ESC), 1000, out);
    EXPECT_EQ(DecoderWaitMs(decoder, 1000), wait);
    // At 1100 the 25 ms wait is long over and "[" is typed text; under 300 it continues the
    // sequence. The "A" then comes 200 ms after the ESC, beyond the usual 100 ms for a sequence,
    // so a longer ESC wait has to lengthen that limit too.
    DecoderFeed(decoder, Bytes("["), 1100, out);
    DecoderFeed(decoder, Bytes("A"), 1200, out);
    DecoderTick(decoder, 100000, out);
    if (wait == 300)
      EXPECT_EQ(out, std::vector<Decoded>{X(0x48)});
    else
      EXPECT_EQ(out, (std::vector<Decoded>{kEscKey, K('[', 0x1A), K('A', 0x1E)}));
  }
}

// Terminals differ in which of 0x7F and 0x08 their Backspace key sends, so the meaning of both
// bytes hangs on eraseChar.
TEST(KeyDecoder, EraseCharacterIsBackspaceAndTheOtherCtrlBackspace) {
  struct Case {
    std::uint8_t erase;
    std::string byte;
    Decoded key;
  };
  // Both keys have scan code 0x0E; only the characters, 8 and 127, tell them apart.
  const Decoded backspace = K(8, 0x0E), ctrlBackspace = K(127, 0x0E);
  const Case cases[] = {
      {0x7F, "\x7f", backspace},
      {0x7F, "\x08", ctrlBackspace},
      {0x08, "\x08", backspace},
      {0x08, "\x7f", ctrlBackspace},
  };
  // Swapping the erase character swaps the two results, so the four rows are the full set of
  // combinations.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "erase " << int{c.erase} << " byte " << int{c.byte[0]});
    EXPECT_EQ(DecodeSplit(c.byte, 0, c.erase), std::vector<Decoded>{c.key});
  }
}

// A terminal typing ISO 8859-1: each byte beyond ASCII is a character of its own.
TEST(KeyDecoder, NarrowCharsetBytesAreWholeCharacters) {
  std::array<char32_t, 128> latin1{};
  for (std::size_t i = 0; i < latin1.size(); ++i) latin1[i] = static_cast<char32_t>(0x80 + i);
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<Decoded> items;
  };
  const Case cases[] = {
      {"e acute and u umlaut", "\xe9\xfc", {K(0x82, 0), K(0x81, 0)}},
      {"what UTF-8 would join", "\xc3\xa9", {U(0xC3), U(0xA9)}},  // A tilde, the copyright sign
      {"pound sign then ASCII", "\xa3x", {K(0x9C, 0), K('x', 0x2D)}},
      {"Alt with a character beyond ASCII",
       ESC "\xe9"
           "a",
       {K('a', 0x1E)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder;
    decoder.narrowCharset = &latin1;
    std::vector<Decoded> out;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
    DecoderFeed(decoder, std::span<const std::uint8_t>(bytes, c.bytes.size()), 0, out);
    EXPECT_EQ(out, c.items);
  }
}

}  // namespace
