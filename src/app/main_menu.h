#pragma once
// The main menu, drawn once at start-up in fixed colours.
void MainMenu();
