/*
 * Runs a table of dates and times through DateTextsAt and compares each part of the result, with
 * rows for single digits that need a leading zero, midnight, a leap day and years on both sides of
 * 2000 and 2100.
 */
#include "app/date_texts.h"

#include <gtest/gtest.h>

namespace {

TEST(DateTexts, DayMonthYearHourAndMinute) {
  const struct {
    int year, month, day, hour, minute;
    const char *dayText, *yearText, *hourText, *minuteText;
  } cases[] = {
      {2026, 12, 3, 7, 5, "03", "26", "07", "05"},
      {2024, 3, 17, 23, 59, "17", "24", "23", "59"},
      {1999, 1, 1, 0, 0, "01", "99", "00", "00"},
      {1990, 6, 30, 12, 10, "30", "90", "12", "10"},
      {2000, 2, 29, 1, 1, "29", "00", "01", "01"},
      {2009, 7, 4, 9, 9, "04", "09", "09", "09"},
      {2099, 11, 11, 11, 11, "11", "99", "11", "11"},
      // Beyond 2099 the year keeps the first two of its digits after 2000.
      {2100, 8, 8, 8, 8, "08", "10", "08", "08"},
      {2105, 9, 9, 9, 9, "09", "10", "09", "09"},
  };
  for (const auto& c : cases) {
    const DateTexts texts = DateTextsAt(c.year, c.month, c.day, c.hour, c.minute);
    // No year occurs twice in the table, so the year alone tells which row failed.
    SCOPED_TRACE(c.year);
    EXPECT_EQ(texts.dayText, c.dayText);
    // The month comes back as a plain number, without padding.
    EXPECT_EQ(texts.monthNumber, c.month);
    EXPECT_EQ(texts.yearText, c.yearText);
    EXPECT_EQ(texts.hourText, c.hourText);
    EXPECT_EQ(texts.minuteText, c.minuteText);
  }
}

}  // namespace
