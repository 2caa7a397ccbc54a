// The string helpers: padding, stripping, and numbers to and from text.
#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "textscreen/text.h"

namespace {

// One row serves both directions: right and left are what the two calls give for the same text,
// width and fill.
struct PadCase {
  const char* text;
  int width;
  char fill;
  const char* right;  // PadRight
  const char* left;   // PadLeft
};

// Both functions cut a text that is too long at its end, so "abcdef" in a width of 3 gives "abc"
// even from PadLeft, which might be expected to keep "def". A width of zero or below gives an
// empty text.
TEST(Pad, AlignsInTheFieldAndKeepsTheFirstCharactersOfALongerText) {
  constexpr PadCase kCases[] = {
      {"abc", 5, '.', "abc..", "..abc"}, {"abc", 3, '.', "abc", "abc"},
      {"abcdef", 3, '.', "abc", "abc"},  {"", 2, 'x', "xx", "xx"},
      {"abc", 0, ' ', "", ""},           {"abc", -4, ' ', "", ""},
      {"7", 2, '0', "70", "07"},
  };
  for (const PadCase& c : kCases) {
    EXPECT_EQ(PadRight(c.text, c.width, c.fill), c.right) << c.text << " " << c.width;
    EXPECT_EQ(PadLeft(c.text, c.width, c.fill), c.left) << c.text << " " << c.width;
  }
  // Without a third argument the fill is a blank.
  EXPECT_EQ(PadRight("ab", 4), "ab  ");
}

// The mode picks where ch is removed: L at the start, R at the end, B at both ends, A everywhere.
// For "0070700" and '0' that gives "70700", "00707", "707" and "77". Only A touches characters
// inside the text, and a text made up of ch alone becomes empty in each mode.
TEST(StripChar, AllFourModes) {
  struct Case {
    char mode;
    char ch;
    const char* text;
    const char* result;
  };
  constexpr Case kCases[] = {
      {'L', ' ', "  a b  ", "a b  "},
      {'R', ' ', "  a b  ", "  a b"},
      {'B', ' ', "  a b  ", "a b"},
      {'A', ' ', "  a b  ", "ab"},
      {'L', '0', "0070700", "70700"},
      {'R', '0', "0070700", "00707"},
      {'B', '0', "0070700", "707"},
      {'A', '0', "0070700", "77"},
      {'L', ' ', "   ", ""},
      {'R', ' ', "   ", ""},
      {'B', ' ', "   ", ""},
      {'A', ' ', "   ", ""},
      {'B', ' ', "", ""},
      {'B', 'x', "abc", "abc"},
      {'A', ' ', "color_msgtext 1 5", "color_msgtext15"},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(StripChar(c.mode, c.ch, c.text), c.result) << c.mode << " '" << c.text << "'";
}

TEST(IntToText, DecimalWithoutBlanksOrLeadingZeros) {
  struct Case {
    long long value;
    const char* text;
  };
  // The last two rows are the limits of a signed 32-bit number.
  constexpr Case kCases[] = {{0, "0"},
                             {7, "7"},
                             {-5, "-5"},
                             {65535, "65535"},
                             {2147483647, "2147483647"},
                             {-2147483648LL, "-2147483648"}};
  for (const Case& c : kCases) EXPECT_EQ(IntToText(c.value), c.text);
}

// The sign comes first, then an optional $ for hexadecimal: "-$10" is -16, but "$-1" is invalid.
// Blanks are not skipped, and one bad character makes the whole text 0, so "15x" does not give 15.
TEST(TextToInt, AcceptedFormsAndEverythingElseGivesZero) {
  struct Case {
    const char* text;
    std::int64_t value;
  };
  // The range depends on the form. Decimal stops at the signed 32-bit limits, while hexadecimal
  // goes up to $FFFFFFFF, which is 4294967295 and not -1; hence the 64-bit value.
  constexpr Case kCases[] = {
      {"15", 15},         {"+15", 15},
      {"-3", -3},         {"00015", 15},
      {"0", 0},           {"$1F", 31},
      {"$1f", 31},        {"+$FF", 255},
      {"-$10", -16},      {"", 0},
      {"abc", 0},         {"15x", 0},
      {"x15", 0},         {"1 5", 0},
      {" 15", 0},         {"1.5", 0},
      {"0x1F", 0},        {"$", 0},
      {"+", 0},           {"-", 0},
      {"+-1", 0},         {"$G", 0},
      {"$-1", 0},         {"2147483647", 2147483647},
      {"2147483648", 0},  {"-2147483648", -2147483648LL},
      {"-2147483649", 0}, {"$FFFFFFFF", 4294967295LL},
      {"$100000000", 0},  {"99999999999999999999999", 0},
  };
  for (const Case& c : kCases) EXPECT_EQ(TextToInt(c.text), c.value) << "'" << c.text << "'";
}

// Empty text counts as a valid 0 here, unlike "junk". 4294967296 would become 0 if cut to 32 bits,
// so nullopt shows that the range is checked.
TEST(ParseInteger, TellsAnInvalidTextFromZero) {
  EXPECT_EQ(ParseInteger(""), std::optional<std::int64_t>(0));
  EXPECT_EQ(ParseInteger("0"), std::optional<std::int64_t>(0));
  EXPECT_EQ(ParseInteger("junk"), std::nullopt);
  EXPECT_EQ(ParseInteger("4294967296"), std::nullopt);
}

// Longer numbers lose their last digits, not their first: 123 gives "12", where a remainder by 100
// would give "23".
TEST(TwoDigitText, PadsOneDigitAndKeepsTheFirstTwo) {
  const struct {
    int number;
    const char* text;
  } cases[] = {{0, "00"}, {3, "03"}, {7, "07"}, {10, "10"}, {59, "59"}, {100, "10"}, {123, "12"}};
  for (const auto& c : cases) EXPECT_EQ(TwoDigitText(c.number), c.text) << c.number;
}

// Months count from 1, and a number outside 1 to 12 gives an empty name.
TEST(MonthName, ThreeLettersForTwelveMonthsAndNothingElse) {
  const struct {
    int month;
    const char* name;
  } cases[] = {{1, "Jan"}, {2, "Feb"}, {6, "Jun"}, {12, "Dec"}, {0, ""}, {13, ""}, {-1, ""}};
  for (const auto& c : cases) EXPECT_EQ(MonthName(c.month), c.name) << c.month;
}

// The texts are std::string because one case holds a NUL, which would end a plain C string.
struct EscapeCase {
  const char* what;
  std::string text;
  std::string shown;
};

TEST(EscapedForTerminal, ControlBytesAndInvalidUtf8BecomeHexAndTheRestStays) {
  using namespace std::string_literals;
  // An invalid sequence is escaped byte by byte, with capital hex digits. U+009B is valid UTF-8
  // but still escaped, since it is a control character; U+00A0, just past that range, stays.
  const EscapeCase kCases[] = {
      {"plain text", "PAVIX.COL my scheme", "PAVIX.COL my scheme"},
      {"the empty text", "", ""},
      {"a title sequence", "a\x1b]0;PWNED\x07z", "a\\x1B]0;PWNED\\x07z"},
      {"a newline", "one\ntwo", "one\\ntwo"},
      {"CR, tab and DEL", "\r\t\x7f", "\\x0D\\x09\\x7F"},
      {"NUL and 31", "\0\x1f"s, "\\x00\\x1F"},
      {"a backslash stays", "a\\b", "a\\b"},
      {"UTF-8 stays", "J\xc3\xb6rg \xe2\x94\x80 \xf0\x9f\x99\x82",
       "J\xc3\xb6rg \xe2\x94\x80 \xf0\x9f\x99\x82"},
      {"U+00A0 stays, U+009B does not", "\xc2\xa0\xc2\x9b", "\xc2\xa0\\xC2\\x9B"},
      {"a byte that starts nothing", "a\xff\xfe", "a\\xFF\\xFE"},
      {"a lone continuation byte", "\x80x", "\\x80x"},
      {"a sequence cut short", "\xe2\x94", "\\xE2\\x94"},
      {"a sequence broken by ASCII", "\xc3(", "\\xC3("},
      {"an overlong form", "\xc0\xaf", "\\xC0\\xAF"},
      {"a surrogate half", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
  };
  for (const EscapeCase& c : kCases) {
    EXPECT_EQ(EscapedForTerminal(c.text), c.shown) << c.what;
    // Escaping twice must equal escaping once. This holds because a backslash is left alone:
    // "\x0D" written out is plain printable text on the second pass.
    EXPECT_EQ(EscapedForTerminal(c.shown), c.shown) << c.what << ": a second pass changes it";
  }
}

}  // namespace
