// Placeholder until the terminal key reader lands.
#include "textscreen/key_input.h"

#include <cstdlib>

KeyEvent ReadTerminalKeyEvent() { std::abort(); }
int ReadTerminalCode() { std::abort(); }
