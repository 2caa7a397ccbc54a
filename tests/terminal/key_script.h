#pragma once
// Keys for a loop under test, taken from a list. When a read finds the list empty the source
// ends, and the screen as it stood at that moment is kept: a test can then look at what the
// user saw while the program waited for the next key.
#include <deque>
#include <initializer_list>
#include <optional>

#include "terminal/key_input.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"

struct KeyScript {
  // Keys and mouse events in turn; a new size of the window among them is followed as the
  // terminal's keys follow it, and the reading goes on.
  std::deque<KeyOrMouse> keys;
  std::optional<ScreenState> atEnd;
  bool mouseHeld = false;

  KeyInput Input() {
    return KeyInput{
        .next = [this](bool) { return Next(); },
        .holdMouse = [this](bool hold) { mouseHeld = hold; },
    };
  }

  // The keys that give these GetKey codes, in place of what the list held.
  void Codes(std::initializer_list<int> codes) {
    keys.clear();
    for (const int code : codes) keys.push_back(KeyOfCode(code));
  }

  bool Used() const { return keys.empty(); }

  // Puts back the screen the keys first ran out on, and forgets it so that the next run is
  // seen afresh; false when they never ran out.
  bool ShowScreenAtEnd() {
    if (!atEnd) return false;
    Screen = *atEnd;
    atEnd.reset();
    return true;
  }

 private:
  static KeyEvent KeyOfCode(int code) {
    if (code >= 128) return KeyEvent{0, static_cast<std::uint8_t>(code - 128)};
    const auto character = static_cast<std::uint8_t>(code);
    return KeyEvent{character, ScanCodeOf(static_cast<char>(character))};
  }

  std::optional<KeyOrMouse> Next() {
    while (!keys.empty()) {
      const KeyOrMouse front = keys.front();
      keys.pop_front();
      if (front.kind != InputKind::Resize) return front;
      FollowWindow(front.size);
    }
    if (!atEnd) atEnd = Screen;
    return std::nullopt;
  }
};
