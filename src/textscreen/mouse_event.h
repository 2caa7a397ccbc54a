#pragma once
// What the mouse did and where: the reports a terminal sends with mouse reporting on, as the
// program reads them beside the keys.
#include <cstdint>

// The wheel counts as two buttons, each turn a press.
enum class MouseButton : std::uint8_t { None, Left, Middle, Right, WheelUp, WheelDown };
enum class MouseKind : std::uint8_t { Press, Release, Motion };

struct MouseEvent {
  MouseButton button = MouseButton::None;  // held during motion; None when nothing is
  MouseKind kind = MouseKind::Motion;
  int column = 1;  // the screen cell under the pointer, from 1
  int row = 1;
  bool operator==(const MouseEvent&) const = default;
};

// One item from the keyboard or the mouse. code is what GetKey gives for it: the key's code, a
// mouse code, or 0 for a mouse event that stands for none (most motion, a release).
struct InputEvent {
  int code = 0;
  bool fromMouse = false;
  MouseEvent mouse{};
};
