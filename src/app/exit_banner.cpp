#include "app/exit_banner.h"

#include "terminal/console.h"
#include "textscreen/text.h"
#include "version.h"

std::string SaveNotice(const SaveOutcome& outcome) {
  // Any other end gets the same words, without a path.
  if (outcome.end == SaveEnd::Saved)
    return "Color scheme saved to " + EscapedForTerminal(outcome.path);
  return "Color scheme not saved";
}

void ExitBanner(std::string_view notice) {
  SetTextBackground(0);
  SetTextColor(15);
  ConsoleWriteLine("HUEFORGE v" HUEFORGE_VERSION);
  ConsoleWriteLine("");
  SetTextColor(14);
  // An empty notice writes no line at all, not a blank one.
  if (!notice.empty()) ConsoleWriteOutsideLine(notice);
  ConsoleWriteLine("HUEFORGE edits the colour scheme of the Pavix mail reader.");
  ConsoleWriteLine("It is free software: use it, share it, keep it.");
  SetTextColor(11);
  ConsoleWriteLine("Bugs and ideas: the HUEFORGE developers, in the Pavix support echo.");
}
