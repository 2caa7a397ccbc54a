#pragma once
// The one reset of the program's program-wide state for tests and benchmarks: the in-memory
// screen and console of the given height, the keyboard, the colour table as before the first
// read (every slot 0), the colour file of the run (its name, the
// name the save prompt offers and what was read) and the editing state.
#include "config/color_table.h"
#include "config/config_file.h"
#include "config/run_state.h"
#include "screens/editing_state.h"
#include "terminal/console.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"

inline void ResetProgramState(int rows = 25) {
  ResetScreen(rows);
  ResetConsole(rows - 1);
  ResetKeyboard();
  ResetColorConfig();
  ResetRunState();
  Offered = SaveOffer{};
  LastReadFile = ReadFileIdentity{};
  ResetEditingState();
}

// The colour table at its defaults, as after start-up without a colour file.
inline void ApplyAllDefaults() {
  for (int s = 0; s < kSlotCount; ++s) ApplyDefault(static_cast<Slot>(s));
}
