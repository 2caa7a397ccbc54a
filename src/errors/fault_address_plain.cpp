// Where the system has no portable way to say where the program is loaded or to walk the
// stack: faults and throws are reported without an address.
#include "errors/fault_address.h"

CodeRange ProgramImageRange() { return {}; }

int CallStack(void**, int) { return 0; }

std::uintptr_t FaultInstruction(const siginfo_t*, const void*) { return 0; }
