#pragma once
// Reading keys from the real terminal through the key decoder.
#include "textscreen/keys.h"
#include "textscreen/mouse_event.h"

// Presents the screen, then waits for one keystroke; mouse reports are dropped.
KeyEvent ReadTerminalKeyEvent();
// Presents the screen, then waits with mouse reporting on; returns a GetKey code.
int ReadTerminalCode();
// Presents the screen, then waits with mouse reporting on; returns a key or a mouse event.
InputEvent ReadTerminalInput();
// Presents the screen, then waits with mouse reporting on; returns a keystroke or a mouse press.
KeyOrMouse ReadTerminalKeyOrPress();
// Keeps mouse reporting on between reads (true) or lets it go off again after each (false).
void HoldTerminalMouse(bool hold);
