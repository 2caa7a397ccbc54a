#include "app/date_texts.h"

#include <gtest/gtest.h>

namespace {

TEST(DateText, MonthDayYearHourAndMinute) {
  const struct {
    int year, month, day, hour, minute;
    const char* text;
  } cases[] = {
      {2026, 12, 3, 7, 5, "Dec 03 '26 07:05"},
      {2024, 3, 17, 23, 59, "Mar 17 '24 23:59"},
      {1999, 1, 1, 0, 0, "Jan 01 '99 00:00"},
      {1990, 6, 30, 12, 10, "Jun 30 '90 12:10"},
      {2000, 2, 29, 1, 1, "Feb 29 '00 01:01"},
      {2009, 7, 4, 9, 9, "Jul 04 '09 09:09"},
      {2099, 11, 11, 11, 11, "Nov 11 '99 11:11"},
      // Beyond 2099 the year keeps the first two of its digits after 2000.
      {2100, 8, 8, 8, 8, "Aug 08 '10 08:08"},
      {2105, 9, 9, 9, 9, "Sep 09 '10 09:09"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DateText(c.year, c.month, c.day, c.hour, c.minute), c.text) << c.text;
}

}  // namespace
