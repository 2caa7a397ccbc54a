#include "app/date_texts.h"

#include <gtest/gtest.h>

#include "config/run_state.h"

namespace {

TEST(TwoDigitText, PadsOneDigitAndKeepsTheFirstTwo) {
  const struct {
    int number;
    const char* text;
  } cases[] = {{0, "00"}, {3, "03"}, {7, "07"}, {10, "10"}, {59, "59"}, {100, "10"}, {123, "12"}};
  for (const auto& c : cases) EXPECT_EQ(TwoDigitText(c.number), c.text) << c.number;
}

TEST(BuildDateTexts, FillsTheRunTexts) {
  ResetRunState();
  BuildDateTexts(2026, 12, 3, 7, 5);
  EXPECT_EQ(::Run.HourText, "07");
  EXPECT_EQ(::Run.MinuteText, "05");
  EXPECT_EQ(::Run.DayText, "03");
  EXPECT_EQ(::Run.YearText, "26");
  EXPECT_EQ(::Run.MonthNumber, 12);
}

TEST(BuildDateTexts, YearTextAcrossCenturies) {
  const struct {
    int year;
    const char* text;
  } cases[] = {{1999, "99"}, {1990, "90"}, {2000, "00"}, {2009, "09"},
               {2026, "26"}, {2099, "99"}, {2100, "10"}, {2105, "10"}};
  for (const auto& c : cases) {
    ResetRunState();
    BuildDateTexts(c.year, 1, 1, 0, 0);
    EXPECT_EQ(::Run.YearText, c.text) << c.year;
  }
}

}  // namespace
