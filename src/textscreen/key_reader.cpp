// The key reader: pulls bytes from its source through the decoder until an item the caller
// wants comes out; whatever else was decoded waits for the next call.
#include <array>

#include "textscreen/fatal.h"
#include "textscreen/key_decoder.h"

namespace {

constexpr int kCtrlBreakNumber = 255;

// Rows are tested before columns, and a sum equal to its threshold gives nothing yet. With
// thresholds 8 and 4, sums of 9 across and 5 down give Down, and the 9 is cleared too.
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

// Waits once for input (or for the decoder's timeout) and queues what it decodes. Ctrl-Break
// ends the program at once, before any key typed ahead of it is acted on.
void ReadMore(KeyReader& reader, const KeySource& source) {
  source.beforeWait();
  std::array<std::uint8_t, 512> buffer{};
  const int wait = DecoderWaitMs(reader.decoder, source.nowMs());
  const int count = source.read(buffer.data(), static_cast<int>(buffer.size()), wait);
  std::vector<Decoded> out;
  if (count > 0) {
    const std::span<const std::uint8_t> bytes(buffer.data(), static_cast<std::size_t>(count));
    DecoderFeed(reader.decoder, bytes, source.nowMs(), out);
  } else {
    DecoderTick(reader.decoder, source.nowMs(), out);
  }
  for (const Decoded& item : out) {
    if (item.kind == DecodedKind::Break) Fatal(kCtrlBreakNumber);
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

int MouseCodeOf(MouseMotion& motion, const MouseReport& report, int thresholdX, int thresholdY) {
  if (motion.known) {
    motion.sumX += report.column - motion.column;
    motion.sumY += report.row - motion.row;
  }
  motion.known = true;
  motion.column = report.column;
  motion.row = report.row;
  switch (report.action) {
    case MouseAction::Press:
      return report.button == MouseButton::Left    ? MouseCodes::LeftButton
             : report.button == MouseButton::Right ? MouseCodes::RightButton
                                                   : 0;
    case MouseAction::WheelUp:
      return MouseCodes::Up;
    case MouseAction::WheelDown:
      return MouseCodes::Down;
    case MouseAction::Motion:
      return MotionCode(motion, thresholdX, thresholdY);
    case MouseAction::Release:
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

int ReaderNextCode(KeyReader& reader, const KeySource& source, int thresholdX, int thresholdY) {
  for (;;) {
    const Decoded item = NextItem(reader, source);
    if (item.kind == DecodedKind::Key) return CodeOf(item.key);
    const int code = MouseCodeOf(reader.motion, item.mouse, thresholdX, thresholdY);
    if (code != 0) return code;
  }
}
