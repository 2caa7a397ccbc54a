#include "terminal/key_reader.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "terminal/console.h"
#include "terminal/terminal.h"
#include "textscreen/error_numbers.h"
#include "textscreen/fatal.h"
#include "textscreen/screen_layers.h"

namespace {

int MotionCode(MouseMotion& m, int thresholdX, int thresholdY) {
  const int code = m.sumY < -thresholdY   ? MouseCodes::Up
                   : m.sumY > thresholdY  ? MouseCodes::Down
                   : m.sumX < -thresholdX ? MouseCodes::Left
                   : m.sumX > thresholdX  ? MouseCodes::Right
                                          : 0;
  if (code != 0) {
    m.sumX = 0;
    m.sumY = 0;
  }
  return code;
}

// Bytes from a source that gives bytes, through the decoder; how many came.
int ReadBytes(KeyReader& reader, const KeySource& source, int waitMs, std::vector<Decoded>& out) {
  std::array<std::uint8_t, 512> buffer{};
  const int count = source.read(buffer.data(), static_cast<int>(buffer.size()), waitMs);
  if (count <= 0) return 0;
  DecoderFeed(reader.decoder, std::span(buffer.data(), static_cast<std::size_t>(count)),
              source.nowMs(), out);
  return count;
}

// Waits once for input (or for the decoder's timeout) and queues what it decodes. Ctrl-Break
// ends the program at once, before any key typed ahead of it is acted on.
void ReadMore(KeyReader& reader, const KeySource& source) {
  // A new size is taken before the terminal is brought up to date, so that what it is shown
  // is already laid out at that size.
  if (WindowSize size; source.resized != nullptr && source.resized(size)) {
    reader.items.push_back(Decoded{.kind = DecodedKind::Resize, .size = size});
    return;
  }
  source.beforeWait();
  const int wait = DecoderWaitMs(reader.decoder, source.nowMs());
  std::vector<Decoded> out;
  if (source.readEvents != nullptr) {
    constexpr int kCapacity = 512;
    out.resize(kCapacity);
    out.resize(
        static_cast<std::size_t>(std::max(0, source.readEvents(out.data(), kCapacity, wait))));
  } else if (ReadBytes(reader, source, wait, out) == 0) {
    DecoderTick(reader.decoder, source.nowMs(), out);
  }
  for (const Decoded& item : out) {
    if (item.kind == DecodedKind::Break) Fatal(ErrorNumbers::ControlBreak);
  }
  reader.items.insert(reader.items.end(), out.begin(), out.end());
}

// A window the screen fits in gives it its height, up to 50 rows, and everything open is drawn
// again at that height. (A smaller one shows a notice instead; the screen keeps its height until
// the window is enlarged.)
void FollowWindow(WindowSize size) {
  if (!WindowFits(size)) return;
  Console.lastRow = size.rows - 1;
  const int screenRows = std::min(size.rows, kMaxScreenRows);
  if (screenRows != Screen.rows) DrawLayersAt(screenRows);
}

// A new size of the window is followed here, for every loop: the screen takes the height and
// everything open is drawn again on it before the next wait presents it.
Decoded NextItem(KeyReader& reader, const KeySource& source) {
  for (;;) {
    while (reader.items.empty()) ReadMore(reader, source);
    const Decoded item = reader.items.front();
    reader.items.pop_front();
    if (item.kind != DecodedKind::Resize) return item;
    FollowWindow(item.size);
  }
}

}  // namespace

int MouseCodeOf(MouseMotion& motion, const MouseEvent& event, int thresholdX, int thresholdY) {
  if (motion.known) {
    motion.sumX += event.column - motion.column;
    motion.sumY += event.row - motion.row;
  }
  motion.known = true;
  motion.column = event.column;
  motion.row = event.row;
  if (event.kind == MouseKind::Motion) return MotionCode(motion, thresholdX, thresholdY);
  if (event.kind == MouseKind::Release) return 0;
  switch (event.button) {
    case MouseButton::Left:
      return MouseCodes::LeftButton;
    case MouseButton::Right:
      return MouseCodes::RightButton;
    case MouseButton::WheelUp:
      return MouseCodes::Up;
    case MouseButton::WheelDown:
      return MouseCodes::Down;
    case MouseButton::Middle:
    case MouseButton::None:
      return 0;
  }
  return 0;
}

KeyEvent ReaderNextKey(KeyReader& reader, const KeySource& source) {
  for (;;) {
    const Decoded item = NextItem(reader, source);
    if (item.kind == DecodedKind::Key) return item.key;
  }
}

KeyOrMouse ReaderNextKeyOrPress(KeyReader& reader, const KeySource& source) {
  for (;;) {
    const Decoded item = NextItem(reader, source);
    if (item.kind == DecodedKind::Key) return item.key;
    if (item.kind == DecodedKind::Mouse && item.mouse.kind == MouseKind::Press) return item.mouse;
  }
}

InputEvent ReaderNextInput(KeyReader& reader, const KeySource& source, int thresholdX,
                           int thresholdY) {
  for (;;) {
    const Decoded item = NextItem(reader, source);
    if (item.kind == DecodedKind::Key) return InputEvent{CodeOf(item.key), false, {}};
    if (item.kind == DecodedKind::Mouse)
      return InputEvent{MouseCodeOf(reader.motion, item.mouse, thresholdX, thresholdY), true,
                        item.mouse};
  }
}

int ReaderNextCode(KeyReader& reader, const KeySource& source, int thresholdX, int thresholdY) {
  for (;;) {
    const InputEvent input = ReaderNextInput(reader, source, thresholdX, thresholdY);
    if (input.code != 0) return input.code;
  }
}
