#pragma once
// The message-reader mock-up, shared by the message screen and the boxes screen's background.
// Internal header: only src/screens and its tests include it.
#include "screens/screen_table.h"

extern const ScreenTable MessageScreenTable;
