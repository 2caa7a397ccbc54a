#include "textscreen/fatal.h"

#include <cstdlib>

namespace {
FatalHandler g_handler = nullptr;
}

void SetFatalHandler(FatalHandler handler) { g_handler = handler; }

void Fatal(int number) {
  if (g_handler != nullptr) g_handler(number);
  std::_Exit(number & 0xFF);
}
