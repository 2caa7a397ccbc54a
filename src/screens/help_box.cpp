// Placeholder until this screen lands.
#include "screens/screens.h"

void HelpBox() {}
