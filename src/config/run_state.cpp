#include "config/run_state.h"

RunState Run;

void ResetRunState() { Run = RunState{}; }

std::string FileNameText(std::string_view name) {
  return std::string(name.substr(0, std::min<std::size_t>(name.size(), kFileNameLimit)));
}
