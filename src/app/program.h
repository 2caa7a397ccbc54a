#pragma once
// The whole run: start-up, the menu and its commands, the save prompt and the banner.
int RunProgram();
