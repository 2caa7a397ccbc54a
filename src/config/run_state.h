#pragma once
// The colour file of the run: the name the save prompt offers and whether it was found.
#include <string>

#include "config/config_file_name.h"

inline constexpr int kFileNameLimit = 40;

struct RunState {
  std::string ConfigFileName{kDefaultConfigFileName};
  bool ConfigFileExists = false;
};

extern RunState Run;

void ResetRunState();
// Cuts a name to the 40 characters a colour file name may have.
std::string FileNameText(std::string_view name);
