#pragma once
// The Windows program (make windows) run under Wine in a pseudo-terminal, for the end-to-end
// cases that run it beside this build's program.
#include <string>
#include <vector>

#include "e2e/pty_session.h"

// Wine starts in a second or two, more on a loaded machine or with a fresh prefix.
inline constexpr int kWineWaitMs = 60000;

// False, with the reason, where the Windows program has not been built or Wine is missing.
bool WindowsProgramRuns(std::string& why);

// The command line that runs the Windows program under Wine, for a shell.
std::string WindowsProgramCommand();

// The session's options for the Windows program with these arguments, started in workDir.
PtyOptions UnderWine(const std::string& workDir, const std::vector<std::string>& args = {});

// Wine's console leaves the terminal's echo on, which a Windows console does not have: it goes
// off as a shell would switch it, so that typed keys do not show between the program's frames.
bool EchoOffAsAConsole(PtySession& session);
