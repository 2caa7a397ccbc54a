#include "terminal/key_reader.h"

#include <algorithm>
#include <array>
#include <span>

#include "textscreen/error_numbers.h"
#include "textscreen/fatal.h"

namespace {

// The caller's wait, cut short when the decoder must tick.
int WaitMs(const KeyDecoder& decoder, std::int64_t nowMs, int timeoutMs) {
  const int pending = DecoderWaitMs(decoder, nowMs);
  if (timeoutMs < 0) return pending;
  return pending < 0 ? timeoutMs : std::min(pending, timeoutMs);
}

// One read, through the decoder; when nothing came, the time that passed ends what it ends.
void ReadOnce(KeyDecoder& decoder, const ByteSource& source, int waitMs,
              std::vector<Decoded>& items) {
  std::array<std::uint8_t, 512> buffer{};
  const int count = source.read(buffer.data(), static_cast<int>(buffer.size()), waitMs);
  if (count > 0)
    DecoderFeed(decoder, std::span(buffer.data(), static_cast<std::size_t>(count)), source.nowMs(),
                items);
  else
    DecoderTick(decoder, source.nowMs(), items);
}

}  // namespace

int ReadDecoded(KeyDecoder& decoder, const ByteSource& source, int timeoutMs,
                std::vector<KeyOrMouse>& out) {
  std::vector<Decoded> items;
  ReadOnce(decoder, source, WaitMs(decoder, source.nowMs(), timeoutMs), items);
  for (const Decoded& item : items) {
    if (item.kind == DecodedKind::Break) Fatal(ErrorNumbers::ControlBreak);
  }
  for (const Decoded& item : items) out.push_back(EventOf(item));
  return static_cast<int>(items.size());
}
