#include "terminal/locale_charset.h"

#include <langinfo.h>
#include <locale.h>

#include <cwchar>

namespace {

NarrowCharset ReadNarrowCharset(locale_t locale) {
  NarrowCharset narrow{};
  const locale_t before = uselocale(locale);
  for (int b = 0x80; b <= 0xFF; ++b) {
    const wint_t wide = std::btowc(b);
    narrow[static_cast<std::size_t>(b - 0x80)] = wide == WEOF ? 0 : static_cast<char32_t>(wide);
  }
  uselocale(before);
  return narrow;
}

}  // namespace

LocaleCharset ReadUserCharset() {
  LocaleCharset charset;
  const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return charset;  // a broken setting: as today
  charset.utf8 = IsUtf8Codeset(nl_langinfo_l(CODESET, locale));
  if (!charset.utf8) charset.narrow = ReadNarrowCharset(locale);
  freelocale(locale);
  return charset;
}
