#include "errors/fault_address.h"

#include <array>

namespace {
CodeRange Image;
}  // namespace

void FindProgramImage() { Image = ProgramImageRange(); }

bool CodeAddressesKnown() { return Image.end > Image.start; }

bool InProgramImage(std::uintptr_t address) {
  return address >= Image.start && address < Image.end;
}

std::uint32_t ImageOffset(std::uintptr_t address) {
  return static_cast<std::uint32_t>(address - Image.start);
}

// The stack reads: perhaps a tracing library's frames, then the report's own frames (in the
// image), then the run time's terminate and throw machinery (outside it), then the thrower.
std::uintptr_t ThrowSite() {
  std::array<void*, 64> frames{};
  const int count = CallStack(frames.data(), static_cast<int>(frames.size()));
  bool inOwnFrames = false;
  bool pastOwnFrames = false;
  for (int i = 0; i < count; ++i) {
    const auto address = reinterpret_cast<std::uintptr_t>(frames[static_cast<std::size_t>(i)]);
    const bool inImage = InProgramImage(address);
    // A return address: the call that threw is the instruction just before it.
    if (inImage && pastOwnFrames) return address - 1;
    if (inImage) inOwnFrames = true;
    if (!inImage && inOwnFrames) pastOwnFrames = true;
  }
  return 0;
}
