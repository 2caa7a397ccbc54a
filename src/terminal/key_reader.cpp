#include "terminal/key_reader.h"

#include <algorithm>
#include <array>
#include <span>

#include "textscreen/error_numbers.h"
#include "textscreen/fatal.h"

namespace {

// The wait for the next read: the caller's time left, cut short when the decoder must tick.
int NextWaitMs(const KeyDecoder& decoder, std::int64_t nowMs, std::int64_t deadlineMs) {
  const int pending = DecoderWaitMs(decoder, nowMs);
  if (deadlineMs < 0) return pending;
  const int left = static_cast<int>(std::max<std::int64_t>(0, deadlineMs - nowMs));
  return pending < 0 ? left : std::min(pending, left);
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

int TakeDecoded(const std::vector<Decoded>& items, std::vector<KeyOrMouse>& out) {
  for (const Decoded& item : items) {
    if (item.kind == DecodedKind::Break) Fatal(ErrorNumbers::ControlBreak);
  }
  for (const Decoded& item : items) out.push_back(EventOf(item));
  return static_cast<int>(items.size());
}

int ReadDecoded(KeyDecoder& decoder, const ByteSource& source, int timeoutMs,
                std::vector<KeyOrMouse>& out) {
  const std::int64_t deadline = timeoutMs < 0 ? -1 : source.nowMs() + timeoutMs;
  for (;;) {
    std::vector<Decoded> items;
    ReadOnce(decoder, source, NextWaitMs(decoder, source.nowMs(), deadline), items);
    const int count = TakeDecoded(items, out);
    if (count > 0 || (deadline >= 0 && source.nowMs() >= deadline)) return count;
  }
}
