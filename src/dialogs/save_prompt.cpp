#include "dialogs/save_prompt.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "config/color_table.h"
#include "config/config_file_name.h"
#include "config/run_state.h"
#include "dialogs/name_line.h"
#include "errors/error_report.h"
#include "files/file_identity.h"
#include "files/file_ops.h"
#include "picker/picker.h"
#include "terminal/console.h"
#include "textscreen/cp437.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"
#include "textscreen/screen_layers.h"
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
constexpr int kBoxLeft = 11, kBoxTop = 15, kBoxRight = 69, kBoxBottom = 19;
constexpr int kBoxTextWidth = kBoxRight - kBoxLeft - 3;

// What the prompt shows, from which it is drawn again at any height: the question, then the
// name entry over it, and a question box over that.
struct PromptView {
  bool entryOpen = false;
  NameLine name;                   // the name as typed so far, and the cursor in it
  std::vector<std::string> lines;  // the question box over the entry; none when empty
};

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

// The field as the line shows in it, the cursor where the next character goes.
void DrawNameLine(const NameLine& line) {
  const NameFieldView view = ViewOfNameLine(line, kFieldWidth);
  DrawEmptyField();
  WriteConsoleAt(kFieldColumn, kFieldRow, view.cells);
  PlaceCursor(kFieldColumn + static_cast<int>(view.cursor), kFieldRow);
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

void DrawQuestion() {
  DrawBoxInPair(31, 11, 54, 13, color_popframe);
  WriteAt(34, 12, Attr(color_poptext), "Save changes (Y/N)");
}

// The key that ended the menu is neither Y nor N, so the question always waits for one.
std::optional<char> AskSaveChanges(const KeyInput& keys) {
  DrawQuestion();
  return Answer(keys, true);
}

void DrawLinesBox(const std::vector<std::string>& lines) {
  DrawBoxInPair(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, color_popframe);
  int row = kBoxTop + 1;
  for (const std::string& line : lines)
    WriteAt(kBoxLeft + 2, row++, Attr(color_poptext), Fit(Utf8ToCp437(line), kBoxTextWidth));
}

// A box over the name entry with a few lines and a Y/N question on the last.
std::optional<bool> AnsweredYesInBox(const KeyInput& keys, PromptView& view,
                                     std::vector<std::string> lines) {
  view.lines = std::move(lines);
  DrawLinesBox(view.lines);
  const std::optional<char> answer = Answer(keys, false);
  view.lines.clear();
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
std::size_t LongestName() { return std::max(kFileNameLimit, CharacterCount(Offered.name)); }

void DrawPrompt(const PromptView& view) {
  DrawQuestion();
  if (!view.entryOpen) return;
  DrawEntryBox();
  ShowCursor();
  DrawNameLine(view.name);
  if (view.lines.empty()) return;
  HideCursor();
  DrawLinesBox(view.lines);
}

// False when the keys ended before Enter or Esc.
bool EditName(const KeyInput& keys, NameLine& line) {
  line = NameLineAtEnd(line.text);
  ShowCursor();
  DrawNameLine(line);
  std::optional<KeyEvent> key;
  for (;;) {
    key = NextKey(keys);
    if (!key || key->character == kEnter || key->character == kEscape) break;
    line = EditNameLine(line, *key, LongestName());
    DrawNameLine(line);
  }
  HideCursor();
  return key.has_value();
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
std::optional<std::string> EnterNameAndWrite(const KeyInput& keys, PromptView& view) {
  const std::string& text = view.name.text;
  view.name = NameLineAtEnd(Run.configFileName);
  view.entryOpen = true;
  for (;;) {
    DrawEntryBox();
    if (!EditName(keys, view.name)) return std::nullopt;
    const std::string path = PathToWrite(text);
    ReplaceOutcome outcome = WriteConfigFileUnlessChanged(path);
    if (outcome.declined) {
      const std::optional<bool> overwrite =
          AnsweredYesInBox(keys, view, {path, "changed since it was read.", "Overwrite (Y/N)"});
      if (!overwrite) return std::nullopt;
      if (!*overwrite) continue;
      outcome = WriteConfigFile(path);
    }
    if (outcome.error == 0) return FullPath(outcome.target);
    const std::optional<bool> retry =
        AnsweredYesInBox(keys, view, {path, ReasonText(outcome.error), "Try another name (Y/N)"});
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
  FileIdentity identity;
  FileKind kind = FileKind::Other;
  return IdentityAt(directory, identity, kind) && kind == FileKind::Directory;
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

// Esc at the question puts the menu back as it was; after Y or N the prompt stays over it.
SaveOutcome SavePrompt(const KeyInput& keys) {
  PromptView view;
  ScreenLayer layer([&view] { DrawPrompt(view); });
  const std::optional<char> answer = AskSaveChanges(keys);
  if (answer == kEscape) return {SaveEnd::Cancelled, ""};
  layer.LeaveAsDrawn();
  if (answer != 'Y') return {SaveEnd::NotSaved, ""};
  const std::optional<std::string> written = EnterNameAndWrite(keys, view);
  if (!written) return {SaveEnd::NotSaved, ""};
  return {SaveEnd::Saved, *written};
}
