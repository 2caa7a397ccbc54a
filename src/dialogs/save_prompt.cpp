#include "dialogs/save_prompt.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "config/color_table.h"
#include "config/config_file_name.h"
#include "config/run_state.h"
#include "errors/error_report.h"
#include "files/file_ops.h"
#include "picker/picker.h"
#include "terminal/console.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"
#include "textscreen/text.h"

namespace {

constexpr int kFieldColumn = 28;
constexpr int kFieldRow = 17;
constexpr std::size_t kFileNameLimit = 40;  // the longest name the entry takes, unless offered
constexpr std::size_t kFieldWidth = kFileNameLimit;
constexpr char kFieldShade = '\xB1';
constexpr char kMoreOnTheLeft = '\x11';
constexpr char kEnter = static_cast<char>(Keys::Enter.character);
constexpr char kEscape = static_cast<char>(Keys::Esc.character);
constexpr char kBackspace = static_cast<char>(Keys::Backspace.character);
constexpr int kBoxLeft = 11, kBoxTop = 15, kBoxRight = 69, kBoxBottom = 19;
constexpr int kBoxTextWidth = kBoxRight - kBoxLeft - 3;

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

// A text that does not fit shows its end after a mark.
std::string Fit(std::string_view text, std::size_t width) {
  if (text.size() <= width) return std::string(text);
  return kMoreOnTheLeft + std::string(text.substr(text.size() - (width - 1)));
}

void DrawEmptyField() {
  UseConsoleColors(PairFromValue(ValueOf(color_entry)));
  WriteConsoleAt(kFieldColumn, kFieldRow, std::string(kFieldWidth, kFieldShade));
}

// Leaves the cursor right after the name, or after the part of it the field shows.
void DrawName(const std::string& name) {
  UseConsoleColors(PairFromValue(ValueOf(color_entry)));
  WriteConsoleAt(kFieldColumn, kFieldRow, Fit(name, kFieldWidth));
}

// The upper-cased character of the first key that answers a question: Y, N, or Esc where
// allowed; every other key is read past. Nothing when the keys end first.
std::optional<char> Answer(const KeyInput& keys, bool escapeAllowed) {
  for (;;) {
    const std::optional<KeyEvent> key = NextKey(keys);
    if (!key) return std::nullopt;
    const char c = key->character == kEscape ? kEscape : UpperLetterOf(*key);
    if (c == 'Y' || c == 'N' || (escapeAllowed && c == kEscape)) return c;
  }
}

// The key that ended the menu is neither Y nor N, so the question always waits for one. Esc
// puts the menu back as it was; after Y or N the question stays over it.
std::optional<char> AskSaveChanges(const KeyInput& keys) {
  ScreenBeneath menu;
  DrawBoxInPair(31, 11, 54, 13, color_popframe);
  WriteAt(34, 12, Attr(color_poptext), "Save changes (Y/N)");
  const std::optional<char> answer = Answer(keys, true);
  if (answer != kEscape) menu.LeaveAsDrawn();
  return answer;
}

// A box over the name entry with a few lines and a Y/N question on the last.
std::optional<bool> AnsweredYesInBox(const KeyInput& keys, const std::vector<std::string>& lines) {
  DrawBoxInPair(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, color_popframe);
  int row = kBoxTop + 1;
  for (const std::string& line : lines)
    WriteAt(kBoxLeft + 2, row++, Attr(color_poptext), Fit(line, kBoxTextWidth));
  const std::optional<char> answer = Answer(keys, false);
  if (!answer) return std::nullopt;
  return *answer == 'Y';
}

void DrawEntryBox() {
  DrawBoxInPair(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, color_popframe);
  WriteAt(31, 15, Attr(color_popframe), "\xB4");
  WriteAt(49, 15, Attr(color_popframe), "\xC3");
  WriteAt(32, 15, Attr(color_poptitle), "Save color-config");
  SyncPairFromValue(color_poptext);
  UseConsoleColors(PairOf(color_poptext));
  WriteConsoleAt(12, kFieldRow, " Enter filename ");
  WriteConsoleAt(68, kFieldRow, " ");
  DrawEmptyField();
}

// An offered name longer than the field can be typed back to its full length after an edit.
std::size_t LongestName() { return std::max(kFileNameLimit, Offered.name.size()); }

// Only printable ASCII goes into a name: control characters and DEL are never part of one.
bool TypesIntoName(unsigned char code) { return code >= ' ' && code < 127; }

// False when the keys ended before Enter or Esc.
bool EditName(const KeyInput& keys, std::string& name) {
  ShowCursor();
  DrawName(name);
  char key = 0;
  while (key != kEnter && key != kEscape) {
    const std::optional<KeyEvent> next = NextKey(keys);
    if (!next) break;
    key = static_cast<char>(next->character);
    if (TypesIntoName(next->character) && name.size() < LongestName()) name += key;
    if (key == kBackspace) {
      if (!name.empty()) name.pop_back();
      DrawEmptyField();
    }
    DrawName(name);
  }
  HideCursor();
  return key == kEnter || key == kEscape;
}

// The offered name left as it was writes the offered file; any other text follows the rules.
std::string PathToWrite(const std::string& text) {
  if (!Offered.path.empty() && text == Offered.name) {
    Run.configFileName = text;
    return Offered.path;
  }
  Run.configFileName = AdjustedFileName(text);
  return Run.configFileName;
}

std::string ReasonText(int error) {
  const int number = DosErrorNumber(error, true);
  return std::string(ReportMessage(number)) + " (error " + IntToText(number) + ")";
}

// Writes under names from the entry until a write succeeds; the text edited stays as typed.
// The full path of the file written, or nothing when the keys ended first.
std::optional<std::string> EnterNameAndWrite(const KeyInput& keys) {
  std::string text = Run.configFileName;
  for (;;) {
    DrawEntryBox();
    if (!EditName(keys, text)) return std::nullopt;
    const std::string path = PathToWrite(text);
    ReplaceOutcome outcome = WriteConfigFileUnlessChanged(path);
    if (outcome.declined) {
      const std::optional<bool> overwrite =
          AnsweredYesInBox(keys, {path, "changed since it was read.", "Overwrite (Y/N)"});
      if (!overwrite) return std::nullopt;
      if (!*overwrite) continue;
      outcome = WriteConfigFile(path);
    }
    if (outcome.error == 0) return FullPath(outcome.target);
    const std::optional<bool> retry =
        AnsweredYesInBox(keys, {path, ReasonText(outcome.error), "Try another name (Y/N)"});
    if (!retry) return std::nullopt;
    if (!*retry) EndWithWriteFailure(path, outcome.error);
  }
}

}  // namespace

void OfferForSave(std::string name, std::string path) {
  Run.configFileName = name;
  Offered = SaveOffer{std::move(name), std::move(path)};
}

bool DirExists(std::string directory) {
  if (!directory.empty() && LastSeparator(directory) == directory.size() - 1) directory.pop_back();
  struct stat st {};
  return ::stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string AdjustedFileName(std::string name) {
  name = StripChar('A', ' ', name);
  const std::size_t slash = LastSeparator(name);
  // The root directory always exists, though its text is empty once the final separator goes.
  const bool inRoot = slash == 0;
  if (slash != std::string::npos && !inRoot && !DirExists(name.substr(0, slash + 1)))
    name.erase(0, slash + 1);
  return name.empty() ? std::string(kDefaultConfigFileName) : name;
}

SaveOutcome SavePrompt(const KeyInput& keys) {
  const std::optional<char> answer = AskSaveChanges(keys);
  if (answer == kEscape) return {SaveEnd::Cancelled, ""};
  if (answer != 'Y') return {SaveEnd::NotSaved, ""};
  const std::optional<std::string> written = EnterNameAndWrite(keys);
  if (!written) return {SaveEnd::NotSaved, ""};
  return {SaveEnd::Saved, *written};
}
