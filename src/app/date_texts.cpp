#include "app/date_texts.h"

#include <ctime>

#include "textscreen/text.h"

DateTexts DateTextsAt(int year, int month, int day, int hour, int minute) {
  const int shortYear = year < 2000 ? year - 1900 : year - 2000;
  return DateTexts{.dayText = TwoDigitText(day),
                   .monthNumber = month,
                   .yearText = TwoDigitText(shortYear),
                   .hourText = TwoDigitText(hour),
                   .minuteText = TwoDigitText(minute)};
}

DateTexts DateTextsNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DateTextsAt(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                     local.tm_min);
}
