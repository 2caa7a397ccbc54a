#include "terminal/key_input.h"

#include <deque>
#include <vector>

#include "terminal/terminal.h"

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

std::optional<KeyOrMouse> NextTerminalEvent(bool withMouse) {
  if (TerminalInput.events.empty()) WaitForEvents(withMouse);
  const KeyOrMouse event = TerminalInput.events.front();
  TerminalInput.events.pop_front();
  return event;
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
