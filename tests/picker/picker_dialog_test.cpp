#include "picker/picker_dialog.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "picker/entry_text.h"
#include "picker_fixture.h"
#include "textscreen/keys.h"

namespace {

constexpr int kDown = CodeOf(Keys::Down), kUp = CodeOf(Keys::Up), kRight = CodeOf(Keys::Right),
              kLeft = CodeOf(Keys::Left), kHome = CodeOf(Keys::Home), kEnd = CodeOf(Keys::End),
              kCtrlHome = CodeOf(Keys::CtrlHome), kCtrlEnd = CodeOf(Keys::CtrlEnd),
              kPgUp = CodeOf(Keys::PgUp), kPgDn = CodeOf(Keys::PgDn), kSpace = CodeOf(Keys::Space),
              kEsc = CodeOf(Keys::Esc), kEnter = CodeOf(Keys::Enter);

// A dialog open on n files named F1.COL, F2.COL, ... without reading any directory.
PickerDialog OpenOn(const PickerSettings& settings, EntryIndex n, bool detailed) {
  PickerDialog d;
  d.settings = settings;
  d.dirSpec = "/w/";
  d.fileMask = "*.COL";
  SetLayout(d, detailed);
  ComputeGeometry(d);
  d.putBackBeneath = [beneath = Screen.cells] { Screen.cells = beneath; };
  for (EntryIndex i = 1; i <= n; ++i)
    d.list.entries.push_back({"F" + std::to_string(i) + ".COL", 1, 0, 0x20});
  DrawDialog(d);
  DrawPathLine(d);
  RedrawList(d);
  return d;
}

// Besides keys, the codes may be mouse steps: 0x80 up, 0x81 down, 0x82 left, 0x83 right, 0x84 the
// right button and 0x85 the left one. A step right stops at the end of a row, where the Right key
// wraps to the next.
void Press(PickerDialog& d, std::initializer_list<int> codes) {
  for (int code : codes) HandlePickerKey(d, code);
}

// Where entry i would stand and whether it is drawn there as the bar.
bool BarAt(const PickerDialog& d, EntryIndex i) {
  // Entries run along the rows, 14 columns apart. With five columns, left 4, top 3 and first 6,
  // entry 58 has offset 52: 52 / 5 = 10 gives row 14 and 52 % 5 = 2 gives column 33. With one
  // column the offset alone is the row.
  const auto offset = static_cast<int>(i - d.first);
  const int row = d.top + 1 + offset / static_cast<int>(d.columns);
  const int column = d.left + 1 + 14 * (offset % static_cast<int>(d.columns));
  return CellAt(column, row).attr == kBarAttr && CellAt(column + 12, row).attr == kBarAttr;
}

// A whole bar is 53 cells in the detailed box and 14 in five columns. A higher count means an old
// bar was left behind, which BarAt cannot tell.
int BarCells(const PickerDialog& d) {
  int count = 0;
  for (int row = d.top + 1; row < d.bottom; ++row)
    for (int column = d.left + 1; column < d.right; ++column)
      count += CellAt(column, row).attr == kBarAttr;
  return count;
}

// Keys pressed on a newly opened list of n files, and the window expected after them, counted from
// 1. An initializer_list does not own its codes: they last here because the table itself is
// initialised in place at namespace scope. Copying such cases into a container would leave the
// codes dangling.
struct WindowCase {
  std::string_view what;
  EntryIndex n;
  bool detailed;
  std::initializer_list<int> codes;
  EntryIndex first, last, current;
};

// The screen of 25 rows shows 11 rows of entries: a page is 11 entries detailed and 55 in five
// columns. The last page starts as late as still fills the rows: 200 files in five columns make 40
// rows, so it starts with row 30, at 29 * 5 + 1 = 146. A page down moves the bar by a page even
// where the window moves less: from 111 the bar goes to 166, the window only to 146. The switch
// shows the page holding the bar's entry: 67 lies in 56 to 110.
const WindowCase kWindowCases[] = {
    {"down inside the page moves the bar", 23, true, {kDown, kDown}, 1, 11, 3},
    {"down on the last row scrolls one row",
     23,
     true,
     {kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown},
     2,
     12,
     12},
    {"down past the end does nothing", 23, true, {kCtrlEnd, kDown}, 13, 23, 23},
    {"up above the page scrolls one row", 23, true, {kPgDn, kUp}, 11, 21, 11},
    {"up on the first entry does nothing", 23, true, {kUp, kLeft}, 1, 11, 1},
    {"left above the page scrolls", 23, true, {kPgDn, kLeft}, 11, 21, 11},
    {"right on the last visible entry scrolls", 23, true, {kPgDn, kPgDn, kRight}, 13, 23, 23},
    {"end in one column goes to the last entry", 23, true, {kEnd}, 13, 23, 23},
    {"end on a short list moves the bar", 5, true, {kEnd}, 1, 5, 5},
    {"home in one column goes to the first entry", 23, true, {kEnd, kHome}, 1, 11, 1},
    {"home on the first page moves the bar", 23, true, {kDown, kDown, kHome}, 1, 11, 1},
    {"page down", 23, true, {kPgDn}, 12, 22, 12},
    {"page down reaching past the end shows the last page", 23, true, {kPgDn, kPgDn}, 13, 23, 23},
    {"page down at the end of the list does nothing", 23, true, {kCtrlEnd, kPgDn}, 13, 23, 23},
    {"page up", 23, true, {kPgDn, kDown, kPgUp}, 1, 11, 2},
    {"page up on the first page", 23, true, {kDown, kDown, kDown, kPgUp}, 1, 11, 1},
    {"ctrl+home", 23, true, {kCtrlEnd, kCtrlHome}, 1, 11, 1},
    {"23 in five columns fit one page", 23, false, {kCtrlEnd}, 1, 23, 23},
    {"60 in five columns: the last page fills every row", 60, false, {kCtrlEnd}, 6, 60, 60},
    {"down in five columns moves by a row", 23, false, {kDown, kDown}, 1, 23, 11},
    {"down past the rows scrolls by a row",
     60,
     false,
     {kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown},
     6,
     60,
     56},
    {"down when K + C passes N does nothing",
     23,
     false,
     {kDown, kDown, kDown, kDown, kDown},
     1,
     23,
     21},
    {"up scrolls back by a row",
     60,
     false,
     {kCtrlEnd, kUp, kUp, kUp, kUp, kUp, kUp, kUp, kUp, kUp, kUp, kUp},
     1,
     55,
     5},
    {"page down at the end moves the bar", 23, false, {kPgDn}, 1, 23, 23},
    {"page down in five columns", 200, false, {kPgDn, kPgDn}, 111, 165, 111},
    {"page down reaching past the end in five columns",
     200,
     false,
     {kPgDn, kPgDn, kPgDn},
     146,
     200,
     166},
    {"page down on the last page", 200, false, {kPgDn, kPgDn, kPgDn, kPgDn}, 146, 200, 200},
    {"end goes to the end of the row", 23, false, {kRight, kEnd}, 1, 23, 5},
    {"end stops at the last entry", 23, false, {kCtrlEnd, kLeft, kEnd}, 1, 23, 23},
    {"end in the last column does nothing", 23, false, {kEnd, kEnd}, 1, 23, 5},
    {"home goes to the start of the row", 23, false, {kDown, kRight, kRight, kHome}, 1, 23, 6},
    {"right wraps to the next row", 23, false, {kEnd, kRight}, 1, 23, 6},
    {"mouse right and down", 23, false, {0x83, 0x81}, 1, 23, 7},
    {"mouse left and up", 23, false, {0x83, 0x81, 0x82, 0x80}, 1, 23, 1},
    {"mouse right stops at the last column", 23, false, {kEnd, 0x83}, 1, 23, 5},
    {"mouse right stops at the last visible entry", 23, false, {kCtrlEnd, 0x83}, 1, 23, 23},
    {"mouse left stops at the first column", 23, false, {kDown, 0x82}, 1, 23, 6},
    {"mouse sideways does nothing in one column", 23, true, {0x83, 0x83, kDown, 0x82}, 1, 11, 2},
    {"mouse down scrolls like down",
     23,
     true,
     {0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x80},
     2,
     12,
     11},
    {"a letter or another key does nothing", 23, true, {'x', 'Q', 0xD2, kDown}, 1, 11, 2},
    {"the switch keeps the bar's entry, the last page",
     200,
     true,
     {kCtrlEnd, kSpace},
     146,
     200,
     200},
    {"the switch back", 200, true, {kCtrlEnd, kSpace, kSpace}, 190, 200, 200},
    {"the switch finds the bar's page",
     200,
     true,
     {kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kSpace},
     56,
     110,
     67},
    {"the switch on a short list", 23, true, {kDown, kSpace}, 1, 23, 2},
};

TEST(PickerWindow, KeysMoveTheBarAndTheWindow) {
  for (const WindowCase& c : kWindowCases) {
    // The screen is shared, so without this a bar left by the previous case would be counted in
    // BarCells.
    const PickerSettings settings = ResetPickerWorld(25);
    PickerDialog d = OpenOn(settings, c.n, c.detailed);
    Press(d, c.codes);
    EXPECT_EQ(d.first, c.first) << c.what;
    EXPECT_EQ(d.last, c.last) << c.what;
    EXPECT_EQ(d.current, c.current) << c.what;
    // The window starts at the beginning of a row, for instance at 6 or 146 in five columns;
    // otherwise entries would change columns when it scrolls.
    EXPECT_EQ((d.first - 1) % d.columns, 0) << c.what;
    EXPECT_TRUE(BarAt(d, d.current)) << c.what;
    EXPECT_EQ(BarCells(d), d.detailed ? 53 : 14) << c.what;  // one bar, the old one undrawn
    EXPECT_FALSE(d.finished) << c.what;
  }
}

TEST(PickerWindow, LastPageInFiveColumnsBlanksTheBottomRow) {
  const PickerSettings settings = ResetPickerWorld(25);
  // 57 files take 12 rows of five, one more than fit. The last page therefore drops the first row
  // only and ends with a short one, drawn where 51 to 55 stood before.
  PickerDialog d = OpenOn(settings, 57, false);
  Press(d, {kCtrlEnd});  // the last page holds 6 to 57: its bottom row only 56 and 57
  EXPECT_EQ(d.first, 6);
  EXPECT_EQ(RowText(d.bottom - 1, 5, 18), " F56.COL      ");
  EXPECT_EQ(RowText(d.bottom - 1, 33, 74), std::string(42, ' '));  // 53 to 55 were there
}

struct GeometryCase {
  int screenRows;
  bool detailed;
  int left, top, right, bottom;
};

// The box has one frame row above and one below its entries: 25 - 14 = 11 rows from top 3 end at 3
// + 11 + 1 = 15, and 36 rows on the taller screen at 40. Its width follows the layout alone, 55
// columns detailed and 72 with five columns.
TEST(PickerWindow, GeometryOfTheLoadCommand) {
  const GeometryCase cases[] = {
      {25, true, 13, 3, 67, 15},
      {25, false, 4, 3, 75, 15},
      {50, true, 13, 3, 67, 40},
      {50, false, 4, 3, 75, 40},
  };
  for (const GeometryCase& c : cases) {
    const PickerSettings settings = ResetPickerWorld(c.screenRows);
    const PickerDialog d = OpenOn(settings, 3, c.detailed);
    EXPECT_EQ(d.left, c.left);
    EXPECT_EQ(d.top, c.top);
    EXPECT_EQ(d.right, c.right);
    EXPECT_EQ(d.bottom, c.bottom);
    EXPECT_EQ(d.rows, c.screenRows - 14);
    EXPECT_EQ(CellAt(c.left, c.top).ch, 0xDA);
    EXPECT_EQ(CellAt(c.right, c.bottom).ch, 0xD9);
    EXPECT_EQ(CellAt(c.left, c.top).attr, kFrameAttr);
  }
}

// Computes the box without drawing it, always in the detailed layout, 55 columns wide. A top of 10
// in the settings is row 11 on the screen. A left of 30 would end at column 84, so the box moves
// to 26 and ends at 80. A top of 20 with 10 rows would end at row 32, so it moves up to 14 and
// ends at 25. A left of 0 or 81 gives column 13.
TEST(PickerWindow, GeometryOfOtherSettings) {
  struct Case {
    int left, top, rows, columns;
    int expectLeft, expectTop, expectRight, expectBottom;
  };
  const Case cases[] = {
      {0, 0, 0, 5, 13, 1, 67, 25},  // 40 rows do not fit 25: as many as fit, box at the bottom
      {1, 10, 5, 5, 1, 11, 55, 17},
      {30, 10, 5, 5, 26, 11, 80, 17},   // a left column too far right keeps the box on screen
      {81, 20, 10, 5, 13, 14, 67, 25},  // a box reaching past the bottom moves up
      {0, 24, 3, 5, 13, 5, 67, 9},      // a top beyond the screen's rows less 2 means row 5
  };
  for (const Case& c : cases) {
    const PickerSettings settings = ResetPickerWorld(25);
    PickerDialog d;
    d.settings = settings;
    d.settings.pickerLeft = c.left;
    d.settings.pickerTop = c.top;
    d.settings.pickerRows = c.rows;
    d.settings.pickerColumns = c.columns;
    SetLayout(d, true);
    ComputeGeometry(d);
    EXPECT_EQ(d.left, c.expectLeft) << c.left << "," << c.top;
    EXPECT_EQ(d.top, c.expectTop) << c.left << "," << c.top;
    EXPECT_EQ(d.right, c.expectRight) << c.left << "," << c.top;
    EXPECT_EQ(d.bottom, c.expectBottom) << c.left << "," << c.top;
  }
}

TEST(PickerWindow, DrawsTheDetailedList) {
  const PickerSettings settings = ResetPickerWorld(25);
  PickerDialog d = OpenOn(settings, 2, true);
  // Added after OpenOn has drawn the list, so the list must be redrawn. The bar stays at position
  // 1, which is now "..".
  d.list.entries.insert(d.list.entries.begin(), PickEntry{"..", 0, 0, 0x10});
  RedrawList(d);
  EXPECT_EQ(RowText(3, 13, 67), "\xDA\xC4/w/*.COL" + std::string(44, '\xC4') + "\xBF");
  EXPECT_EQ(RowText(4, 14, 16), " ..");
  EXPECT_EQ(CellAt(14, 4).attr, kBarAttr);
  EXPECT_EQ(RowText(5, 14, 27), " F1.COL       ");
  EXPECT_EQ(CellAt(15, 5).attr, kFileAttr);
  EXPECT_EQ(CellAt(66, 5).attr, kFileAttr);  // a blank after the 51 characters
  EXPECT_EQ(CellAt(67, 5).ch, 0xB3);
  // Moving the bar away must give the first row its own colour again, that of a directory and not
  // of a file.
  Press(d, {kDown});
  EXPECT_EQ(CellAt(15, 4).attr, kDirAttr);
  EXPECT_EQ(CellAt(15, 5).attr, kBarAttr);
}

// The same dialog refuses the code first and takes it once the setting changes, so the setting has
// to be read at each key and not only on opening.
TEST(PickerWindow, EscapeAndRightButtonCancelOnlyWhenAllowed) {
  for (const int code : {kEsc, 0x84}) {
    PickerSettings settings = ResetPickerWorld(25);
    settings.pickerEscapeAllowed = false;
    PickerDialog d = OpenOn(settings, 3, true);
    Press(d, {code});
    EXPECT_FALSE(d.finished);
    d.settings.pickerEscapeAllowed = true;
    Press(d, {code});
    EXPECT_TRUE(d.finished);
    EXPECT_EQ(d.status, PickStatusCode::Cancelled);
    EXPECT_EQ(d.result, "");
  }
}

TEST(PickerWindow, SpaceSwitchesOnlyWhenAllowed) {
  PickerSettings settings = ResetPickerWorld(25);
  settings.pickerToggleAllowed = false;
  PickerDialog d = OpenOn(settings, 3, true);
  Press(d, {kSpace});
  EXPECT_TRUE(d.detailed);
  d.settings.pickerToggleAllowed = true;
  Press(d, {kSpace});
  EXPECT_FALSE(d.detailed);
  EXPECT_EQ(d.left, 4);
  EXPECT_EQ(CellAt(67, 3).ch, 0xC4);  // the old corner is gone: the new frame runs through it
}

TEST(PickerWindow, EnterAndLeftButtonChooseTheFile) {
  for (const int code : {kEnter, 0x85}) {
    const PickerSettings settings = ResetPickerWorld(25);
    PickerDialog d = OpenOn(settings, 30, false);
    // Down in five columns goes from entry 1 to 6 and Right to 7. The result is the directory put
    // before that entry's name.
    Press(d, {kDown, kRight, code});
    EXPECT_TRUE(d.finished);
    EXPECT_EQ(d.status, PickStatusCode::Chosen);
    EXPECT_EQ(d.result, "/w/F7.COL");
  }
}

}  // namespace

