#pragma once
// The command line: what the user asked for, read before the terminal is touched.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/terminal_output.h"
#include "textscreen/color_vision.h"

enum class Command { Run, Help, Version, Check, Print, Render, Contrast, Fix, Schemes };
enum class PictureFormat { Ansi, Ans, Html, Svg, Png };

inline constexpr int kPictureRowsDefault = 25;

struct CommandLine {
  Command command = Command::Run;
  std::vector<std::string> files;  // the operands: the colour file, or the files to check
  std::string screen;  // --render: menu, message, editor, area, find, boxes, help or all
  std::string scheme;  // --scheme: the built-in scheme in place of FILE's colours
  int rows = kPictureRowsDefault;
  PictureFormat format = PictureFormat::Ansi;
  std::optional<Palette> palette;  // --palette: instead of what COLORTERM says
  std::string error;               // not empty: the one line for standard error, and status 2
  // --view: the picture as the view sees it; the contrast --contrast and --fix measure
  ColorView view = ColorView::Normal;
};

// The arguments after the program name.
CommandLine ParseCommandLine(std::span<const std::string_view> args);
CommandLine ParseCommandLine(int argc, char** argv);

// The screens --render draws, in the order the usage names them.
std::span<const std::string_view> PictureScreenNames();
// --render's name for the sheet of the menu and the five colour screens.
inline constexpr std::string_view kSheetName = "all";

// The --help text: the usage line, every option on a line of its own and the keys in brief.
std::string UsageText();
// The --version line.
std::string VersionText();

inline constexpr int kUsageErrorStatus = 2;
