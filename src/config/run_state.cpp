#include "config/run_state.h"

RunState Run;

void ResetRunState() { Run = RunState{}; }