namespace {

// Builds events in screen cells counted from 1, column before row as in CellAt. A motion may carry
// a held button, and the wheel arrives as a press.
MouseEvent Moved(int column, int row, MouseButton held = MouseButton::None) {
  return {held, MouseKind::Motion, column, row};
}
MouseEvent Pressed(MouseButton button, int column, int row) {
  return {button, MouseKind::Press, column, row};
}
MouseEvent Released(MouseButton button, int column, int row) {
  return {button, MouseKind::Release, column, row};
}
constexpr MouseButton kLeftButton = MouseButton::Left, kRightButton = MouseButton::Right;

// The events are in a vector, which owns them, because the table is a vector too and copies its
// cases. An empty result also stands for a dialog that must not have finished.
struct MouseCase {
  const char* what;
  EntryIndex n;
  bool detailed;
  std::vector<MouseEvent> events;
  EntryIndex first, current;
  std::string result;  // the file chosen, or "" while the dialog stays open
};

// The load command's box on 25 rows: detailed, entry i (from the first shown) in row 3 + i,
// columns 14 to 66; five columns, in row 4 + (i - 1) / 5 from column 5 + 14 * ((i - 1) % 5).
const std::vector<MouseCase> kMouseCases = {
    {"motion over an entry puts the bar on it", 30, true, {Moved(40, 6)}, 1, 3, ""},
    {"motion at either end of the entry's row", 30, true, {Moved(14, 8), Moved(66, 9)}, 1, 6, ""},
    {"motion over the frame or outside the box",
     30,
     true,
     {Moved(40, 5), Moved(13, 7), Moved(67, 7), Moved(40, 3), Moved(40, 15), Moved(1, 1)},
     1,
     2,
     ""},
    {"motion in five columns", 30, false, {Moved(5 + 14 * 2, 5), Moved(18, 5)}, 1, 6, ""},
    {"motion past the last entry of a short row",
     7,
     false,
     {Moved(19, 5), Moved(33, 5), Moved(50, 5)},
     1,
     7,
     ""},
    {"motion with the left button held", 30, true, {Moved(20, 10, kLeftButton)}, 1, 7, ""},
    {"a left press chooses the entry under it",
     30,
     true,
     {Pressed(kLeftButton, 30, 6)},
     1,
     3,
     "/w/F3.COL"},
    {"a left press in five columns",
     30,
     false,
     {Pressed(kLeftButton, 5 + 14 * 1 + 6, 5)},
     1,
     7,
     "/w/F7.COL"},
    {"a left press on no entry does nothing",
     30,
     true,
     {Moved(30, 6), Pressed(kLeftButton, 13, 6), Pressed(kLeftButton, 30, 20)},
     1,
     3,
     ""},
    {"releases and the middle button do nothing",
     30,
     true,
     {Released(kLeftButton, 30, 6), Pressed(MouseButton::Middle, 30, 7),
      Released(MouseButton::None, 30, 8)},
     1,
     1,
     ""},
    {"the wheel moves the bar by one entry",
     30,
     false,
     {Pressed(MouseButton::WheelDown, 1, 1), Pressed(MouseButton::WheelDown, 1, 1),
      Pressed(MouseButton::WheelUp, 1, 1)},
     1,
     2,
     ""},
    {"the wheel scrolls past the page's end",
     30,
     true,
     {Moved(30, 14), Pressed(MouseButton::WheelDown, 30, 14),
      Pressed(MouseButton::WheelDown, 30, 14)},
     3,
     13,
     ""},
    {"the wheel stops at either end",
     3,
     true,
     {Pressed(MouseButton::WheelUp, 1, 1), Moved(30, 6), Pressed(MouseButton::WheelDown, 1, 1)},
     1,
     3,
     ""},
};

// Each case must turn a cell into an entry. A press at column 25, row 5 in five columns is in the
// second column, (25 - 5) / 14 = 1, of the second row, so it means entry 5 + 1 + 1 = 7. Column 33
// of that row would be entry 8 and is ignored in a list of 7. The wheel works wherever the pointer
// is, even outside the box.
TEST(PickerMouse, PointsAtEntriesAndChoosesThem) {
  for (const MouseCase& c : kMouseCases) {
    SCOPED_TRACE(c.what);
    const PickerSettings settings = ResetPickerWorld(25);
    PickerDialog d = OpenOn(settings, c.n, c.detailed);
    for (const MouseEvent& event : c.events) HandlePickerMouse(d, event);
    EXPECT_EQ(d.first, c.first);
    EXPECT_EQ(d.current, c.current);
    EXPECT_EQ(d.result, c.result);
    EXPECT_EQ(d.finished, !c.result.empty());
    // A choice closes the dialog, so the bar matters only while it stays open.
    if (!d.finished) {
      EXPECT_TRUE(BarAt(d, d.current));
      EXPECT_EQ(BarCells(d), d.detailed ? 53 : 14);  // one bar, the old one undrawn
    }
  }
}

TEST(PickerMouse, AScrolledWindowPointsAtWhatItShows) {
  const PickerSettings settings = ResetPickerWorld(25);
  PickerDialog d = OpenOn(settings, 30, true);
  // Row 4 now shows entry 12 instead of 1, so the press on row 6 must mean 12 + 2 = 14.
  Press(d, {kPgDn});
  ASSERT_EQ(d.first, 12);
  HandlePickerMouse(d, Moved(30, 4));
  EXPECT_EQ(d.current, 12);
  HandlePickerMouse(d, Pressed(kLeftButton, 30, 6));
  EXPECT_EQ(d.result, "/w/F14.COL");
}

TEST(PickerMouse, RightButtonCancelsOnlyWhenAllowed) {
  PickerSettings settings = ResetPickerWorld(25);
  settings.pickerEscapeAllowed = false;
  PickerDialog d = OpenOn(settings, 3, true);
  HandlePickerMouse(d, Pressed(kRightButton, 30, 5));
  EXPECT_FALSE(d.finished);
  d.settings.pickerEscapeAllowed = true;
  HandlePickerMouse(d, Pressed(kRightButton, 1, 1));  // anywhere on the screen
  EXPECT_TRUE(d.finished);
  EXPECT_EQ(d.status, PickStatusCode::Cancelled);
  EXPECT_EQ(d.result, "");
}

// Keys keep their codes beside the mouse: both reach the dialog through one input.
TEST(PickerMouse, InputsOfKeysAndMouseMeetInOneDialog) {
  const PickerSettings settings = ResetPickerWorld(25);
  PickerDialog d = OpenOn(settings, 30, true);
  // The motion to row 8 puts the bar on entry 5, and the key moves on from there to 6.
  HandlePickerInput(d, InputEvent{0, true, Moved(30, 8)});
  HandlePickerInput(d, InputEvent{kDown, false, {}});
  EXPECT_EQ(d.current, 6);
  // This event carries both a code and a place. Following the code alone would choose F6.COL,
  // where the bar is.
  HandlePickerInput(d, InputEvent{0x85, true, Pressed(kLeftButton, 30, 4)});
  EXPECT_EQ(d.result, "/w/F1.COL");  // where the press was, not the bar's entry
}

}  // namespace

