/*
 * Gives the number to an installed handler first; should that return, _Exit ends the process.
 */
#include "textscreen/fatal.h"

#include <cstdlib>

namespace {
FatalHandler Handler = nullptr;
}

void SetFatalHandler(FatalHandler handler) { Handler = handler; }

void Fatal(int number) {
  if (Handler != nullptr) Handler(number);
  std::_Exit(number & 0xFF);
}
