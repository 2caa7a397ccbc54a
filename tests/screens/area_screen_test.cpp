/*
 * Drives the area colour screen with scripted keys and compares the cells it drew with a mock-up
 * built here, or reads them back by row and column. Height and colours, where a test sets them,
 * are set before the screen opens, because the expected picture takes its attributes from the same
 * colour table that the keys change. OpenAndWait then lets the script run out and brings back the
 * picture shown while the screen waited for a further key. The sample table behind the list has a
 * test of its own, since the expected pictures copy their rows from it.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "expected_canvas.h"
#include "screen_fixture.h"
#include "screens/area_screen.h"
#include "screens/screens.h"
#include "textscreen/text.h"

namespace {

// A value is 16 times the background plus the foreground. All seven are below 128, so no slot
// blinks at first and the B key adds 128, as from 4 to 132.
constexpr int kBar = 0x70, kFrame = 0x04, kText = 0x07, kHigh = 0x1F, kSpecial = 0x0C,
              kAccent = 0x0E, kHighAccent = 0x7E;  // apart from each other

void UseDistinctColors() {
  const std::pair<Slot, int> colors[] = {
      {color_asbar, kBar},
      {color_asframe, kFrame},
      {color_astext, kText},
      {color_ashigh, kHigh},
      {color_asspecial, kSpecial},
      {color_asaccent, kAccent},
      {color_ashighaccent, kHighAccent},
  };
  for (const auto& [slot, value] : colors) {
    ValueOf(slot) = static_cast<ColorValue>(value);
    // The pair is a second form of the same colour. Without this step a key that works on the
    // pair, as for the frame, would start from the old colours.
    SyncPairFromValue(slot);
  }
}

struct Given {
  std::string description;
  std::string tag;
  int last;
};
// The first 13 table rows in table order, without their padding. The row test counts up to 13 by a
// literal, so the two must change together.
const Given kGivenRows[] = {
    {"[LOKAAL] Netmail", "Netmail", 4},
    {"[LOKAAL] Nog te lezen netmail", "NotRead", 0},
    {"[LOKAAL] Ontvangen Netmail", "Rcvdmail", 407},
    {"[LOKAAL] Verdacht", "SUSPECT", 0},
    {"[LOKAAL] Verzonden Netmail", "Sentmail", 128},
    {"[ZZZ] Freq messages", "Freqmail", 0},
    {"[ZZZ] Netmail Bounced", "Bounced", 1},
    {"[ZZZ] Netmail Moved", "Moved", 0},
    {"Bad_Messages", "Bad_Messages", 80},
    {"Personal_Mail", "Personal_Mail", 814},
    {"Recovery", "Recovery", 0},
    {"[LOKAAL] MESSAGES TO/FROM SYSOP", "messages.to/from.sys", 312},
    {"[LOKAAL] MESSAGES TO/FROM SYSOP (JAM)", "messages.to.from.sys", 54},
};

// Columns count from 1 and both ends are included: 77 to 78 reads two characters from index 76.
std::string Columns(std::string_view row, int first, int last) {
  return std::string(
      row.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1)));
}
std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}
bool AllDigits(const std::string& text) {
  // A blank column trims down to empty text, which must not pass as a number.
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The 78 columns are a blank, the description in 2 to 41, a blank, the tag in 43 to 62, two
// right-aligned numbers in 63 to 69 and 70 to 76, and two blanks.
TEST(SampleAreaTable, EveryRowHasItsColumnsWhereTheyBelong) {
  for (int r = 1; r <= kSampleAreaRows; ++r) {
    SCOPED_TRACE("table row " + std::to_string(r));
    const std::string_view row = SampleAreaTable[static_cast<std::size_t>(r - 1)];
    // Stops the test here, because the column reads below index into the row and need its full
    // length.
    ASSERT_EQ(row.size(), 78u);
    EXPECT_EQ(row[0], ' ');
    EXPECT_EQ(row[41], ' ');
    EXPECT_EQ(Columns(row, 77, 78), "  ");
    EXPECT_EQ(Columns(row, 63, 69), "      0");
    const std::string description = Columns(row, 2, 41);
    const std::string tag = Columns(row, 43, 62);
    const std::string last = Columns(row, 70, 76);
    EXPECT_NE(description[0], ' ') << "left-aligned description";
    EXPECT_NE(tag[0], ' ') << "left-aligned tag";
    EXPECT_EQ(Trimmed(tag).find(' '), std::string::npos);
    EXPECT_NE(last.back(), ' ') << "right-aligned last number";
    EXPECT_TRUE(AllDigits(Trimmed(last)));
    EXPECT_LE(Trimmed(last).size(), 3u);
    EXPECT_TRUE(Trimmed(last).size() == 1 || Trimmed(last)[0] != '0');
    // Rows 1 to 13 are compared word for word; after them rows up to 19 must start with the BETA
    // group and later ones with FIDO, both with tags free of capitals.
    if (r <= 13) {
      const Given& g = kGivenRows[r - 1];
      EXPECT_EQ(Trimmed(description), g.description);
      EXPECT_EQ(Trimmed(tag), g.tag);
      EXPECT_EQ(Trimmed(last), std::to_string(g.last));
      continue;
    }
    EXPECT_EQ(description.substr(0, 7), r <= 19 ? "[BETA] " : "[FIDO] ");
    for (char c : tag) EXPECT_FALSE(std::isupper(static_cast<unsigned char>(c))) << tag;
  }
}

class AreaScreenTest : public ScreenTest {
 protected:
  // Takes a vector so that a test can build its keys in a loop. The assertion leaves just this
  // helper when it fails; the calling test goes on.
  static void OpenAndWait(const std::vector<KeyEvent>& keys) {
    Script.keys.assign(keys.begin(), keys.end());
    AreaScreen(Inputs);
    ASSERT_TRUE(Script.ShowScreenAtEnd());
  }
};

// Pads to the 28 columns between the pop-up's borders in 27 and 56. The words must not be longer:
// " Tagged areas with new mail" has 27 characters and gets one blank.
std::string Entry(const std::string& words) {
  return words + Blanks(28 - static_cast<int>(words.size()));
}

// The width goes to PaintStatusLine with the label and is at least the label's length: "Area Title
// Bar Color" has 20 characters and a width of 26.
struct AreaField {
  std::string label;
  int width;
  Slot slot;
};
// In the order in which Space walks the fields, so field n is at index n - 1.
const AreaField kAreaFields[] = {
    {"Area Selection Frame Color", 28, color_asframe},
    {"Area Selection Text Color", 26, color_astext},
    {"Area Highlighted Bar Color", 26, color_ashigh},
    {"Area Title Bar Color", 26, color_asbar},
    {"Area Selection Accent Color", 27, color_asaccent},
    {"Area Selection High Accent Color", 32, color_ashighaccent},
    {"List Personal Messages Color", 32, color_asspecial},
};

// A cell holds one byte of colour, so a value beyond 255 is compared by its low byte.
int Attr(Slot slot) { return ValueOf(slot) & 0xFF; }

// The whole mock-up in its drawing order, in the colours the table holds now, with the status
// line of the field that is current.
ExpectedCanvas ExpectedAreaScreen(int rows, int field) {
  // The row the pop-up is placed around, rounded down: 12 for 25 rows, 21 for 43 and 24 for 50,
  // which puts its top border on 9, 18 and 21.
  const int h = (rows - 1) / 2;
  ExpectedCanvas c;
  std::string title = " Area description:" + Blanks(78 - 18);
  title.replace(66, 3, "New");
  title.replace(73, 4, "Last");
  c.Text(2, 1, title, Attr(color_asbar));
  c.Frame(1, 2, 80, rows - 1, kSingleFrame, Attr(color_asframe));
  c.Text(1, 1, " ", Attr(color_astext));
  c.Text(80, 1, " ", Attr(color_astext));
  // Screen row r shows table index r - 3. Row 3 is left for the highlighted bar and row rows - 2
  // for the personal colour, so at 25 rows this loop fills rows 4 to 22.
  for (int r = 4; r <= rows - 3; ++r)
    c.Text(2, r, std::string(SampleAreaTable[static_cast<std::size_t>(r - 3)]), Attr(color_astext));
  c.Text(2, rows - 2, std::string(SampleAreaTable[static_cast<std::size_t>(rows - 5)]),
         Attr(color_asspecial));
  c.Frame(27, h - 3, 56, h + 2, kDoubleTopFrame, Attr(color_asframe));
  c.Text(28, h - 1, Entry(" Tagged areas"), Attr(color_astext));
  c.Text(28, h, Entry(" Areas with new mail"), Attr(color_astext));
  c.Text(28, h + 1, Entry(" Tagged areas with new mail"), Attr(color_astext));
  // The letters come after the entries, which would otherwise paint over them. The "n" of "new" is
  // at index 12 of its entry, and the entry starts in column 28, hence column 40.
  c.Text(29, h - 1, "T", Attr(color_asaccent));
  c.Text(40, h, "n", Attr(color_asaccent));
  c.Text(51, h + 1, "m", Attr(color_asaccent));
  c.Text(2, 3, std::string(SampleAreaTable[0]), Attr(color_ashigh));
  c.Text(28, h - 2, Entry(" All areas"), Attr(color_ashigh));
  c.Text(29, h - 2, "A", Attr(color_ashighaccent));
  const AreaField& f = kAreaFields[field - 1];
  PaintStatusLine(c, rows, f.label, f.width, Attr(f.slot));
  return c;
}

class AreaLayoutTest : public AreaScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(AreaLayoutTest, EveryCellAsTheDrawingTableSays) {
  const int rows = GetParam();
  ResetScreenRun(rows);
  UseDistinctColors();
  // With a pattern beneath, a cell that the screen fails to paint differs from the mock-up instead
  // of happening to be blank.
  DrawPatternScreen();
  OpenAndWait({});
  ExpectScreenIs(ExpectedAreaScreen(rows, 1), rows);
}

// The same mock-up after keys in every field, since the whole of it is drawn after each key.
TEST_P(AreaLayoutTest, WholeMockUpAfterAKeyInEachField) {
  const int rows = GetParam();
  ResetScreenRun(rows);
  UseDistinctColors();
  // F2 changes no colour, and seven Space presses lead from field 1 through the others back to
  // field 1, so the expected picture is the one on entry.
  OpenAndWait({Keys::F2, Keys::Space, Keys::F2, Keys::Space, Keys::F2, Keys::Space, Keys::F2,
               Keys::Space, Keys::F2, Keys::Space, Keys::F2, Keys::Space, Keys::F2, Keys::Space});
  ExpectScreenIs(ExpectedAreaScreen(rows, 1), rows);
}

INSTANTIATE_TEST_SUITE_P(Heights, AreaLayoutTest, ::testing::Values(25, 43, 50));

// Row numbers written out instead of computed, so that they check the height formulas: with 43
// rows the list ends on row 41 with table row 39.
struct HeightCase {
  int rows;
  int lastListRow;
  int lastTableRow;
  int popupTop;
  int popupBottom;
};

class AreaHeightTest : public AreaScreenTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(AreaHeightTest, ListAndPopUpFollowTheHeight) {
  const HeightCase& c = GetParam();
  ResetScreenRun(c.rows);
  UseDistinctColors();
  OpenAndWait({Keys::F2});
  EXPECT_EQ(TextAt(c.lastListRow, 2, 79),
            SampleAreaTable[static_cast<std::size_t>(c.lastTableRow - 1)]);
  EXPECT_EQ(RunAttr(c.lastListRow, 2, 79), kSpecial);
  EXPECT_EQ(RunAttr(c.lastListRow - 1, 2, 26), kText);
  EXPECT_EQ(CellAt(1, c.lastListRow + 1).ch, 0xC0);
  EXPECT_EQ(TextAt(c.popupTop, 27, 56), "\xD5" + Repeated(28, '\xCD') + "\xB8");
  EXPECT_EQ(TextAt(c.popupBottom, 27, 56), "\xD4" + Repeated(28, '\xCD') + "\xBE");
  const std::string entries[] = {" All areas", " Tagged areas", " Areas with new mail",
                                 " Tagged areas with new mail"};
  const int letterColumns[] = {29, 29, 40, 51};
  for (int i = 0; i < 4; ++i) {
    const int row = c.popupTop + 1 + i;
    EXPECT_EQ(TextAt(row, 27, 56), "\xB3" + Entry(entries[i]) + "\xB3") << "row " << row;
    // Columns 52 to 55 lie right of the last accent letter, in column 51, so the run has one
    // colour in each of the four entries.
    EXPECT_EQ(RunAttr(row, 52, 55), i == 0 ? kHigh : kText) << "row " << row;
    EXPECT_EQ(CellAt(letterColumns[i], row).attr, i == 0 ? kHighAccent : kAccent) << "row " << row;
  }
  // "Personal_Mail" is a list row like any other.
  EXPECT_EQ(TextAt(12, 2, 15), " Personal_Mail");
  // Row 12 shows table row 10. At 25 rows the pop-up covers rows 9 to 14 from column 27 on, so the
  // check stays left of it.
  EXPECT_EQ(RunAttr(12, 2, 26), kText);
}

INSTANTIATE_TEST_SUITE_P(Heights, AreaHeightTest,
                         ::testing::Values(HeightCase{25, 23, 21, 9, 14},
                                           HeightCase{43, 41, 39, 18, 23},
                                           HeightCase{50, 48, 46, 21, 26}));

// The key's field repaints its elements, and then the whole mock-up puts the pop-up back
// over list rows that the text colour redrew.
struct AreaKeyCase {
  int spaces;
  KeyEvent key;
  Slot slot;
  int value;
};

class AreaKeyTest : public AreaScreenTest, public ::testing::WithParamInterface<AreaKeyCase> {};

TEST_P(AreaKeyTest, ChangesTheSlotAndRepaintsEverything) {
  const AreaKeyCase& c = GetParam();
  UseDistinctColors();
  DrawPatternScreen();
  std::vector<KeyEvent> keys(static_cast<std::size_t>(c.spaces), Keys::Space);
  keys.push_back(c.key);
  OpenAndWait(keys);
  // Right on the text colour adds one background step, 7 + 16 = 23; Left on the bar takes one
  // away, 112 - 16 = 96.
  EXPECT_EQ(ValueOf(c.slot), c.value);
  if (PairOf(color_asframe) != PairFromValue(ValueOf(color_asframe)))
    ADD_FAILURE() << "the frame's pair and value disagree";
  // A Space as the tested key moves on once more: after six of them it gives 7 % 7 + 1 = 1, while
  // Right leaves field 7 current.
  const int field = (c.spaces + (c.key == Keys::Space ? 1 : 0)) % 7 + 1;
  ExpectScreenIs(ExpectedAreaScreen(25, field), 25);
}

// Distinct colours before the key: frame 4, text 7, high 31, bar 112, accent 14,
// high accent 126, special 12.
INSTANTIATE_TEST_SUITE_P(Fields, AreaKeyTest,
                         ::testing::Values(AreaKeyCase{0, Keys::Up, color_asframe, 5},
                                           AreaKeyCase{0, Letter('B'), color_asframe, 132},
                                           AreaKeyCase{1, Keys::Right, color_astext, 23},
                                           AreaKeyCase{2, Keys::Down, color_ashigh, 30},
                                           AreaKeyCase{3, Keys::Left, color_asbar, 96},
                                           AreaKeyCase{4, Keys::Up, color_asaccent, 15},
                                           AreaKeyCase{5, Letter('b'), color_ashighaccent, 254},
                                           AreaKeyCase{6, Keys::Right, color_asspecial, 28},
                                           AreaKeyCase{6, Keys::Space, color_asspecial, 12}));

// With blink on, the frame's pair steps its background through 8 to 15.
struct BlinkCase {
  KeyEvent key;
  int before;
  int after;
};

class AreaFrameBlinkTest : public AreaScreenTest,
                           public ::testing::WithParamInterface<BlinkCase> {};

TEST_P(AreaFrameBlinkTest, FramesKeepBlinking) {
  const BlinkCase& c = GetParam();
  ValueOf(color_asframe) = static_cast<ColorValue>(c.before);
  SyncPairFromValue(color_asframe);
  OpenAndWait({c.key});
  EXPECT_EQ(ValueOf(color_asframe), c.after);
  EXPECT_EQ(PairOf(color_asframe), (ColorPair{c.after % 16, c.after / 16}));
  EXPECT_EQ(CellAt(1, 2), (Cell{0xDA, static_cast<std::uint8_t>(c.after)}));
  EXPECT_EQ(CellAt(27, 9), (Cell{0xD5, static_cast<std::uint8_t>(c.after)}));
  EXPECT_EQ(TextAt(25, 77, 79), PadLeft(IntToText(c.after), 3));
}

// Blinking backgrounds stay within 8 to 15, so Right on 0xF4 wraps to 0x84 and not to a steady
// 0x04. 0x74 does not blink and steps down plainly to 0x64.
INSTANTIATE_TEST_SUITE_P(Pair, AreaFrameBlinkTest,
                         ::testing::Values(BlinkCase{Keys::Right, 0x9E, 0xAE},
                                           BlinkCase{Keys::Right, 0xF4, 0x84},
                                           BlinkCase{Keys::Left, 0x84, 0xF4},
                                           BlinkCase{Keys::Left, 0x74, 0x64},
                                           BlinkCase{Letter('b'), 0x9E, 0x1E}));

// Space from the last field to the first: the repaint leaves no trace of the longer label.
TEST_F(AreaScreenTest, LabelCycleLeavesOnlyTheCurrentLabel) {
  std::vector<KeyEvent> keys;
  for (int field = 1; field <= 7; ++field) {
    // Opens the screen afresh with one more Space each time, so a label is seen right after the
    // one before it. Field 7 has 28 characters and follows one of 32, whose last four must be
    // gone.
    OpenAndWait(keys);
    const AreaField& f = kAreaFields[field - 1];
    EXPECT_EQ(TextAt(25, 8, 39), PadRight(f.label, 32)) << "field " << field;
    keys.push_back(Keys::Space);
  }
  OpenAndWait(keys);
  EXPECT_EQ(TextAt(25, 8, 39), PadRight(kAreaFields[0].label, 32));
}

}  // namespace
