#include "app/exit_banner.h"

#include "textscreen/console.h"
#include "version.h"

void ExitBanner() {
  SetTextBackground(0);
  SetTextColor(15);
  ConsoleWriteLine("HUEFORGE v" HUEFORGE_VERSION);
  ConsoleWriteLine("");
  SetTextColor(14);
  ConsoleWriteLine("HUEFORGE edits the colour scheme of the Pavix mail reader.");
  ConsoleWriteLine("It is free software: use it, share it, keep it.");
  SetTextColor(11);
  ConsoleWriteLine("Bugs and ideas: the HUEFORGE developers, in the Pavix support echo.");
}
