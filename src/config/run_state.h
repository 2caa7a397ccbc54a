#pragma once
// Program-wide values of one run, shared by the driver, the screens and the colour-file code.
#include <random>
#include <string>

#include "config/config_file_name.h"
#include "textscreen/keys.h"

inline constexpr int kFileNameLimit = 40;

struct RunState {
  KeyEvent CurrentKey{};
  int ScreenRows = 25;
  std::string ConfigFileName{kDefaultConfigFileName};
  bool ConfigFileExists = false;
  std::string InsertModeText = "Insert  ";
  int MonthNumber = 1;
  std::string DayText = "01";
  std::string YearText = "00";
  std::string HourText = "00";
  std::string MinuteText = "00";
  std::mt19937 Random{};
};

extern RunState Run;

void ResetRunState();
// Cuts a name to the 40 characters a colour file name may have.
std::string FileNameText(std::string_view name);
