#pragma once
// The whole run: the command line first, then either one of its commands or the interactive
// program (start-up, the menu and its commands, the save prompt and the banner).
int RunProgram(int argc, char** argv);
