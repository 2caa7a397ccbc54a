/*
 * Defines the two shared globals; a reset restores Run's defaults, not Offered's.
 */
#include "config/run_state.h"

RunState Run;
SaveOffer Offered;

void ResetRunState() { Run = RunState{}; }
