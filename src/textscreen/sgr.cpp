/*
 * Builds the escape sequence for a PC attribute in a fixed buffer returned by value. SgrFull
 * resets and then selects every part, RelativeChange names only the parts that differ, and
 * SgrChange builds both to compare their sizes. Both go through SgrWriter, which places the
 * separators, and both pass colours through the view before they are numbered.
 */
#include "textscreen/sgr.h"
#include "textscreen/screen.h"

namespace {

constexpr std::array<int, 16> kVgaRgb{0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                      0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                      0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

struct SgrWriter {
  SgrText text;
  bool first = true;

  void Put(char c) {
    // Bytes past the end of the buffer are dropped. The longest full selection, with both colours
    // in rgb, takes 42 of the 64.
    if (text.size < text.data.size()) text.data[text.size++] = c;
  }
  void Put(std::string_view s) {
    for (char c : s) Put(c);
  }
  // Writes one parameter of at most three digits, with a semicolon before all but the first. The
  // tens digit is taken modulo 10, so 107 comes out with its middle zero.
  void Number(int n) {
    if (!first) Put(';');
    first = false;
    if (n >= 100) Put(static_cast<char>('0' + n / 100));
    if (n >= 10) Put(static_cast<char>('0' + n / 10 % 10));
    Put(static_cast<char>('0' + n % 10));
  }
  void Rgb(int selector, int rgb) {
    Number(selector);
    Number(2);
    Number((rgb >> 16) & 0xFF);
    Number((rgb >> 8) & 0xFF);
    Number(rgb & 0xFF);
  }
  SgrText Finish() {
    Put('m');
    return text;
  }
};

// The colour number sent for a PC colour. Through a view a background can come out bright: a
// terminal of sixteen colours gets it as 100-107, the Linux console and ANSI.SYS its dark half.
int SentColor(int pcColor, SgrStyle style) { return ViewedPcColor(style.view, pcColor); }

void PutForeground(SgrWriter& w, int fg, SgrStyle style) {
  if (style.rgb) return w.Rgb(38, ViewedRgb(style.view, fg));
  const int sent = SentColor(fg, style);
  // PC colour 12 goes out as 90 + 1 = 91; on the Linux console it is 31, and the caller adds the
  // bold.
  w.Number((sent >= 8 && !style.linuxConsole ? 90 : 30) + AnsiColor(sent & 7));
}

void PutBackground(SgrWriter& w, int bg, SgrStyle style) {
  if (style.rgb) return w.Rgb(48, ViewedRgb(style.view, bg));
  const int sent = SentColor(bg, style);
  w.Number((sent >= 8 && !style.linuxConsole ? 100 : 40) + AnsiColor(sent & 7));
}

void ForegroundChange(SgrWriter& w, int fgFrom, int fgTo, SgrStyle style) {
  if (fgFrom == fgTo) return;
  if (!style.linuxConsole || style.rgb) return PutForeground(w, fgTo, style);
  // Brightness and hue are separate here, so both are compared as sent: in the normal view 4 to 12
  // needs only bold on (1), while 12 to 2 needs 22 and then 32.
  const int from = SentColor(fgFrom, style), to = SentColor(fgTo, style);
  if (to >= 8 && from < 8) w.Number(1);
  if (to < 8 && from >= 8) w.Number(22);
  if ((from & 7) != (to & 7)) PutForeground(w, fgTo, style);
}

void FlagChange(SgrWriter& w, int from, int to, int flag, int on, int off) {
  if ((from & flag) != (to & flag)) w.Number((to & flag) != 0 ? on : off);
}

SgrText RelativeChange(int from, int to, SgrStyle style) {
  SgrWriter w;
  w.Put("\x1b[");
  ForegroundChange(w, ForegroundOf(from), ForegroundOf(to), style);
  if (BackgroundOf(from) != BackgroundOf(to)) PutBackground(w, BackgroundOf(to), style);
  FlagChange(w, from, to, 0x80, 5, 25);
  FlagChange(w, from, to, kSgrReverse, 7, 27);
  return w.Finish();
}

}  // namespace

int AnsiColor(int pcColor) {
  // The PC has blue in bit 0 and red in bit 2, ANSI the reverse, so 1 and 4 change places, as do 3
  // and 6.
  static constexpr std::array<int, 8> kMap{0, 4, 2, 6, 1, 5, 3, 7};
  return kMap[static_cast<std::size_t>(pcColor & 7)];
}

int VgaRgb(int pcColor) { return kVgaRgb[static_cast<std::size_t>(pcColor & 15)]; }

SgrText SgrFull(int attr, SgrStyle style) {
  SgrWriter w;
  w.Put("\x1b[");
  // The leading 0 switches off bold, blink and reverse, so below only those that are set need a
  // number. Attribute 0x1E gives 0;93;44, or 0;1;33;44 on the Linux console.
  w.Number(0);
  const int fg = ForegroundOf(attr);
  if (SentColor(fg, style) >= 8 && style.linuxConsole && !style.rgb) w.Number(1);
  PutForeground(w, fg, style);
  PutBackground(w, BackgroundOf(attr), style);
  if ((attr & 0x80) != 0) w.Number(5);
  if ((attr & kSgrReverse) != 0) w.Number(7);
  return w.Finish();
}

SgrText SgrChange(int from, int to, SgrStyle style) {
  if (from == to) return {};
  const SgrText full = SgrFull(to, style);
  if (from < 0) return full;
  const SgrText relative = RelativeChange(from, to, style);
  // From 0x07 to 0x0F, 97 alone beats 0;97;40. From 0x187 to 0x10, the full 0;30;44 beats
  // 30;44;25;27. A tie goes to the full form.
  return relative.size < full.size ? relative : full;
}
