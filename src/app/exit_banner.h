#pragma once
// The lines written on standard output at the normal end of the program.
#include <string>
#include <string_view>

#include "dialogs/save_prompt.h"

// What the banner says about the colour scheme after the save prompt; the file's name with its
// control characters escaped.
std::string SaveNotice(const SaveOutcome& outcome);
// The banner; notice, when not empty, is its first line in yellow.
void ExitBanner(std::string_view notice);
