#include "terminal/key_input.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "terminal/console.h"
#include "terminal/terminal.h"
#include "textscreen/screen.h"
#include "textscreen/screen_layers.h"

namespace {

struct TerminalKeyState {
  std::deque<KeyOrMouse> events;  // read and not yet taken
  bool mouseOn = false;
  bool mouseHeld = false;
};

TerminalKeyState TerminalInput;

void SetMouse(bool on) {
  if (TerminalInput.mouseOn == on) return;
  TerminalSetMouse(on);
  TerminalInput.mouseOn = on;
}

// Mouse reporting is on while a read that takes the mouse waits, or while held; a read of keys
// alone waits with it off.
void WaitForEvents(bool withMouse) {
  SetMouse(withMouse || TerminalInput.mouseHeld);
  std::vector<KeyOrMouse> read;
  while (read.empty()) {
    TerminalPresent();
    TerminalReadEvents(read, -1);
  }
  TerminalInput.events.insert(TerminalInput.events.end(), read.begin(), read.end());
}

// A window the screen fits in gives it its height, up to 50 rows, and everything open is drawn
// again at that height. (A smaller one shows a notice instead; the screen keeps its height until
// the window is enlarged.)
void FollowWindow(WindowSize size) {
  if (!WindowFits(size)) return;
  Console.lastRow = size.rows - 1;
  const int screenRows = std::min(size.rows, kMaxScreenRows);
  if (screenRows != Screen.rows) DrawLayersAt(screenRows);
}

// A new size of the window is followed here, for every loop: the screen takes the height and
// everything open is drawn again on it before the next wait presents it.
std::optional<KeyOrMouse> NextTerminalEvent(bool withMouse) {
  for (;;) {
    if (TerminalInput.events.empty()) WaitForEvents(withMouse);
    const KeyOrMouse event = TerminalInput.events.front();
    TerminalInput.events.pop_front();
    if (event.kind != InputKind::Resize) return event;
    FollowWindow(event.size);
  }
}

// Keeps mouse reporting on between reads (true) or lets it go off again (false). Reporting goes
// on with the next read that takes the mouse, and off at the release.
void HoldTerminalMouse(bool hold) {
  TerminalInput.mouseHeld = hold;
  if (!hold) SetMouse(false);
}

}  // namespace

const KeyInput& TerminalKeys() {
  static const KeyInput kKeys{.next = NextTerminalEvent, .holdMouse = HoldTerminalMouse};
  return kKeys;
}

void PresentScreen() {
  if (TerminalActive()) TerminalPresent();
}
