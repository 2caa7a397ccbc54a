#include "textscreen/sgr.h"

namespace {

struct SgrWriter {
  SgrText text;
  bool first = true;

  void Put(char c) {
    if (text.size < text.data.size()) text.data[text.size++] = c;
  }
  void Put(std::string_view s) {
    for (char c : s) Put(c);
  }
  void Number(int n) {
    if (!first) Put(';');
    first = false;
    if (n >= 100) Put(static_cast<char>('0' + n / 100));
    if (n >= 10) Put(static_cast<char>('0' + n / 10 % 10));
    Put(static_cast<char>('0' + n % 10));
  }
  SgrText Finish() {
    Put('m');
    return text;
  }
};

int ForegroundCode(int fg, bool linuxConsole) {
  return (fg >= 8 && !linuxConsole ? 90 : 30) + AnsiColor(fg & 7);
}

int BackgroundCode(int attr) { return 40 + AnsiColor((attr >> 4) & 7); }

void ForegroundChange(SgrWriter& w, int fgFrom, int fgTo, bool linuxConsole) {
  if (fgFrom == fgTo) return;
  if (!linuxConsole) return w.Number(ForegroundCode(fgTo, false));
  if (fgTo >= 8 && fgFrom < 8) w.Number(1);
  if (fgTo < 8 && fgFrom >= 8) w.Number(22);
  if ((fgFrom & 7) != (fgTo & 7)) w.Number(ForegroundCode(fgTo, true));
}

SgrText RelativeChange(int from, int to, bool linuxConsole) {
  SgrWriter w;
  w.Put("\x1b[");
  ForegroundChange(w, from & 15, to & 15, linuxConsole);
  if (((from >> 4) & 7) != ((to >> 4) & 7)) w.Number(BackgroundCode(to));
  if ((from & 0x80) != (to & 0x80)) w.Number((to & 0x80) != 0 ? 5 : 25);
  return w.Finish();
}

}  // namespace

int AnsiColor(int pcColor) {
  static constexpr std::array<int, 8> kMap{0, 4, 2, 6, 1, 5, 3, 7};
  return kMap[static_cast<std::size_t>(pcColor & 7)];
}

SgrText SgrFull(int attr, bool linuxConsole) {
  SgrWriter w;
  w.Put("\x1b[");
  w.Number(0);
  const int fg = attr & 15;
  if (fg >= 8 && linuxConsole) w.Number(1);
  w.Number(ForegroundCode(fg, linuxConsole));
  w.Number(BackgroundCode(attr));
  if ((attr & 0x80) != 0) w.Number(5);
  return w.Finish();
}

SgrText SgrChange(int from, int to, bool linuxConsole) {
  if (from == to) return {};
  const SgrText full = SgrFull(to, linuxConsole);
  if (from < 0) return full;
  const SgrText relative = RelativeChange(from, to, linuxConsole);
  return relative.size < full.size ? relative : full;
}
