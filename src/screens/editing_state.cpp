/*
 * Holds the one shared editing state; a reset also restores Insert mode.
 */
#include "screens/editing_state.h"

EditingState Editing;

void ResetEditingState() { Editing = EditingState{}; }
