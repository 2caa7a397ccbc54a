// Placeholder until the file picker lands.
#include "picker/picker.h"

void InitPicker() {}
