// UTF-8 to and from UTF-16, as the Windows calls take names and text.
#include "textscreen/utf16.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
  std::string utf8;
  std::u16string utf16;
};

TEST(Utf16, BothWaysForEveryPlane) {
  const TextCase cases[] = {
      {"", u""},
      {"PAVIX.COL", u"PAVIX.COL"},
      {"C:\\Farben\\gr\xC3\xBCn.col", u"C:\\Farben\\gr\u00FCn.col"},
      {"\xE2\x94\x80\xE2\x96\x92", u"\u2500\u2592"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},  // beyond the first plane: a surrogate pair
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8) << c.utf8;
  }
}

TEST(Utf16, MalformedTextBecomesReplacementCharacters) {
  EXPECT_EQ(Utf16FromUtf8("a\xFF"
                          "b"),
            u"a\uFFFDb");
  EXPECT_EQ(Utf16FromUtf8("\xC3"), u"\uFFFD");                      // cut short
  EXPECT_EQ(Utf16FromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD");            // overlong
  EXPECT_EQ(Utf16FromUtf8("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // a surrogate
  EXPECT_EQ(Utf8FromUtf16(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf8FromUtf16(u"\xDC00x"), "\xEF\xBF\xBDx");
}

}  // namespace
