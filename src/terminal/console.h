#pragma once
// The console: text written at the cursor in the console colours. While the program owns the
// terminal it draws into the in-memory screen; once the terminal has been given back it goes to
// standard output as ordinary lines coloured with SGR codes.
#include <string_view>

struct ConsoleState {
  int foreground = 7;  // 0-15
  int background = 0;  // 0-7
  bool blink = false;
  int lastRow = 24;           // the display's rows less one
  bool linuxConsole = false;  // bright colours go out as bold on the eight-colour console
  bool released = false;      // the terminal has been given back: output goes to stdout
};

extern ConsoleState Console;

void ResetConsole(int lastRow);
// Gives the terminal back; from then on console output goes to standard output.
void ConsoleRelease();

void SetTextColor(int color);       // foreground color mod 16, blinking when color > 15
void SetTextBackground(int color);  // background color mod 8
int ConsoleAttr();
void ClearScreen();
void ConsoleWrite(std::string_view text);  // at the cursor; "\n" goes to the start of the next row
void ConsoleWriteLine(std::string_view text);
// A line of text from outside the program, such as a file's name, in the user's character set
// and escaped for a terminal line: once the console is released it goes out as it stands, not
// as code page 437, so that the name reads as the user's own tools show it.
void ConsoleWriteOutsideLine(std::string_view text);
