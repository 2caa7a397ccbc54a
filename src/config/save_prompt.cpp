/*
 * Asks on the text screen whether to save the colours, lets the user edit the file name and then
 * has the config written. The steps depend on their order: question, entry box, editing, name
 * clean-up, write. A No, or keys that run out, ends the prompt before anything is written. The
 * name stays in Run throughout: the editor changes it there key by key, and the clean-up replaces
 * it before the writer is called.
 */
#include "config/save_prompt.h"

#include <sys/stat.h>

#include "config/color_table.h"
#include "config/run_state.h"
#include "textscreen/console.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"
#include "textscreen/text.h"

namespace {

constexpr int kFieldColumn = 28;
constexpr int kFieldRow = 17;
constexpr char kFieldShade = '\xB1';
constexpr char kEnter = static_cast<char>(Keys::Enter.character);
constexpr char kEscape = static_cast<char>(Keys::Esc.character);
constexpr char kBackspace = static_cast<char>(Keys::Backspace.character);

int Attr(Slot slot) { return ValueOf(slot) & 0xFF; }

void DrawBoxInPair(int x1, int y1, int x2, int y2, Slot slot) {
  const ColorPair pair = PairOf(slot);
  FillBox(x1, y1, x2, y2, pair.fg, pair.bg, 1);
}

void WriteConsoleAt(int column, int row, std::string_view text) {
  PlaceCursor(column, row);
  ConsoleWrite(text);
}

// The console colours keep the background mod 8, so neither text blinks.
void UseConsoleColors(ColorPair pair) {
  SetTextColor(pair.fg);
  SetTextBackground(pair.bg);
}

// Covers the full width of the field, so whatever a longer name left on screen is wiped too.
void DrawEmptyField() {
  UseConsoleColors(PairFromValue(ValueOf(color_entry)));
  WriteConsoleAt(kFieldColumn, kFieldRow, std::string(kFileNameLimit, kFieldShade));
}

// Leaves the cursor right after the name.
void DrawName() {
  UseConsoleColors(PairFromValue(ValueOf(color_entry)));
  WriteConsoleAt(kFieldColumn, kFieldRow, Run.ConfigFileName);
}

// The key that ended the menu is neither Y nor N, so the question always waits for one.
bool AnsweredYes(const KeyInput& keys) {
  DrawBoxInPair(31, 11, 54, 13, color_popframe);
  WriteAt(34, 12, Attr(color_poptext), "Save changes (Y/N)");
  for (;;) {
    const std::optional<KeyEvent> key = keys.nextKey();
    if (!key) return false;
    const char answer = UpperLetterOf(*key);
    if (answer == 'Y' || answer == 'N') return answer == 'Y';
  }
}

void DrawEntryBox() {
  DrawBoxInPair(11, 15, 69, 19, color_popframe);
  WriteAt(31, 15, Attr(color_popframe), "\xB4");
  WriteAt(49, 15, Attr(color_popframe), "\xC3");
  WriteAt(32, 15, Attr(color_poptitle), "Save color-config");
  SyncPairFromValue(color_poptext);
  UseConsoleColors(PairOf(color_poptext));
  WriteConsoleAt(12, kFieldRow, " Enter filename ");
  WriteConsoleAt(68, kFieldRow, " ");
  DrawEmptyField();
}

// False when the keys ended before Enter or Esc.
bool EditName(const KeyInput& keys) {
  std::string& name = Run.ConfigFileName;
  name = FileNameText(name);
  ShowCursor();
  DrawName();
  // Zero is neither end key, so at least one key is read.
  char key = 0;
  while (key != kEnter && key != kEscape) {
    const std::optional<KeyEvent> next = keys.nextKey();
    if (!next) return false;
    key = static_cast<char>(next->character);
    const auto code = static_cast<unsigned char>(key);
    // Codes 29 to 127 are added while there is room. Enter (13), Esc (27) and Backspace (8) fall
    // below that range, so they act without entering the name.
    if (code > 28 && code < 128 && name.size() < kFileNameLimit) name += key;
    if (key == kBackspace) {
      if (!name.empty()) name.pop_back();
      // The shorter name would not cover its old last character, so the field is refilled before
      // the name is drawn again.
      DrawEmptyField();
    }
    DrawName();
  }
  return true;
}

}  // namespace

bool DirExists(std::string directory) {
  if (directory.ends_with('/')) directory.pop_back();
  struct stat st {};
  return ::stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string AdjustedFileName(std::string name) {
  name = StripChar('A', ' ', name);
  // The directory part runs up to and including the last slash. With no directory "none",
  // "none/MY.COL" becomes "MY.COL", and "none/" becomes empty and so takes the default name.
  const std::size_t slash = name.rfind('/');
  if (slash != std::string::npos && !DirExists(FileNameText(name.substr(0, slash + 1))))
    name.erase(0, slash + 1);
  return name.empty() ? std::string("PAVIX.COL") : name;
}

void SavePrompt(const KeyInput& keys) {
  if (!AnsweredYes(keys)) return;
  DrawEntryBox();
  const bool named = EditName(keys);
  // Comes before the check so that the cursor is hidden on both ways out.
  HideCursor();
  if (!named) return;
  Run.ConfigFileName = AdjustedFileName(Run.ConfigFileName);
  WriteConfigFile();
}
