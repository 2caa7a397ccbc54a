#include "app/png_picture.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <png.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/picture_glyphs.h"
#include "textscreen/cp437.h"
#include "textscreen/presenter.h"

namespace {

// The faces the SVG asks for first, then whatever fontconfig takes for monospace.
constexpr const char* kFontPattern = "DejaVu Sans Mono,Liberation Mono,Noto Sans Mono,monospace";

// The pixels of one character, one byte a pixel (1 for ink), placed against the cell's top left.
struct GlyphInk {
  int left = 0;
  int top = 0;  // from the cell's top
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> ink;
};

// The file of the monospace face fontconfig matches, if the match is one. The configuration is
// the picture's own, so that nothing of fontconfig outlives it.
std::optional<std::string> MatchMonospace(FcConfig* config) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFontPattern));
  if (pattern == nullptr) return std::nullopt;
  FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return std::nullopt;
  std::optional<std::string> file;
  FcChar8* name = nullptr;
  int spacing = FC_PROPORTIONAL;
  if (FcPatternGetString(match, FC_FILE, 0, &name) == FcResultMatch &&
      FcPatternGetInteger(match, FC_SPACING, 0, &spacing) == FcResultMatch && spacing >= FC_MONO)
    file = reinterpret_cast<const char*>(name);
  FcPatternDestroy(match);
  return file;
}

std::optional<std::string> MonospaceFontFile() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return std::nullopt;
  std::optional<std::string> file = MatchMonospace(config);
  FcConfigDestroy(config);
  return file;
}

struct FreeTypeFont {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~FreeTypeFont() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

bool OpenFont(FreeTypeFont& font, const std::string& file) {
  return FT_Init_FreeType(&font.library) == 0 &&
         FT_New_Face(font.library, file.c_str(), 0, &font.face) == 0 &&
         FT_Set_Pixel_Sizes(font.face, 0, kPictureFontSize) == 0;
}

// The character as the hinted one-bit renderer draws it, its origin on the cell's baseline.
GlyphInk RenderGlyph(FT_Face face, std::uint8_t ch) {
  GlyphInk glyph;
  if (FT_Load_Char(face, Cp437ToUnicode(ch), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
    return glyph;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  glyph.left = slot->bitmap_left;
  glyph.top = kPictureBaseline - slot->bitmap_top;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  glyph.ink.resize(static_cast<std::size_t>(glyph.width * glyph.height));
  for (int y = 0; y < glyph.height; ++y)
    for (int x = 0; x < glyph.width; ++x) {
      const std::uint8_t byte = bitmap.buffer[y * bitmap.pitch + x / 8];
      glyph.ink[static_cast<std::size_t>(y * glyph.width + x)] = (byte >> (7 - x % 8)) & 1;
    }
  return glyph;
}

// One byte a pixel: the PC colour it shows, which the PNG's palette maps to the view's colour.
struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  void Fill(int x0, int y0, int w, int h, int color) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x)
        pixels[static_cast<std::size_t>(y * width + x)] = static_cast<std::uint8_t>(color);
  }
};

// The character's ink within its own cell only, so that no glyph reaches a neighbour.
void DrawInk(Canvas& canvas, int x0, int y0, const GlyphInk& glyph, int color) {
  for (int y = 0; y < glyph.height; ++y)
    for (int x = 0; x < glyph.width; ++x) {
      const int cx = glyph.left + x, cy = glyph.top + y;
      if (cx < 0 || cy < 0 || cx >= kPictureCellWidth || cy >= kPictureCellHeight) continue;
      if (glyph.ink[static_cast<std::size_t>(y * glyph.width + x)] != 0)
        canvas.Fill(x0 + cx, y0 + cy, 1, 1, color);
    }
}

class Glyphs {
 public:
  explicit Glyphs(FT_Face face) : face_(face) {}
  const GlyphInk& Of(std::uint8_t ch) {
    std::optional<GlyphInk>& glyph = cache_[ch];
    if (!glyph) glyph = RenderGlyph(face_, ch);
    return *glyph;
  }

 private:
  FT_Face face_;
  std::array<std::optional<GlyphInk>, 256> cache_{};
};

void DrawCell(Canvas& canvas, int column, int row, const Cell& cell, Glyphs& glyphs) {
  const int x0 = column * kPictureCellWidth, y0 = row * kPictureCellHeight;
  const int fg = ForegroundOf(cell.attr);
  canvas.Fill(x0, y0, kPictureCellWidth, kPictureCellHeight, BackgroundOf(cell.attr));
  if (IsBlankChar(cell.ch)) return;
  if (IsDrawnGlyph(cell.ch)) {
    for (const GlyphRect& r : DrawnGlyphRects(cell.ch))
      canvas.Fill(x0 + r.x, y0 + r.y, r.width, r.height, fg);
    return;
  }
  DrawInk(canvas, x0, y0, glyphs.Of(cell.ch), fg);
}

std::string EncodePng(const Canvas& canvas, ColorView view) {
  std::array<std::uint8_t, 16 * 3> palette{};
  for (int c = 0; c < 16; ++c) {
    const int rgb = ViewedRgb(view, c);
    palette[static_cast<std::size_t>(c * 3)] = static_cast<std::uint8_t>(rgb >> 16);
    palette[static_cast<std::size_t>(c * 3 + 1)] = static_cast<std::uint8_t>(rgb >> 8);
    palette[static_cast<std::size_t>(c * 3 + 2)] = static_cast<std::uint8_t>(rgb);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(canvas.width);
  image.height = static_cast<png_uint_32>(canvas.height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 16;
  png_alloc_size_t size = 0;
  if (png_image_write_to_memory(&image, nullptr, &size, 0, canvas.pixels.data(), 0,
                                palette.data()) == 0)
    return {};
  std::string bytes(size, '\0');
  if (png_image_write_to_memory(&image, bytes.data(), &size, 0, canvas.pixels.data(), 0,
                                palette.data()) == 0)
    return {};
  bytes.resize(size);
  return bytes;
}

}  // namespace

bool PngPicturesBuiltIn() { return true; }

std::string PngPicture(const PictureCells& screen, ColorView view, std::string* problem) {
  const std::optional<std::string> file = MonospaceFontFile();
  FreeTypeFont font;
  if (!file || !OpenFont(font, *file)) {
    if (problem != nullptr) *problem = "no monospace font found for the png picture";
    return {};
  }
  Glyphs glyphs(font.face);
  Canvas canvas{kScreenColumns * kPictureCellWidth, screen.rows * kPictureCellHeight, {}};
  canvas.pixels.resize(static_cast<std::size_t>(canvas.width * canvas.height));
  for (int row = 0; row < screen.rows; ++row)
    for (int column = 0; column < kScreenColumns; ++column)
      DrawCell(canvas, column, row,
               screen.cells[static_cast<std::size_t>(row * kScreenColumns + column)], glyphs);
  std::string bytes = EncodePng(canvas, view);
  if (bytes.empty() && problem != nullptr) *problem = "the png picture could not be made";
  return bytes;
}
