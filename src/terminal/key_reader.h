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

// Waits up to timeoutMs (-1: no limit) for input, and for the decoder's own waits (a lone ESC)
// as they fall due; appends the events decoded and returns how many, 0 on timeout. Ctrl-Break
// ends the program (255) at once, before any key typed ahead of it is acted on.
int ReadDecoded(KeyDecoder& decoder, const ByteSource& source, int timeoutMs,
                std::vector<KeyOrMouse>& out);
// The events of decoded items, appended; Ctrl-Break among them ends the program as above.
int TakeDecoded(const std::vector<Decoded>& items, std::vector<KeyOrMouse>& out);
