// Decoder throughput on a mix of what terminals send: typing, cursor and function keys,
// modified keys, characters beyond ASCII, mouse motion reports and a paste-sized burst.
// Prints bytes and items per second; fed in small chunks, as a terminal read returns them.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "textscreen/key_decoder.h"

namespace {

std::string MixedInput() {
  std::string one;
  one += "The quick brown fox jumps over the lazy dog 0123456789\r";
  one += "\x1b[A\x1b[B\x1b[C\x1b[D\x1bOA\x1b[1;5H\x1b[5;5~\x1b[21;3~\x1bOP\x1b[[A";
  one += "\x1bq\x1bM\x7f\x08\t";
  one += "\xc3\xa9\xe2\x96\x91\xe2\x82\xac";
  for (int x = 1; x <= 20; ++x) one += "\x1b[<35;" + std::to_string(x) + ";12M";
  one += "\x1b[<0;20;12M\x1b[<0;20;12m\x1b[<64;20;12M";
  one += "\x1b[?62;22c\x1b[99~";
  std::string all;
  while (all.size() < (64u << 20)) all += one;
  return all;
}

}  // namespace

int main() {
  const std::string input = MixedInput();
  const auto* data = reinterpret_cast<const std::uint8_t*>(input.data());
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{16}, std::size_t{512}}) {
    KeyDecoder decoder;
    std::vector<Decoded> out;
    out.reserve(4096);
    std::size_t items = 0;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t at = 0; at < input.size(); at += chunk) {
      const std::size_t n = std::min(chunk, input.size() - at);
      DecoderFeed(decoder, {data + at, n}, 0, out);
      items += out.size();
      out.clear();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "key decoder, %4zu-byte reads: %8.1f MB/s, %6.2f M items/s (%zu bytes, %zu items)\n", chunk,
        static_cast<double>(input.size()) / seconds / 1e6,
        static_cast<double>(items) / seconds / 1e6, input.size(), items);
  }
  return 0;
}
