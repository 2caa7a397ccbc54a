// Placeholder until the colour screens land.
#include "screens/screens.h"

void MessageScreen() {}
void EditorScreen() {}
void AreaScreen() {}
void FindScreen() {}
void BoxesScreen() {}
void HelpBox() {}