// At another height the dialog is drawn again from its state: the bar stays on its entry, on the
// same page where the entry still fits on it, else on the page that holds it, and no page
// reaches past the last.
TEST(PickerWindow, AtANewHeightTheBarKeepsItsEntryAndItsPageWhereItFits) {
  struct Case {
    std::string_view what;
    EntryIndex n;
    bool detailed;
    int fromRows;
    std::initializer_list<int> keys;
    int toRows;
    EntryIndex first, current;
  };
  const int kDowns20[] = {kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown,
                          kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown};
  const Case cases[] = {
      {"page 3 kept", 100, true, 40, {kPgDn, kPgDn}, 25, 53, 53},
      {"page 3 kept, larger", 100, true, 25, {kPgDn, kPgDn}, 50, 23, 23},
      {"the last page, larger: no page past it", 100, true, 25, {kCtrlEnd}, 50, 65, 100},
      {"the names layout: the page that holds the bar", 200, false, 40, {kPgDn}, 25, 111, 131},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PickerSettings settings = ResetPickerWorld(c.fromRows);
    settings.pickerRowsAt = [](int screenRows) { return screenRows - 14; };
    PickerDialog d = OpenOn(settings, c.n, c.detailed);
    Press(d, c.keys);
    ResetScreen(c.toRows);
    RedrawDialog(d);
    EXPECT_EQ(d.rows, c.toRows - 14);
    EXPECT_EQ(d.bottom, c.toRows - 14 + 4);
    EXPECT_EQ(d.first, c.first);
    EXPECT_EQ(d.current, c.current);
    EXPECT_TRUE(BarAt(d, d.current));
    EXPECT_EQ(BarCells(d), c.detailed ? 53 : 14);
  }
  // The bar low on page 3 does not fit the smaller page that starts there.
  PickerSettings settings = ResetPickerWorld(40);
  settings.pickerRowsAt = [](int screenRows) { return screenRows - 14; };
  PickerDialog d = OpenOn(settings, 100, true);
  Press(d, {kPgDn, kPgDn});
  for (const int code : kDowns20) HandlePickerKey(d, code);
  ASSERT_EQ(d.current, 73);
  ResetScreen(25);
  RedrawDialog(d);
  EXPECT_EQ(d.first, 67);
  EXPECT_EQ(d.current, 73);
  EXPECT_TRUE(BarAt(d, 73));
}

// An empty list waits for one key with its message; at another height the box and the message
// are drawn again at their new places.
TEST(PickerWindow, AnEmptyListIsDrawnAgainWithItsMessageAtANewHeight) {
  PickerSettings settings = ResetPickerWorld(25);
  settings.pickerRowsAt = [](int screenRows) { return screenRows - 14; };
  PickerDialog d;
  d.settings = settings;
  d.dirSpec = "/w/";
  d.fileMask = "*.COL";
  SetLayout(d, true);
  ResetScreen(40);
  RedrawDialog(d);
  EXPECT_EQ(d.bottom, 30);
  EXPECT_EQ(CellAt(d.left, d.bottom).ch, 0xC0);
  EXPECT_EQ(RowText(d.top + 1, d.left + 1, d.left + 32), "No files found.... press any key");
}
