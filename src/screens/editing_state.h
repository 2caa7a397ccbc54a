#pragma once
// Where the user is in the colour screens: the current field of the open screen, whether that
// field blinked before the key being handled (the background keys keep it so, the blink key sets
// it to the new state), and the editor sample's typing mode, which it keeps from one visit to the
// next.
#include <string_view>

// The editor sample's two modes as its status bar shows them, 8 characters each.
inline constexpr std::string_view kInsertText = "Insert  ";
inline constexpr std::string_view kTypeOverText = "TypeOver";

struct EditingState {
  int currentField = 1;  // 1-based number in the open screen's field list
  bool blinkState = false;
  std::string_view insertModeText = kInsertText;  // one of the two texts above
};

extern EditingState Editing;

void ResetEditingState();
