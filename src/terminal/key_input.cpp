#include "terminal/key_input.h"

#include <algorithm>
#include <deque>
#include <memory>

#include "terminal/console.h"
#include "terminal/terminal.h"
#include "textscreen/screen.h"
#include "textscreen/screen_layers.h"

namespace {

struct KeySourceState {
  EventSource source;
  std::deque<KeyOrMouse> events;  // read and not yet taken
  bool mouseOn = false;
  bool mouseHeld = false;
};

void SetMouse(KeySourceState& state, bool on) {
  if (state.mouseOn == on) return;
  state.source.setMouse(on);
  state.mouseOn = on;
}

// Mouse reporting is on while a read that takes the mouse waits, or while held; a read of keys
// alone waits with it off.
void WaitForEvents(KeySourceState& state, bool withMouse) {
  SetMouse(state, withMouse || state.mouseHeld);
  std::vector<KeyOrMouse> read;
  for (;;) {
    if (WindowSize size; state.source.resized(size)) read.push_back(size);
    if (!read.empty()) break;
    state.source.present();
    state.source.readEvents(read, -1);
  }
  state.events.insert(state.events.end(), read.begin(), read.end());
}

std::optional<KeyOrMouse> NextEvent(KeySourceState& state, bool withMouse) {
  for (;;) {
    if (state.events.empty()) WaitForEvents(state, withMouse);
    const KeyOrMouse event = state.events.front();
    state.events.pop_front();
    if (event.kind != InputKind::Resize) return event;
    FollowWindow(event.size);
  }
}

// Keeps mouse reporting on between reads (true) or lets it go off again (false). Reporting goes
// on with the next read that takes the mouse, and off at the release.
void HoldMouse(KeySourceState& state, bool hold) {
  state.mouseHeld = hold;
  if (!hold) SetMouse(state, false);
}

}  // namespace

void FollowWindow(WindowSize size) {
  if (!WindowFits(size)) return;
  Console.lastRow = size.rows - 1;
  const int screenRows = std::min(size.rows, kMaxScreenRows);
  if (screenRows != Screen.rows) DrawLayersAt(screenRows);
}

KeyInput KeysOver(const EventSource& source) {
  const auto state = std::make_shared<KeySourceState>();
  state->source = source;
  return KeyInput{
      .next = [state](bool withMouse) { return NextEvent(*state, withMouse); },
      .holdMouse = [state](bool hold) { HoldMouse(*state, hold); },
  };
}

const KeyInput& TerminalKeys() {
  static const KeyInput kKeys =
      KeysOver(EventSource{TerminalPresent, TerminalReadEvents, TerminalSetMouse, TerminalResized});
  return kKeys;
}

void PresentScreen() {
  if (TerminalActive()) TerminalPresent();
}
