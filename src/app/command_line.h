#pragma once
// The command line: what the user asked for, read before the terminal is touched.
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class Command { Run, Help, Version, Check, Print, Render };
enum class PictureFormat { Ansi, Ans, Html, Svg };
enum class Palette { Automatic, Vga, Terminal };

inline constexpr int kPictureRowsDefault = 25;

struct CommandLine {
  Command command = Command::Run;
  std::vector<std::string> files;  // the operands: the colour file, or the files to check
  std::string screen;              // --render: menu, message, editor, area, find, boxes, help
  int rows = kPictureRowsDefault;
  PictureFormat format = PictureFormat::Ansi;
  Palette palette = Palette::Automatic;
  std::string error;  // not empty: the one line for standard error, and status 2
};

// The arguments after the program name.
CommandLine ParseCommandLine(std::span<const std::string_view> args);
CommandLine ParseCommandLine(int argc, char** argv);

// The screens --render draws, in the order the usage names them.
std::span<const std::string_view> PictureScreenNames();

// The --help text: the usage line, every option on a line of its own and the keys in brief.
std::string UsageText();
// The --version line.
std::string VersionText();

inline constexpr int kUsageErrorStatus = 2;
