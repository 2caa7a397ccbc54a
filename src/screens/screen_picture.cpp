#include "screens/screen_picture.h"

#include <optional>
#include <vector>

#include "textscreen/screen.h"

namespace {

// Keys that give `before` one by one and then end, keeping the screen as it waits for the next.
struct PictureKeys {
  std::vector<KeyEvent> before;
  std::size_t next = 0;
  std::optional<ScreenState> shown;

  std::optional<KeyEvent> Next() {
    if (next < before.size()) return before[next++];
    // Only the first wait is kept: a later request could come when a box has already closed.
    if (!shown) shown = Screen;
    return std::nullopt;
  }

  KeyInput Input() {
    return KeyInput{
        .next = [this](bool) -> std::optional<KeyOrMouse> {
          const std::optional<KeyEvent> key = Next();
          return key ? std::optional<KeyOrMouse>(*key) : std::nullopt;
        },
        .holdMouse = [](bool) {},
    };
  }
};

using ScreenRun = std::optional<KeyEvent> (*)(ScreenInputs&);

ScreenRun RunOf(PictureScreen which) {
  switch (which) {
    case PictureScreen::Editor:
      return EditorScreen;
    case PictureScreen::Area:
      return AreaScreen;
    case PictureScreen::Find:
      return FindScreen;
    case PictureScreen::Boxes:
      return BoxesScreen;
    case PictureScreen::Keys:
      return KeysScreen;
    case PictureScreen::Message:
    case PictureScreen::Help:
      break;
  }
  return MessageScreen;
}

}  // namespace

void DrawScreenPicture(PictureScreen which, ScreenInputs inputs) {
  PictureKeys keys;
  // The message screen takes F1 and opens the box, whose own wait for a key is then the one
  // copied.
  if (which == PictureScreen::Help) keys.before = {Keys::F1};
  inputs.keys = keys.Input();
  RunOf(which)(inputs);
  if (keys.shown) Screen = *keys.shown;
}
