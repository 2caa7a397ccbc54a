#pragma once
// --contrast: how readable the scheme is, field by field, by the contrast of its colours.
#include <string>

#include "textscreen/color_vision.h"

inline constexpr int kContrastReadableStatus = 0;
inline constexpr int kContrastLowStatus = 1;

// Appends a line for each field of the five colour screens in the colours of the table as the
// view shows them, lowest contrast first (ties in screen and field order), and a last line
// counting the fields below the levels for text and for large text; 1 when a field is below the
// second, else 0.
int ContrastReport(std::string& out, ColorView view = ColorView::Normal);
