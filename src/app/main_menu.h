#pragma once
// The main menu, drawn once at start-up in fixed colours.
#include <optional>

#include "textscreen/keys.h"

void MainMenu();
// The menu as the run shows it, with the cursor hidden: the bottom layer of the screen.
void ShowMainMenu();
// The key of the menu line a click at the cell opens, if the cell is on one.
std::optional<KeyEvent> MenuKeyAt(int column, int row);
