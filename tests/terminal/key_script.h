#pragma once
// Keys for a loop under test, taken from lists. When a read finds the lists empty the source
// ends, and the screen as it stood at that moment is kept: a test can then look at what the
// user saw while the program waited for the next key.
#include <deque>
#include <optional>

#include "terminal/key_reader.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"

struct KeyScript {
  // Keys and mouse events in turn. A read of keys alone or of codes passes over mouse events;
  // codes are read from `codes` first.
  std::deque<KeyOrMouse> keys;
  std::deque<int> codes;  // GetKey codes, mouse codes among them
  std::optional<ScreenState> atEnd;
  bool mouseHeld = false;

  KeyInput Input() {
    return KeyInput{
        .nextKey = [this]() -> std::optional<KeyEvent> {
          const std::optional<KeyOrMouse> next = Next(false);
          return next ? std::optional<KeyEvent>(next->key) : std::nullopt;
        },
        .nextCode = [this]() -> std::optional<int> {
          const std::optional<InputEvent> input = NextInput(true);
          return input ? std::optional<int>(input->code) : std::nullopt;
        },
        .nextInput = [this]() { return NextInput(false); },
        .nextKeyOrPress = [this]() { return Next(true); },
        .holdMouse = [this](bool hold) { mouseHeld = hold; },
    };
  }

  bool Used() const { return keys.empty() && codes.empty(); }

  // Puts back the screen the keys first ran out on, and forgets it so that the next run is
  // seen afresh; false when they never ran out.
  bool ShowScreenAtEnd() {
    if (!atEnd) return false;
    Screen = *atEnd;
    atEnd.reset();
    return true;
  }

 private:
  std::optional<KeyOrMouse> Next(bool withMouse) {
    while (!keys.empty()) {
      const KeyOrMouse front = keys.front();
      keys.pop_front();
      if (withMouse || !front.fromMouse) return front;
    }
    if (!atEnd) atEnd = Screen;
    return std::nullopt;
  }

  // Mouse events that give no code are passed over when only codes are wanted.
  std::optional<InputEvent> NextInput(bool codesOnly) {
    if (!codes.empty()) {
      const int code = codes.front();
      codes.pop_front();
      return InputEvent{code, false, {}};
    }
    for (;;) {
      const std::optional<KeyOrMouse> next = Next(true);
      if (!next) return std::nullopt;
      if (!next->fromMouse) return InputEvent{CodeOf(next->key), false, {}};
      const InputEvent input{MouseCodeOf(motion_, next->mouse, 1, 1), true, next->mouse};
      if (!codesOnly || input.code != 0) return input;
    }
  }

  MouseMotion motion_;
};
