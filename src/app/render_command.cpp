#include "app/render_command.h"

#include <array>

#include "app/main_menu.h"

namespace {

struct NamedScreen {
  std::string_view name;
  PictureScreen screen;
};

constexpr std::array<NamedScreen, 6> kColorScreens{{
    {"message", PictureScreen::Message},
    {"editor", PictureScreen::Editor},
    {"area", PictureScreen::Area},
    {"find", PictureScreen::Find},
    {"boxes", PictureScreen::Boxes},
    {"help", PictureScreen::Help},
}};

}  // namespace

void DrawNamedScreen(std::string_view name, const ScreenInputs& inputs) {
  // Every colour screen opens over the menu, which shows only where a screen leaves it.
  MainMenu();
  for (const NamedScreen& s : kColorScreens)
    if (s.name == name) DrawScreenPicture(s.screen, inputs);
}

std::string_view ColorScreenName(PictureScreen screen) {
  for (const NamedScreen& s : kColorScreens)
    if (s.screen == screen) return s.name;
  return {};
}
