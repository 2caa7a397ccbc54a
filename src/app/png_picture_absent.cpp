// In place of png_picture.cpp where the build has no libpng, FreeType or fontconfig.
#include "app/png_picture.h"

bool PngPicturesBuiltIn() { return false; }

std::string PngPicture(const PictureCells&, ColorView, std::string* problem) {
  if (problem != nullptr) *problem = "the png format is not built into this hueforge";
  return {};
}
