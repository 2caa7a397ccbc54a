#pragma once
// Where the user is in the colour screens: the current field of the open screen, whether that
// field blinked before the key being handled (the background keys keep it so, the blink key sets
// it to the new state), and the editor sample's typing mode, which it keeps from one visit to the
// next.
struct EditingState {
  int currentField = 1;  // 1-based number in the open screen's field list
  bool BlinkState = false;
  bool typeOver = false;  // the editor sample's mode
};

extern EditingState Editing;

void ResetEditingState();
