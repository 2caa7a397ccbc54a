#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "app/manual_place.h"
#include "app/png_picture.h"
#include "config/config_file_name.h"
#include "config/schemes.h"
#include "textscreen/text.h"
#include "version.h"

namespace {

constexpr std::array<std::string_view, 8> kScreenNames{"menu", "message", "editor", "area",
                                                       "find", "boxes",   "keys",   "help"};

struct FormatName {
  std::string_view name;
  PictureFormat format;
};
constexpr std::array<FormatName, 5> kFormatNames{{{"ansi", PictureFormat::Ansi},
                                                  {"ans", PictureFormat::Ans},
                                                  {"html", PictureFormat::Html},
                                                  {"svg", PictureFormat::Svg},
                                                  {"png", PictureFormat::Png}}};

// What the options have set so far, beyond the command line itself.
struct ParseState {
  CommandLine line;
  bool pictureOption = false;  // --rows or --format seen
  std::string pictureName;     // the first of them, for the message
  bool viewOption = false;     // --view seen
  bool stop = false;           // --help or --version: the rest is not read
};

using Apply = std::string (*)(ParseState& state, std::string_view value);

// A valueName that is not empty is also the word shown when the value is missing. The shown text
// is not built from the other fields, so a renamed option must be changed in both.
struct OptionInfo {
  char shortName;  // 0: none
  std::string_view longName;
  std::string_view valueName;  // empty: the option takes no value
  std::string_view shown;      // the option as the usage shows it
  std::string_view help;
  Apply apply;
};

// What the user typed, quoted as the one line on standard error may show it.
std::string Quoted(std::string_view text) { return "'" + EscapedForTerminal(text) + "'"; }

// Giving the same command twice is accepted. With '--check --print' the second option fails, and
// the message names '--print'.
std::string SetCommand(ParseState& state, Command command, std::string_view option) {
  if (state.line.command != Command::Run && state.line.command != command)
    return Quoted(option) + " cannot go with another command option";
  state.line.command = command;
  return {};
}

// Sets the command directly, not through SetCommand, so that '--check --help' shows the help
// instead of a clash. A problem in an earlier argument still comes first, as it ends the parse
// before this is reached.
std::string ApplyHelp(ParseState& state, std::string_view) {
  state.line.command = Command::Help;
  state.stop = true;
  return {};
}

std::string ApplyVersion(ParseState& state, std::string_view) {
  state.line.command = Command::Version;
  state.stop = true;
  return {};
}

std::string ApplyCheck(ParseState& state, std::string_view) {
  return SetCommand(state, Command::Check, "--check");
}

std::string ApplyPrint(ParseState& state, std::string_view) {
  return SetCommand(state, Command::Print, "--print");
}

std::string ApplyContrast(ParseState& state, std::string_view) {
  return SetCommand(state, Command::Contrast, "--contrast");
}

std::string ApplyFix(ParseState& state, std::string_view) {
  return SetCommand(state, Command::Fix, "--fix");
}

std::string ApplySchemes(ParseState& state, std::string_view) {
  return SetCommand(state, Command::Schemes, "--schemes");
}

std::string SchemeNames() {
  std::string names;
  for (const Scheme& scheme : BuiltInSchemes())
    names += (names.empty() ? "" : ", ") + std::string(scheme.name);
  return names;
}

std::string ApplyScheme(ParseState& state, std::string_view value) {
  if (SchemeNamed(value) == nullptr)
    return "unknown scheme " + Quoted(value) + " for '--scheme' (" + SchemeNames() + ")";
  state.line.scheme = std::string(value);
  return {};
}

std::string ApplyRender(ParseState& state, std::string_view value) {
  if (std::find(kScreenNames.begin(), kScreenNames.end(), value) == kScreenNames.end() &&
      value != kSheetName)
    return "unknown screen " + Quoted(value) + " for '--render'";
  state.line.screen = std::string(value);
  return SetCommand(state, Command::Render, "--render");
}

// Only records that the option was seen, as '--render' may still follow. With '--rows 30 --view
// protan' and no '--render', the message names '--rows', the first of them.
void NotePictureOption(ParseState& state, std::string_view option) {
  if (!state.pictureOption) state.pictureName = std::string(option);
  state.pictureOption = true;
}

// The whole text must be a number: '30x' stops at the x and is refused, and so are an empty text,
// a leading blank or plus sign, and a number too large for int. A minus sign is read, so callers
// must check the range.
std::optional<int> WholeNumber(std::string_view text) {
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return number;
}

std::string ApplyRows(ParseState& state, std::string_view value) {
  NotePictureOption(state, "--rows");
  const std::optional<int> rows = WholeNumber(value);
  if (!rows || *rows < 25 || *rows > 50) return "'--rows' takes 25 to 50, not " + Quoted(value);
  state.line.rows = *rows;
  return {};
}

std::string ApplyFormat(ParseState& state, std::string_view value) {
  NotePictureOption(state, "--format");
  for (const FormatName& f : kFormatNames)
    if (f.name == value) {
      if (f.format == PictureFormat::Png && !PngPicturesBuiltIn())
        return "the png format is not built into this hueforge";
      state.line.format = f.format;
      return {};
    }
  return "unknown format " + Quoted(value) + " for '--format' (ansi, ans, html, svg or png)";
}

// Does not call NotePictureOption, so '--palette' may be given without '--render'.
std::string ApplyPalette(ParseState& state, std::string_view value) {
  state.line.palette = PaletteNamed(value);
  if (!state.line.palette)
    return "unknown palette " + Quoted(value) + " for '--palette' (vga or terminal)";
  return {};
}

// Every view but the normal one, which a picture without --view is drawn in.
std::string ApplyView(ParseState& state, std::string_view value) {
  state.viewOption = true;
  const std::optional<ColorView> view = ColorViewNamed(value);
  if (!view || *view == ColorView::Normal)
    return "unknown view " + Quoted(value) + " for '--view' (protan, deutan, tritan or achroma)";
  state.line.view = *view;
  return {};
}

// clang-format off
constexpr std::array<OptionInfo, 13> kOptions{{
    {'h', "help", "", "-h, --help", "show this help and end", ApplyHelp},
    {'V', "version", "", "-V, --version", "show the version and end", ApplyVersion},
    {0, "check", "", "    --check FILE...", "report what in each FILE is not read as written", ApplyCheck},
    {0, "print", "", "    --print [FILE]", "write the scheme to standard output as a save writes it", ApplyPrint},
    {0, "contrast", "", "    --contrast [FILE]", "list each field's contrast ratio, lowest first", ApplyContrast},
    {0, "fix", "", "    --fix [FILE]", "write the scheme with every field made readable", ApplyFix},
    {0, "scheme", "NAME", "    --scheme NAME", "start from the built-in scheme NAME (see below)", ApplyScheme},
    {0, "schemes", "", "    --schemes", "list the built-in schemes", ApplySchemes},
    {0, "render", "SCREEN", "    --render SCREEN", "draw SCREEN to standard output (see below)", ApplyRender},
    {0, "rows", "N", "    --rows N", "the picture's rows, 25 to 50 (default 25)", ApplyRows},
    {0, "format", "F", "    --format F", "the picture: ansi (default), ans, html, svg or png", ApplyFormat},
    {0, "view", "V", "    --view V", "colour vision V: protan, deutan, tritan or achroma", ApplyView},
    {0, "palette", "P", "    --palette P", "colours: vga (the exact RGB) or terminal (its own)", ApplyPalette},
}};
// clang-format on

const OptionInfo* FindLong(std::string_view name) {
  // Only the full name matches; a shortened '--ver' is unknown. The pointer leads into the
  // constant table and stays valid.
  for (const OptionInfo& o : kOptions)
    if (o.longName == name) return &o;
  return nullptr;
}

const OptionInfo* FindShort(std::string_view arg) {
  // Short options cannot be joined or carry a value with '=': '-hV' is one unknown option.
  if (arg.size() != 2) return nullptr;
  for (const OptionInfo& o : kOptions)
    if (o.shortName != 0 && o.shortName == arg[1]) return &o;
  return nullptr;
}

std::string WithHint(std::string_view problem) {
  return "hueforge: " + std::string(problem) + " (see 'hueforge --help')";
}

// One option at args[i]; advances i past a value it takes from the next argument.
std::string ReadOption(ParseState& state, std::span<const std::string_view> args, std::size_t& i) {
  const std::string_view arg = args[i];
  const bool isLong = arg.starts_with("--");
  // Only the first '=' of a long option splits it: '--rows=30' gives the name '--rows' and the
  // value '30'. Without one, equals is npos and the name is the whole argument.
  const std::size_t equals = isLong ? arg.find('=') : std::string_view::npos;
  const std::string_view name = arg.substr(0, equals);
  const OptionInfo* option = isLong ? FindLong(name.substr(2)) : FindShort(arg);
  if (option == nullptr) return "unknown option " + Quoted(name);
  std::string_view value;
  if (option->valueName.empty()) {
    if (equals != std::string_view::npos) return Quoted(name) + " takes no value";
  } else if (equals != std::string_view::npos) {
    value = arg.substr(equals + 1);
  } else if (i + 1 < args.size()) {
    // The next argument is taken whatever it looks like, so in '--rows --help' the value is
    // '--help', which ApplyRows refuses. Since i is the caller's own index, the loop does not read
    // the value again as a file.
    value = args[++i];
  } else {
    return Quoted(name) + " needs a value (" + std::string(option->valueName) + ")";
  }
  return option->apply(state, value);
}

bool Measures(Command command) {
  return command == Command::Render || command == Command::Contrast || command == Command::Fix;
}

bool ReadsAScheme(Command command) {
  return command != Command::Check && command != Command::Schemes;
}

std::string CheckOperands(const ParseState& state) {
  const CommandLine& line = state.line;
  if (state.pictureOption && line.command != Command::Render)
    return Quoted(state.pictureName) + " goes only with '--render'";
  if (state.viewOption && !Measures(line.command))
    return "'--view' goes only with '--render', '--contrast' or '--fix'";
  if (!line.scheme.empty() && !ReadsAScheme(line.command))
    return "'--scheme' does not go with '--check' or '--schemes'";
  if (!line.scheme.empty() && line.command != Command::Run && !line.files.empty())
    return "'--scheme' takes the place of FILE, not also " + Quoted(line.files[0]);
  if (line.command == Command::Schemes && !line.files.empty())
    return "'--schemes' takes no FILE, not " + Quoted(line.files[0]);
  if (line.command == Command::Check && line.files.empty()) return "'--check' needs a FILE";
  if (line.command != Command::Check && line.files.size() > 1)
    return "one FILE at most, not also " + Quoted(line.files[1]);
  return {};
}

// Before and after the default file's name.
constexpr const char* kOperandNotes =
    "      --                end of the options: what follows is a FILE\n\n"
    "SCREEN: menu, message, editor, area, find, boxes, keys (all 35 colours),\n"
    "  help (over the message screen), or all (the menu and the five colour\n"
    "  screens on one sheet).\n";
constexpr const char* kFileNotes =
    "--check takes one or more FILEs; --print, --contrast, --fix and --render\n"
    "  read FILE (or the colours of --scheme), else ";
constexpr const char* kKeyNotes =
    ".\n\n"
    "Menu keys: M E A F B open a colour screen, K all 35 colours by key, L loads\n"
    "  a colour file, G a built-in scheme, F1 help, Q quits (and asks whether to\n"
    "  save); a click on a line opens it.\n"
    "Colour screens: Up/Down foreground, Right/Left background, B blink,\n"
    "  Space or Tab next field, Shift+Tab previous field, D default colour,\n"
    "  C readable colours, U undo, R redo, P palette, V colour vision view,\n"
    "  F1 help, Esc back to the menu; a click picks the field of a cell, the\n"
    "  wheel is Up/Down. A field set to 0 is read back as unset: the status line\n"
    "  says so.\n"
    "Name entry on saving: Left/Right/Home/End move the cursor, Backspace and\n"
    "  Delete erase before and under it, Enter or Esc writes the file.\n\n"
    "Exit status: 0 done; 1 something to report (--check, --contrast) or no\n"
    "  terminal; 2 a wrong command line or a file that cannot be read;\n"
    "  otherwise the error number of the report.\n";

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> args) {
  ParseState state;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size() && !state.stop; ++i) {
    const std::string_view arg = args[i];
    std::string problem;
    // After '--' even '-x' is a file. A lone '-' is a file at any point, because an option needs
    // more than one character.
    if (!optionsEnded && arg == "--")
      optionsEnded = true;
    else if (!optionsEnded && arg.size() > 1 && arg[0] == '-')
      problem = ReadOption(state, args, i);
    else
      state.line.files.emplace_back(arg);
    if (!problem.empty()) {
      // The fields set before the problem are returned as they are, so a caller has to look at
      // error before using them.
      state.line.error = WithHint(problem);
      return state.line;
    }
  }
  // Help and version ignore the operands: 'a b --help' drops both files and skips the check that
  // would refuse the second.
  if (state.stop) state.line.files.clear();
  if (std::string problem = state.stop ? "" : CheckOperands(state); !problem.empty())
    state.line.error = WithHint(problem);
  return state.line;
}

// Index 0 is the program name. The views borrow argv only during the parse, as the result keeps
// its own copies of the texts.
CommandLine ParseCommandLine(int argc, char** argv) {
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return ParseCommandLine(args);
}

std::span<const std::string_view> PictureScreenNames() { return kScreenNames; }

std::string UsageText() {
  const std::string fileName(kDefaultConfigFileName);
  std::string text =
      "Usage: hueforge [OPTIONS] [FILE]\n"
      "Edits the colour scheme of the Pavix mail reader; FILE takes the place of\n" +
      fileName + ".\n\n";
  for (const OptionInfo& o : kOptions) {
    std::string left = "  " + std::string(o.shown);
    left.resize(std::max<std::size_t>(left.size() + 1, 24), ' ');
    text += left + std::string(o.help) + "\n";
  }
  return text + kOperandNotes + "NAME: " + SchemeNames() + ".\n" + kFileNotes + fileName +
         kKeyNotes + "The manual: " + kWhereTheManualIs + "\n";
}

// Joined at compile time, so HUEFORGE_VERSION must be a string literal.
std::string VersionText() { return "hueforge " HUEFORGE_VERSION "\n"; }
