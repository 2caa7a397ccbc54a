#pragma once
// Reading keys from the real terminal through the key decoder.
#include "textscreen/keys.h"

// Presents the screen, then waits for one keystroke; mouse reports are dropped.
KeyEvent ReadTerminalKeyEvent();
// Presents the screen, then waits with mouse reporting on; returns a GetKey code.
int ReadTerminalCode();
