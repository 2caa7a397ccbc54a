#include "app/date_texts.h"

#include <ctime>

#include "config/run_state.h"
#include "textscreen/text.h"

std::string TwoDigitText(int number) {
  std::string text = IntToText(number).substr(0, 2);
  return text.size() < 2 ? "0" + text : text;
}

void BuildDateTexts(int year, int month, int day, int hour, int minute) {
  Run.HourText = TwoDigitText(hour);
  Run.MinuteText = TwoDigitText(minute);
  Run.DayText = TwoDigitText(day);
  Run.YearText = TwoDigitText(year < 2000 ? year - 1900 : year - 2000);
  Run.MonthNumber = month;
}

void BuildDateTextsNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  BuildDateTexts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                 local.tm_min);
}
