// The console's colour table: which calls are made on entry, at a change of view and at the end,
// on a console whose table takes, one whose table does not, and one that shows no table.
#include "terminal/console_colors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A console that records each call and keeps a table per buffer.
struct FakeConsole {
  ConsoleColorTable tables[2] = {{}, {}};
  bool readable = true;
  bool ownTakes = true;  // a write to the own buffer changes what it reads back
  std::vector<std::string> calls;

  static FakeConsole& Of(void* context) { return *static_cast<FakeConsole*>(context); }
  static const char* Name(ConsoleBuffer b) { return b == ConsoleBuffer::User ? "user" : "own"; }
  static std::string TableName(const ConsoleColorTable& t) {
    if (t == ViewColorTable(ColorView::Normal)) return "vga";
    if (t == ViewColorTable(ColorView::Protan)) return "protan";
    if (t == ConsoleColorTable{}) return "empty";
    return "the user's";
  }
  static bool Read(void* context, ConsoleBuffer b, ConsoleColorTable& table) {
    FakeConsole& c = Of(context);
    c.calls.push_back(std::string("read ") + Name(b));
    table = c.tables[static_cast<int>(b)];
    return c.readable;
  }
  static bool Write(void* context, ConsoleBuffer b, const ConsoleColorTable& table) {
    FakeConsole& c = Of(context);
    c.calls.push_back(std::string("write ") + Name(b) + " " + TableName(table));
    if (b == ConsoleBuffer::User || c.ownTakes) c.tables[static_cast<int>(b)] = table;
    return true;
  }
  ConsoleColorCalls Calls() { return {this, Read, Write}; }
};

ConsoleColorTable UsersTable() {
  ConsoleColorTable table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = 0x0C0C0C * static_cast<unsigned>(i);
  return table;
}

struct EntryCase {
  const char* what;
  std::optional<Palette> chosen;
  bool shown;
  bool readable;
  bool ownTakes;
  ColorView view;
  std::vector<std::string> entryCalls;
  bool tableSet;
  std::vector<std::string> endCalls;
};

const std::vector<std::string> kNone;

TEST(ConsoleColors, TheTableIsSetOnTheOwnBufferAndTheUsersComesBackAtTheEnd) {
  const EntryCase cases[] = {
      {"a console window: the VGA colours",
       std::nullopt,
       true,
       true,
       true,
       ColorView::Normal,
       {"read user", "write own vga", "read own"},
       true,
       {"write user the user's"}},
      {"--palette vga alike",
       Palette::Vga,
       true,
       true,
       true,
       ColorView::Normal,
       {"read user", "write own vga", "read own"},
       true,
       {"write user the user's"}},
      {"a view from the start: its exact colours",
       std::nullopt,
       true,
       true,
       true,
       ColorView::Protan,
       {"read user", "write own protan", "read own"},
       true,
       {"write user the user's"}},
      {"--palette terminal: the console's own",
       Palette::Terminal,
       true,
       true,
       true,
       ColorView::Normal,
       {"read user"},
       false,
       kNone},
      {"no window of its own: nothing set",
       std::nullopt,
       false,
       true,
       true,
       ColorView::Normal,
       {"read user"},
       false,
       kNone},
      {"a table that does not take: the user's put back",
       std::nullopt,
       true,
       true,
       false,
       ColorView::Normal,
       {"read user", "write own vga", "read own", "write user the user's"},
       false,
       kNone},
      {"no table to read: nothing set",
       std::nullopt,
       true,
       false,
       true,
       ColorView::Normal,
       {"read user"},
       false,
       kNone},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.what);
    FakeConsole console;
    console.tables[0] = UsersTable();
    console.readable = c.readable;
    console.ownTakes = c.ownTakes;
    ConsoleColors colors = TakeConsoleColors(console.Calls(), c.chosen, c.shown, c.view);
    EXPECT_EQ(console.calls, c.entryCalls);
    EXPECT_EQ(colors.tableSet, c.tableSet);
    EXPECT_EQ(ColorPalette(), c.tableSet ? Palette::Vga : Palette::Terminal) << "the ~ note";
    EXPECT_EQ(CellColorView(colors, c.view), c.tableSet ? ColorView::Normal : c.view);
    console.calls.clear();
    GiveConsoleColorsBack(colors, console.Calls());
    GiveConsoleColorsBack(colors, console.Calls());  // a second end changes nothing
    EXPECT_EQ(console.calls, c.endCalls);
    EXPECT_EQ(console.tables[0], UsersTable());
  }
}

TEST(ConsoleColors, TheTableFollowsTheViewWhileItIsSet) {
  FakeConsole console;
  ConsoleColors colors = TakeConsoleColors(console.Calls(), std::nullopt, true, ColorView::Normal);
  console.calls.clear();
  FollowColorView(colors, console.Calls(), ColorView::Normal);
  FollowColorView(colors, console.Calls(), ColorView::Protan);
  FollowColorView(colors, console.Calls(), ColorView::Protan);
  EXPECT_EQ(console.calls, std::vector<std::string>{"write own protan"});

  FakeConsole plain;
  ConsoleColors nearest = TakeConsoleColors(plain.Calls(), std::nullopt, false, ColorView::Normal);
  plain.calls.clear();
  FollowColorView(nearest, plain.Calls(), ColorView::Protan);
  EXPECT_EQ(plain.calls, kNone);
  EXPECT_EQ(CellColorView(nearest, ColorView::Protan), ColorView::Protan);
}

TEST(ConsoleColors, TheTableHoldsTheVgaColoursAsTheConsoleKeepsThem) {
  const ConsoleColorTable vga = ViewColorTable(ColorView::Normal);
  EXPECT_EQ(vga[0], 0x000000u);
  EXPECT_EQ(vga[1], 0xAA0000u);   // blue: 0x00BBGGRR
  EXPECT_EQ(vga[6], 0x0055AAu);   // brown
  EXPECT_EQ(vga[12], 0x5555FFu);  // light red
  EXPECT_EQ(vga[15], 0xFFFFFFu);
}

}  // namespace
