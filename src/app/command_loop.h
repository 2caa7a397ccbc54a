#pragma once
// The main menu's key loop: one command at a time until the Q key, or until the keys end.
#include "screens/screens.h"

void CommandLoop(ScreenInputs& inputs);
