#pragma once
// The tables of the colour screens, for the code that looks at them whole.
// Internal header: only src/screens and its tests include it.
#include "screens/message_screen.h"
#include "screens/screen_table.h"

extern const ScreenTable& EditorScreenTable;
extern const ScreenTable& AreaScreenTable;
extern const ScreenTable& FindScreenTable;
extern const ScreenTable& BoxesScreenTable;
extern const ScreenTable& KeysScreenTable;
