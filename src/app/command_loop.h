#pragma once
// The main menu's key loop: one command at a time until the Q key.
void CommandLoop();
