#pragma once
// The colour screens and the help box. Each works on the program-wide state and returns with
// the key that ended it in Run.CurrentKey (Esc for a screen, the closing key for the help box).
void MessageScreen();
void EditorScreen();
void AreaScreen();
void FindScreen();
void BoxesScreen();
void HelpBox();
