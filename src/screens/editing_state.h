#pragma once
// Where the user is in the colour screens: the current field of the open screen, and the editor
// sample's typing mode, which it keeps from one visit to the next.
struct EditingState {
  int currentField = 1;   // 1-based number in the open screen's field list
  bool typeOver = false;  // the editor sample's mode
};

extern EditingState Editing;

void ResetEditingState();
