#pragma once
#include <string>

// The date and time as the message header shows them, e.g. "Mar 07 '24 09:05".
std::string DateText(int year, int month, int day, int hour, int minute);
// The same from the clock, in local time.
std::string DateTextNow();
