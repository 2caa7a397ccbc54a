#include "app/render_command.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "app/date_texts.h"
#include "app/main_menu.h"

namespace {

struct NamedScreen {
  std::string_view name;
  PictureScreen screen;
};

constexpr std::array<NamedScreen, 7> kColorScreens{{
    {"message", PictureScreen::Message},
    {"editor", PictureScreen::Editor},
    {"area", PictureScreen::Area},
    {"find", PictureScreen::Find},
    {"boxes", PictureScreen::Boxes},
    {"keys", PictureScreen::Keys},
    {"help", PictureScreen::Help},
}};

constexpr std::size_t kReproducibleFreeBytes = 640000;
constexpr std::uint32_t kReproducibleSeed = 1;

}  // namespace

void DrawNamedScreen(std::string_view name, const ScreenInputs& inputs) {
  // Every colour screen opens over the menu, which shows only where a screen leaves it.
  MainMenu();
  // A name outside the table matches nothing, which leaves the menu alone as the picture.
  for (const NamedScreen& s : kColorScreens)
    if (s.name == name) DrawScreenPicture(s.screen, inputs);
}

std::vector<Cell> SheetCells(const ScreenInputs& inputs) {
  std::vector<Cell> cells;
  const auto perScreen = static_cast<std::ptrdiff_t>(Screen.rows * kScreenColumns);
  DrawNamedScreen("menu", inputs);
  cells.insert(cells.end(), Screen.cells.begin(), Screen.cells.begin() + perScreen);
  for (const NamedScreen& s : kColorScreens) {
    if (s.screen == PictureScreen::Keys || s.screen == PictureScreen::Help) continue;
    DrawNamedScreen(s.name, inputs);
    cells.insert(cells.end(), Screen.cells.begin(), Screen.cells.begin() + perScreen);
  }
  return cells;
}

std::string_view ColorScreenName(PictureScreen screen) {
  for (const NamedScreen& s : kColorScreens)
    if (s.screen == screen) return s.name;
  return {};
}

std::optional<std::time_t> SourceDateSeconds(std::string_view value) {
  long long seconds = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, seconds);
  // Parsing stops at the first unusable character, so "12x" leaves stop before end and is refused;
  // overflow sets error.
  if (value.empty() || error != std::errc() || stop != end || seconds < 0) return std::nullopt;
  const auto time = static_cast<std::time_t>(seconds);
  std::tm utc{};
  // tm_year counts from 1900: 253402300799, the last second of 9999, passes and the next is
  // refused.
  if (gmtime_r(&time, &utc) == nullptr || utc.tm_year + 1900 > 9999) return std::nullopt;
  return time;
}

ScreenInputs ReproducibleInputs(std::time_t seconds) {
  ScreenInputs inputs{.keys = {}, .dateTexts = DateTextsUtc(seconds), .freeBytes = [] {
                        return kReproducibleFreeBytes;
                      }};
  inputs.random.seed(kReproducibleSeed);
  return inputs;
}
