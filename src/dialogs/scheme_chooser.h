#pragma once
// The menu's G command: the built-in schemes by name beside the message screen drawn in the
// colours of the one the bar stands on. Enter takes that scheme over the current colours, as a
// load takes a file's; Esc leaves them as they were.
#include "screens/screens.h"

// False when the keys ended inside it.
bool ChooseScheme(const ScreenInputs& inputs);
