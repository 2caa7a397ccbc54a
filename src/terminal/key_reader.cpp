#include "terminal/key_reader.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "textscreen/error_numbers.h"
#include "textscreen/fatal.h"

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

Decoded NextItem(KeyReader& reader, const KeySource& source) {
  while (reader.items.empty()) ReadMore(reader, source);
  const Decoded item = reader.items.front();
  reader.items.pop_front();
  return item;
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
