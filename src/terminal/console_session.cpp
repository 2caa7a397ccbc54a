#include "terminal/console_session.h"

#include <algorithm>
#include <utility>

std::uint32_t InputModeToGiveBack(std::uint32_t found) {
  using namespace ConsoleModes;
  return (found & (QuickEditMode | InsertMode)) != 0 ? found | ExtendedFlags : found;
}

bool HoldsWindowAtEnd(std::uint32_t consoleProcesses, bool windowShown, bool underWine) {
  return consoleProcesses == 1 && (windowShown || !underWine);
}

bool TakeWindowSize(ConsoleShown& shown, TerminalSize window) {
  if (window == shown.fitted) return false;
  shown = ConsoleShown{window};
  return true;
}

// Between the notice and the frame lies a change of size, which forgets what was shown.
ConsoleWrite NextWrite(ConsoleShown& shown) {
  if (!WindowFits(shown.fitted))
    return std::exchange(shown.noticeShown, true) ? ConsoleWrite::Nothing : ConsoleWrite::Notice;
  return std::exchange(shown.frameKnown, true) ? ConsoleWrite::ChangedRuns
                                               : ConsoleWrite::WholeFrame;
}

void KeepBlinkClock(BlinkClock& clock, bool blinkingShown, std::uint64_t nowMs) {
  if (blinkingShown && !clock.running) clock.nextMs = nowMs + kBlinkPhaseMs;
  if (!blinkingShown) clock.on = true;
  clock.running = blinkingShown;
}

bool BlinkPhaseDue(BlinkClock& clock, std::uint64_t nowMs) {
  if (!clock.running || nowMs < clock.nextMs) return false;
  clock.on = !clock.on;
  clock.nextMs = nowMs + kBlinkPhaseMs;
  return true;
}

std::optional<std::uint64_t> InputWaitMs(int timeoutMs, std::uint64_t startMs, std::uint64_t nowMs,
                                         const BlinkClock& clock, bool windowFits) {
  if (!windowFits) return std::nullopt;
  std::optional<std::uint64_t> wait;
  if (timeoutMs >= 0) {
    const std::uint64_t passed = nowMs - startMs;
    const auto limit = static_cast<std::uint64_t>(timeoutMs);
    wait = passed >= limit ? 0 : limit - passed;
  }
  if (clock.running) {
    const std::uint64_t toPhase = clock.nextMs > nowMs ? clock.nextMs - nowMs : 0;
    wait = wait ? std::min(*wait, toPhase) : toPhase;
  }
  return wait;
}
