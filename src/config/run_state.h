#pragma once
// The colour file of the run: the name the save prompt offers, the file it stands for and
// whether it was found.
#include <string>

#include "config/config_file_name.h"

struct RunState {
  std::string configFileName{kDefaultConfigFileName};
  bool configFileExists = false;
};

extern RunState Run;

// The name the file-name entry offers (Run.configFileName) and the exact file it stands for:
// left as offered, the name writes that file, whatever its length or characters.
struct SaveOffer {
  std::string name{kDefaultConfigFileName};
  std::string path{kDefaultConfigFileName};  // empty: no file; the name follows the typed rules
};
extern SaveOffer Offered;

void ResetRunState();
