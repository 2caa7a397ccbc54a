#pragma once
// The menu's L command: pick another colour file and read it over the current colours.
#include "textscreen/keys.h"

void LoadAlternative(const KeyInput& keys);
