#pragma once
// The file picker: a modal dialog listing one directory, returning the chosen file's full name.
#include <string>
#include <string_view>

// Gives the picker's settings their defaults (run once at start-up).
void InitPicker();
