#include "terminal/locale_charset.h"

// The console module writes UTF-16 to the console and converts what it writes of UTF-8.
LocaleCharset ReadUserCharset() { return LocaleCharset{}; }
