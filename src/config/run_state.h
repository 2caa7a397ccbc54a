#pragma once
// The colour file of the run: the name the save prompt offers and whether it was found.
#include <string>

#include "config/config_file_name.h"

struct RunState {
  std::string ConfigFileName{kDefaultConfigFileName};
  bool ConfigFileExists = false;
};

extern RunState Run;

void ResetRunState();
