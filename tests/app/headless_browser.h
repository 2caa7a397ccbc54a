#pragma once
// Headless Chromium as the viewer the picture tests look through: a page or picture file is
// opened at a fixed window size, one CSS pixel to a screen pixel, with reduced motion asked for
// (so that nothing blinks away) and nothing fetched from the network, and its screenshot read
// back pixel by pixel.
#include <cstdint>
#include <string>
#include <vector>

#include "picture_pixels.h"

// The browser's program, empty when none is installed.
std::string FindChromium();
// The file shown at width x height pixels. Empty (width 0) when the browser gives no picture;
// `why` then holds the end of its output.
Screenshot ScreenshotOf(const std::string& chromium, const std::string& file, int width, int height,
                        std::string* why);
