#include "screens/screen_picture.h"

#include "screens/message_screen.h"

namespace {

const ScreenTable& TableOf(PictureScreen which) {
  switch (which) {
    case PictureScreen::Editor:
      return EditorScreenTable();
    case PictureScreen::Area:
      return AreaScreenTable();
    case PictureScreen::Find:
      return FindScreenTable();
    case PictureScreen::Boxes:
      return BoxesScreenTable();
    case PictureScreen::Message:
    case PictureScreen::Help:
      break;
  }
  return MessageScreenTable;
}

}  // namespace

void DrawScreenPicture(PictureScreen which) {
  DrawScreenEntry(TableOf(which));
  if (which == PictureScreen::Help) DrawSteps(HelpBoxTable());
}
