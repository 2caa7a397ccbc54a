// The report on a real terminal, in a pseudo-terminal read back through an emulator: it is
// written even when the terminal's mode cannot be given back as it was found.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "errors/error_report.h"
#include "support/pty_session.h"
#include "terminal/terminal.h"
#include "textscreen/error_numbers.h"
#include "textscreen/screen.h"

namespace {

TEST(ReportOnTerminal, IsWrittenWhenTheModeCannotBeGivenBack) {
  PtyOptions options;
  options.underShell = true;
  options.body = [](int) -> int {
    InstallErrorReport();
    ResetScreen(25);
    TerminalStart();
    TerminalPresent();
    // The terminal's mode is set through standard input: from now on it cannot be.
    ::dup2(::open("/dev/null", O_RDONLY), STDIN_FILENO);
    EndWithError(ErrorNumbers::RangeCheck);
  };
  PtySession s;
  ASSERT_TRUE(s.Start(options));
  const ExitStatus end = s.WaitExit();
  EXPECT_EQ(end.code, ErrorNumbers::RangeCheck);
  const std::string message = ReportMessage(ErrorNumbers::RangeCheck);
  // The lines come out in the program's mode, which stayed: without carriage returns.
  EXPECT_NE(s.Output().find("errornumber uh uh error 201 and this means : " + message),
            std::string::npos)
      << s.Picture();
  EXPECT_FALSE(s.Props().altScreen);
}

}  // namespace
