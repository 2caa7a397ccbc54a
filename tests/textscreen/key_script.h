#pragma once
// Keys for a loop under test, taken from lists. When a read finds the lists empty the source
// ends, and the screen as it stood at that moment is kept: a test can then look at what the
// user saw while the program waited for the next key.
#include <deque>
#include <optional>

#include "textscreen/keys.h"
#include "textscreen/screen.h"

struct KeyScript {
  std::deque<KeyEvent> keys;  // for nextKey, and for nextCode once codes is empty
  std::deque<int> codes;      // GetKey codes, mouse codes among them
  std::optional<ScreenState> atEnd;

  KeyInput Input() {
    return KeyInput{
        .nextKey = [this]() -> std::optional<KeyEvent> {
          if (keys.empty()) return End<KeyEvent>();
          return Pop(keys);
        },
        .nextCode = [this]() -> std::optional<int> {
          if (!codes.empty()) return Pop(codes);
          if (keys.empty()) return End<int>();
          return CodeOf(Pop(keys));
        },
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
  template <typename T>
  std::optional<T> End() {
    if (!atEnd) atEnd = Screen;
    return std::nullopt;
  }
  template <typename T>
  static T Pop(std::deque<T>& queue) {
    T front = queue.front();
    queue.pop_front();
    return front;
  }
};
