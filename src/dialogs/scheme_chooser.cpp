#include "dialogs/scheme_chooser.h"

#include <string>
#include <string_view>
#include <vector>

#include "config/color_table.h"
#include "config/schemes.h"
#include "screens/screen_picture.h"
#include "textscreen/screen.h"
#include "textscreen/screen_layers.h"
#include "textscreen/text.h"

namespace {

// The list takes the left columns; the preview starts right of it.
constexpr int kListRight = 20;
constexpr int kFirstName = 3;
constexpr int kCyan = 3, kGrey = 7, kWhite = 15, kBlue = 1, kBlack = 0;

int SchemeCount() { return static_cast<int>(BuiltInSchemes().size()); }

// The message screen as it opens in the scheme's colours, moved right to make room for the
// list; the current colours are left as they were.
void DrawPreview(const Scheme& scheme, const ScreenInputs& inputs) {
  const ColorTable current = ColorConfig;
  ApplyScheme(scheme);
  DrawScreenPicture(PictureScreen::Message, ScreenInputs{.keys = {},
                                                         .dateTexts = inputs.dateTexts,
                                                         .freeBytes = inputs.freeBytes,
                                                         .random = inputs.random});
  ColorConfig = current;
  for (int row = 1; row <= Screen.rows; ++row)
    for (int column = kScreenColumns; column > kListRight; --column)
      CellAt(column, row) = CellAt(column - kListRight, row);
}

// Words of `text` on lines of at most `width` characters.
std::vector<std::string> Wrapped(std::string_view text, int width) {
  std::vector<std::string> lines{""};
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    if (!lines.back().empty() && static_cast<int>(lines.back().size() + 1 + word.size()) > width)
      lines.emplace_back();
    lines.back() += (lines.back().empty() ? "" : " ") + std::string(word);
    start = end + 1;
  }
  return lines;
}

void DrawList(int current) {
  const int rows = Screen.rows;
  FillBox(1, 1, kListRight, rows, kCyan, kBlack, 1);
  WriteColors(3, 1, kWhite, kBlack, " Schemes ");
  for (int i = 0; i < SchemeCount(); ++i) {
    const bool bar = i == current;
    WriteColors(2, kFirstName + i, bar ? kWhite : kGrey, bar ? kBlue : kBlack,
                " " + PadRight(BuiltInSchemes()[static_cast<std::size_t>(i)].name, kListRight - 3));
  }
  int row = kFirstName + SchemeCount() + 1;
  for (const std::string& line :
       Wrapped(BuiltInSchemes()[static_cast<std::size_t>(current)].about, kListRight - 4))
    WriteColors(3, row++, kCyan, kBlack, line);
  WriteColors(3, rows - 2, kGrey, kBlack, "Enter  take it");
  WriteColors(3, rows - 1, kGrey, kBlack, "Esc    back");
}

// The scheme a left press lands on, or -1.
int SchemeAt(const MouseEvent& mouse) {
  const int index = mouse.row - kFirstName;
  if (mouse.column < 2 || mouse.column >= kListRight || index < 0 || index >= SchemeCount())
    return -1;
  return index;
}

enum class Choice { Going, Taken, Left };

Choice ActOnKey(KeyEvent key, int& current) {
  const int count = SchemeCount();
  if (key == Keys::Enter) return Choice::Taken;
  if (key.character == Keys::Esc.character) return Choice::Left;
  if (key == Keys::Up) current = (current + count - 1) % count;
  if (key == Keys::Down) current = (current + 1) % count;
  if (key == Keys::Home) current = 0;
  if (key == Keys::End) current = count - 1;
  return Choice::Going;
}

// A press on a name puts the bar there; a press on the name the bar is on takes it.
Choice ActOnMouse(const MouseEvent& mouse, int& current) {
  if (mouse.kind != MouseKind::Press || mouse.button != MouseButton::Left) return Choice::Going;
  const int at = SchemeAt(mouse);
  if (at < 0) return Choice::Going;
  if (at == current) return Choice::Taken;
  current = at;
  return Choice::Going;
}

}  // namespace

bool ChooseScheme(const ScreenInputs& inputs) {
  int current = 0;
  Choice choice = Choice::Going;
  {
    const auto draw = [&current, &inputs] {
      DrawPreview(BuiltInSchemes()[static_cast<std::size_t>(current)], inputs);
      DrawList(current);
    };
    const ScreenLayer layer(draw);
    HideCursor();
    while (choice == Choice::Going) {
      draw();
      const std::optional<KeyOrMouse> input = NextKeyOrPress(inputs.keys);
      if (!input) return false;
      choice = input->kind == InputKind::Mouse ? ActOnMouse(input->mouse, current)
                                               : ActOnKey(input->key, current);
    }
  }
  HideCursor();
  if (choice == Choice::Taken) ApplyScheme(BuiltInSchemes()[static_cast<std::size_t>(current)]);
  return true;
}
