/*
 * Turns a date and time into the two-digit texts of DateTexts; the local and the UTC variant break
 * a time_t down and share the same conversion.
 */
#include "app/date_texts.h"

#include <ctime>

#include "textscreen/text.h"

DateTexts DateTextsAt(int year, int month, int day, int hour, int minute) {
  // 1999 gives 99, 2000 gives 0 and 2024 gives 24.
  const int shortYear = year < 2000 ? year - 1900 : year - 2000;
  return DateTexts{.dayText = TwoDigitText(day),
                   .monthNumber = month,
                   .yearText = TwoDigitText(shortYear),
                   .hourText = TwoDigitText(hour),
                   .minuteText = TwoDigitText(minute)};
}

namespace {

DateTexts DateTextsOf(const std::tm& time) {
  // std::tm counts years from 1900 and months from 0: a tm_year of 124 is 2024, and January's 0
  // becomes 1.
  return DateTextsAt(time.tm_year + 1900, time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min);
}

}  // namespace

DateTexts DateTextsNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DateTextsOf(local);
}

DateTexts DateTextsUtc(std::time_t seconds) {
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  return DateTextsOf(utc);
}
