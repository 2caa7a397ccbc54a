#pragma once
// The date and time texts of the message header, built once at the start.
#include <ctime>

#include "screens/screens.h"

// From a date and time as the clock gives them (the year in full, the month 1 to 12).
DateTexts DateTextsAt(int year, int month, int day, int hour, int minute);
// The same from the clock, in local time.
DateTexts DateTextsNow();
// The same for a time in seconds since 1970, in UTC.
DateTexts DateTextsUtc(std::time_t seconds);
