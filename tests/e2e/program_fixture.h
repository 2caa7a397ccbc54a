#pragma once
// What most end-to-end tests of the program do: start it at the main menu, answer the save
// prompt, and check that the terminal was given back.
#include <initializer_list>
#include <string>
#include <vector>

#include "e2e/pty_session.h"
#include "e2e/screen_picture.h"

// Starts the built program and waits until it reads its first key.
bool StartAtMenu(PtySession& session, int columns = 80, int rows = 25,
                 const std::string& workDir = "");

// Empty when the terminal is as the program found it: main screen, cursor shown, no mouse
// reporting, the line settings, automatic wrap and colours of a shell. Call it after reading
// the main screen: its probe scrolls that.
std::string TerminalGivenBackProblems(PtySession& session);

// Empty when the closing text starts a row in its own colours, the rest of its rows and every
// row below it are in the terminal's own colours (a light background stays light), and the
// cursor waits in column 1 for what follows.
std::string ClosingTextProblems(const PtySession& session);

// The six lines of the error report, the message again, for a number without an address.
std::vector<std::string> ReportLines(int number, const std::string& message);

// Every file below a directory, as paths relative to it, sorted.
std::vector<std::string> FilesBelow(const std::string& dir);

// One cell as the test expects it: its character and its PC colours, not blinking.
struct CellColor {
  int column;
  int row;
  char32_t ch;
  int fg;
  int bg;
};

// The save question's text where it shows on quitting; its colours are not compared.
inline const ScreenPicture kSaveQuestionText = {34, 12, {"Save changes (Y/N)"}, {}};

// A colour file line's key and value.
struct SlotDefault {
  const char* key;
  int value;
};

// The colour file the program writes for its defaults, each value of `changes` in place of
// the default of its key.
std::string ColorFile(const std::vector<SlotDefault>& changes = {});

// Q at the main menu and N at the save question: the program ends with status 0.
void QuitWithoutSaving(PtySession& session);

// Esc on a colour screen: the program runs on with the main menu back as it was, cursor hidden.
void ExpectMenuBack(PtySession& session);

// An SGR mouse report of a left press at a cell and its release (columns and rows from 1).
std::string Click(int column, int row);

// The text of a row from a column on, as many cells as length, each cell beyond ASCII as "?".
std::string AsciiTextAt(const PtySession& session, int column, int row, std::size_t length);

// Checks each cell through gtest expectations, naming the position of a mismatch.
void ExpectCells(const PtySession& session, std::initializer_list<CellColor> cells);

struct OffTerminalRun {
  int status = -1;  // the exit status, -1 when the program did not end by itself in time
  std::string out;
  std::string err;
};

// Runs the built program with standard input from /dev/null and its output into files: no
// terminal anywhere.
OffTerminalRun RunOffTerminal(const std::vector<std::string>& args, const std::string& dir,
                              const std::vector<std::string>& env = {});
