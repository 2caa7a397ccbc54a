#pragma once
#include <string>

// A number as two characters: its decimal text kept to two characters, "0" put in front of one.
std::string TwoDigitText(int number);
// Fills the date and time texts of the run from a local date and time.
void BuildDateTexts(int year, int month, int day, int hour, int minute);
// The same from the clock, in local time.
void BuildDateTextsNow();
