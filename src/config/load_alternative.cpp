// Placeholder until the load command lands.
#include "config/load_alternative.h"

void LoadAlternative() {}
