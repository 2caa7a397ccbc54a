#pragma once
// The key reader: pulls bytes from a source (the terminal, or a script in tests) through the key
// decoder until key or mouse events come out.
#include <cstdint>
#include <vector>

#include "textscreen/key_decoder.h"
#include "textscreen/keys.h"

// Where the key reader gets its bytes and its time.
struct ByteSource {
  int (*read)(std::uint8_t* buffer, int size, int timeoutMs);  // 0 on timeout
  std::int64_t (*nowMs)();
};

// Waits once for input, up to timeoutMs (-1: no limit) and no longer than the decoder's own wait
// (a lone ESC) runs; appends the events decoded and returns how many, often 0 when the read
// gave none. Ctrl-Break ends the program (255) at once, before any key typed ahead of it is
// acted on.
int ReadDecoded(KeyDecoder& decoder, const ByteSource& source, int timeoutMs,
                std::vector<KeyOrMouse>& out);
