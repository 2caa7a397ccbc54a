// The report's texts: the message mapping, the address text, the lines and their conditions.
#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "errors/error_messages.h"
#include "errors/error_report.h"
#include "errors/report_text.h"

namespace {

// Returning a std::string makes the comparisons with a const char* below compare characters and
// not pointers.
std::string ErrorMessage(std::uint16_t number) { return ErrorMessageText(number); }

// Builds the 32-bit address that AppendAddress takes: the segment in the upper 16 bits, the offset
// in the lower. 0x0012 and 0x03AF become 0x001203AF, which is printed as "0012:03AF".
std::string FormatErrorAddress(std::uint16_t segment, std::uint16_t offset) {
  ReportBuffer text;
  // The segment is widened before the shift. A 16-bit value would otherwise be promoted to a
  // signed int, where 0xFFFF << 16 does not fit.
  AppendAddress(text, (static_cast<std::uint32_t>(segment) << 16) | offset);
  // The result has to own its characters, because the buffer ends with this function.
  return std::string(BufferText(text));
}

// The lines the report prints for a number and an address, without colour.
std::string ErrorReportText(int number, std::uint32_t address) {
  ReportBuffer text;
  // With an empty colour the lines carry neither a colour in front nor a reset behind, so the
  // tests can compare plain text.
  FormatReport(text, number, address, "");
  return std::string(BufferText(text));
}

struct MessageCase {
  // Kept as an int and narrowed at the call; 65535, the largest number in the tables, still fits
  // in 16 bits.
  int number;
  const char* message;
};

// Both ends of every range of the mapping, the gaps between them and the far end.
constexpr MessageCase kRangeEdges[] = {
    {0, "Ok.."},
    {1, "Function number invalid"},
    {14, "Unknown Error"},
    {39, "(DOS 4+) insufficient disk space"},
    {40, "Unknown Error"},
    {49, "Unknown Error"},
    {50, "Network request not supported"},
    {90, "(DOS 4+) required system component not installed"},
    {91, "Unknown Error"},
    {99, "Unknown Error"},
    {100, "Disk read error"},
    {106, "Invalid numeric format"},
    {107, "Unknown Error"},
    {149, "Unknown Error"},
    {150, "Disk is write-protected"},
    {170, "(DOS 4+) insufficient disk space"},
    {171, "Unknown Error"},
    {199, "Unknown Error"},
    {200, "Division by zero"},
    {216, "General Protection fault"},
    {217, "Unknown Error"},
    {254, "Unknown Error"},
    {255, "Control Break pressed"},
    {261, "286 or better required"},
    {262, "Unknown Error"},
    {65535, "Unknown Error"},
};

// Inside the ranges: the numbers the program itself ends with, and neighbours of the shifts.
constexpr MessageCase kInsideRanges[] = {
    {2, "File not found"},
    {3, "Path not found"},
    {5, "File access denied"},
    {19, "Disk is write-protected"},
    {31, "General failure"},
    {79, "Reserved"},
    {80, "File exists"},
    {81, "Reserved"},
    {101, "Disk write error (Disk full?)"},
    {160, "Write fault"},
    {162, "General failure"},
    {201, "Range check error"},
    {203, "Heap overflow error"},
    {204, "Invalid pointer operation"},
    {207, "Invalid floating point operation"},
    {256, "Invalid DOS version"},
};

TEST(ErrorMessage, RangeEdges) {
  // The number is added to a failure's output, since the line alone would not tell which row
  // failed.
  for (const MessageCase& c : kRangeEdges)
    EXPECT_EQ(ErrorMessage(static_cast<std::uint16_t>(c.number)), c.message) << c.number;
}

TEST(ErrorMessage, InsideRanges) {
  for (const MessageCase& c : kInsideRanges)
    EXPECT_EQ(ErrorMessage(static_cast<std::uint16_t>(c.number)), c.message) << c.number;
}

TEST(ErrorMessage, CriticalErrorsRepeatTheDosTexts) {
  // The offset of 131 lays 150..170 over 19..39: 150 pairs with 19 (both "Disk is
  // write-protected") and 170 with 39. This compares two results of the same mapping, so the
  // wording itself is pinned by the tables above, which hold both ends of each range.
  for (int number = 150; number <= 170; ++number)
    EXPECT_EQ(ErrorMessage(static_cast<std::uint16_t>(number)),
              ErrorMessage(static_cast<std::uint16_t>(number - 131)))
        << number;
}

TEST(ErrorAddress, NineCharactersUpperCaseWithLeadingZeros) {
  struct Case {
    std::uint16_t segment, offset;
    const char* text;
  };
  // The rows cover padding in either half, letters in upper case, and both the smallest and the
  // largest address.
  constexpr Case kCases[] = {
      {0x0012, 0x03AF, "0012:03AF"}, {0x0000, 0x001F, "0000:001F"}, {0x0000, 0x0000, "0000:0000"},
      {0xABCD, 0x00EF, "ABCD:00EF"}, {0xFFFF, 0xFFFF, "FFFF:FFFF"},
  };
  for (const Case& c : kCases) EXPECT_EQ(FormatErrorAddress(c.segment, c.offset), c.text);
}

TEST(ErrorAddress, SegmentIsTheBitsAboveSixteen) {
  ReportBuffer text;
  // The value is split at bit 16 without further arithmetic: 0x00021A3C gives 0002 above and 1A3C
  // below.
  AppendAddress(text, 0x0002'1A3Cu);
  EXPECT_EQ(BufferText(text), "0002:1A3C");
}

// Starts with an empty line and ends with a newline, so the line with the error number can be
// appended directly. The tests wrap it in std::string first, as two char pointers cannot be added.
constexpr const char* kOpening =
    "\n"
    "This is cool! We've found an error. Uhh uhh uhhuhh...\n"
    "Shut up Beavis! This really sucks!\n"
    "The person running this program happened to get an\n";
constexpr const char* kNotify = "If it's really important, please notify the author of this!\n";

TEST(ErrorReportText, RangeCheckWithAddress) {
  // A number together with a nonzero address gives the longest form: the message appears once
  // after the number and again between the two lines that the address adds.
  EXPECT_EQ(ErrorReportText(201, 0x0012'03AFu),
            std::string(kOpening) +
                "errornumber uh uh error 201 and this means : Range check error\n" + kNotify +
                "bug at 0012:03AF\n"
                "Range check error\n"
                "Please report this bug..\n");
}

TEST(ErrorReportText, ControlBreakHasNoAddressLines) {
  // With address 0 the repeated message is the last line; neither "bug at" nor the request to
  // report follows.
  EXPECT_EQ(ErrorReportText(255, 0),
            std::string(kOpening) +
                "errornumber uh uh error 255 and this means : Control Break pressed\n" + kNotify +
                "Control Break pressed\n");
}

TEST(ErrorReportText, WriteProtectedDisk) {
  EXPECT_EQ(ErrorReportText(150, 0),
            std::string(kOpening) +
                "errornumber uh uh error 150 and this means : Disk is write-protected\n" + kNotify +
                "Disk is write-protected\n");
}

TEST(ErrorReportText, UnknownNumberStillPrintsItsNumber) {
  // 262 is the first number past the range that ends at 261, so it has no message of its own but
  // is still printed in decimal.
  const std::string text = ErrorReportText(262, 0);
  EXPECT_NE(text.find("errornumber uh uh error 262 and this means : Unknown Error\n"),
            std::string::npos);
  // The "!" closes the line about notifying the author. Matching from there shows that no address
  // line stands between it and the last message.
  EXPECT_TRUE(text.ends_with("!\nUnknown Error\n")) << text;
}

TEST(ErrorReportText, NormalEndPrintsNothing) {
  // Neither zero nor a negative number starts a report when the address is 0; even the leading
  // empty line is left out.
  EXPECT_EQ(ErrorReportText(0, 0), "");
  EXPECT_EQ(ErrorReportText(-1, 0), "");
}

TEST(ErrorReportText, AddressWithoutNumberPrintsOnlyTheBugLines) {
  // The address alone is enough for output. Without a number the opening and the message between
  // the two address lines are both dropped.
  EXPECT_EQ(ErrorReportText(0, 0x1F), "bug at 0000:001F\nPlease report this bug..\n");
}

TEST(ReportColors, EachLineColoredAndReset) {
  ReportBuffer text;
  // A visible marker in place of a real colour sequence shows where the colour goes: before each
  // line of text, with the reset ahead of the newline. The empty first line gets neither.
  FormatReport(text, 255, 0, "<c>");
  const std::string expected =
      "\n"
      "<c>This is cool! We've found an error. Uhh uhh uhhuhh...\x1b[0m\n"
      "<c>Shut up Beavis! This really sucks!\x1b[0m\n"
      "<c>The person running this program happened to get an\x1b[0m\n"
      "<c>errornumber uh uh error 255 and this means : Control Break pressed\x1b[0m\n"
      "<c>If it's really important, please notify the author of this!\x1b[0m\n"
      "<c>Control Break pressed\x1b[0m\n";
  EXPECT_EQ(BufferText(text), expected);
}

TEST(ReportBuffer, DecimalNumbers) {
  struct Case {
    long long value;
    const char* text;
  };
  // The smallest value is written as a subtraction because 9223372036854775808 does not fit in a
  // long long. It is also the value whose negation overflows, so the digits cannot come from
  // simply flipping the sign.
  constexpr Case kCases[] = {{0, "0"},
                             {7, "7"},
                             {65535, "65535"},
                             {-12, "-12"},
                             {-9223372036854775807LL - 1, "-9223372036854775808"}};
  for (const Case& c : kCases) {
    ReportBuffer text;
    AppendDecimal(text, c.value);
    EXPECT_EQ(BufferText(text), c.text);
  }
}

TEST(ReportBuffer, CutsWhatDoesNotFit) {
  ReportBuffer text;
  // Leaves exactly three free places, so that the next append fits in part.
  const std::string big(text.data.size() - 3, 'x');
  Append(text, big);
  Append(text, "abcdef");
  // Of the six characters "abc" fill the buffer to its last place and "def" is dropped; the size
  // stops at the capacity and does not count what was cut.
  EXPECT_EQ(text.size, text.data.size());
  EXPECT_TRUE(BufferText(text).ends_with("xabc"));
}

TEST(DosErrorNumber, ErrnoMapping) {
  struct Case {
    int errnoValue;
    int reading;
    int writing;
  };
  // In this table the direction matters for EIO alone: 100 when reading, 101 when writing. A full
  // disk, an exhausted quota and a file grown too big give 101 in both directions. EINVAL and 0
  // both give 162, whose text is "General failure".
  constexpr Case kCases[] = {
      {ENOENT, 2, 2},    {ENOTDIR, 3, 3},   {ENAMETOOLONG, 3, 3}, {ELOOP, 3, 3},
      {EMFILE, 4, 4},    {ENFILE, 4, 4},    {EACCES, 5, 5},       {EPERM, 5, 5},
      {EISDIR, 5, 5},    {ETXTBSY, 5, 5},   {EBADF, 6, 6},        {ENOMEM, 8, 8},
      {EEXIST, 80, 80},  {EIO, 100, 101},   {ENOSPC, 101, 101},   {EDQUOT, 101, 101},
      {EFBIG, 101, 101}, {EROFS, 150, 150}, {EINVAL, 162, 162},   {0, 162, 162},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(DosErrorNumber(c.errnoValue, false), c.reading) << c.errnoValue;
    EXPECT_EQ(DosErrorNumber(c.errnoValue, true), c.writing) << c.errnoValue;
  }
}

}  // namespace
