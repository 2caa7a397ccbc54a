#pragma once
// Where the user finds the manual, as --help names it: the manual page where one is installed
// (manual_place.cpp), the HTML manual beside the program on Windows (manual_place_windows.cpp).
// Internal header: only src/app and its tests include it.
extern const char* const kWhereTheManualIs;
