#include "e2e/windows_program.h"

#include <termios.h>
#include <unistd.h>

#include <cstdlib>

#ifndef HUEFORGE_WINDOWS_PROGRAM
#error "the build passes the Windows program's path"
#endif
#ifndef HUEFORGE_WINE_RUN
#error "the build passes the path of tools/wine-run"
#endif

bool WindowsProgramRuns(std::string& why) {
  if (::access(HUEFORGE_WINDOWS_PROGRAM, R_OK) != 0) {
    why = std::string("no Windows program at ") + HUEFORGE_WINDOWS_PROGRAM + " (make windows)";
    return false;
  }
  if (std::system("command -v wine > /dev/null 2>&1") != 0) {
    why = "no Wine (apt-get install wine wine64)";
    return false;
  }
  return true;
}

std::string WindowsProgramCommand() {
  return std::string(HUEFORGE_WINE_RUN) + " " + HUEFORGE_WINDOWS_PROGRAM;
}

PtyOptions UnderWine(const std::string& workDir, const std::vector<std::string>& args) {
  PtyOptions options;
  options.argv = {HUEFORGE_WINE_RUN, HUEFORGE_WINDOWS_PROGRAM};
  options.argv.insert(options.argv.end(), args.begin(), args.end());
  options.workDir = workDir;
  options.deadlineMs = 90000;
  return options;
}

bool EchoOffAsAConsole(PtySession& session) {
  termios settings = session.LineSettings();
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL | ECHOCTL);
  return session.SetLineSettings(settings);
}
