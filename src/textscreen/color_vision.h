#pragma once
// How the PC's sixteen colours are seen: the contrast of a pair as the web's accessibility
// guidelines (WCAG 2) measure it, the colours' names, and the colours as eyes with a colour
// vision deficiency see them. Colours are PC colours 0-15 or 0xRRGGBB; everything here is pure.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class ColorView : std::uint8_t { Normal, Protan, Deutan, Tritan, Achroma };

// "normal", "protan", "deutan", "tritan", "achroma".
std::string_view ColorViewName(ColorView view);
std::optional<ColorView> ColorViewNamed(std::string_view name);
// The views in turn; after the last comes normal again.
ColorView NextColorView(ColorView view);

// The contrast below which text is hard to read, and below which even large text is.
inline constexpr int kTextContrastTenths = 45;
inline constexpr int kLargeTextContrastTenths = 30;

// The lighter colour's luminance to the darker's, in tenths, truncated: 210 for 21.0:1.
int ContrastTenths(int rgbA, int rgbB);
// The contrast of a PC attribute's foreground on its background as the view shows them (in the
// view's exact colours); the blink bit changes nothing.
int AttributeContrastTenths(int attr, ColorView view = ColorView::Normal);
// Tenths as the ratio's text: "4.5", "21.0".
std::string ContrastText(int tenths);
// The ratio as the program shows it: "4.5:1", "21.0:1", at most kRatioTextWidth characters.
std::string RatioText(int tenths);
inline constexpr int kRatioTextWidth = 6;

// "black", "blue", ... "white".
std::string_view PcColorName(int pcColor);
// An attribute's colours: "light blue on black"; the blink bit is left out.
std::string AttributeColorsText(int attr);

// The colour's red, green and blue in linear light, 0 to 1.
std::array<double, 3> LinearRgb(int rgb);

// The colour as the view sees it, at full severity.
int SimulatedRgb(ColorView view, int rgb);
// The PC colour nearest to 0xRRGGBB by distance in linear RGB.
int NearestPcColor(int rgb);
// A PC colour as the view shows it: exactly, and as the nearest of the sixteen. Without a view
// they are the VGA colour and the colour itself.
int ViewedRgb(ColorView view, int pcColor);
int ViewedPcColor(ColorView view, int pcColor);
