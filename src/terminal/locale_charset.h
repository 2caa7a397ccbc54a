#pragma once
// The character set of the user's locale, as the system tells it.
// Internal header: only src/terminal and its tests include it.
#include "terminal/terminal_output.h"

// From LC_ALL, LC_CTYPE and LANG; UTF-8 when the setting is broken. The Windows console takes
// Unicode whatever the code pages are: UTF-8 there.
LocaleCharset ReadUserCharset();
