#pragma once
// The lines written on standard output at the normal end of the program.
void ExitBanner();
