#include "errors/fault_address.h"

#include <execinfo.h>
#include <link.h>
#include <ucontext.h>

#include <algorithm>
#include <array>

namespace {

struct ProgramImage {
  std::uintptr_t start = 0;
  std::uintptr_t end = 0;
};

ProgramImage Image;

// The first object dl_iterate_phdr reports is the program itself.
int TakeFirstObject(dl_phdr_info* info, std::size_t, void* data) {
  auto* image = static_cast<ProgramImage*>(data);
  std::uintptr_t low = UINTPTR_MAX;
  std::uintptr_t high = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    if (header.p_type != PT_LOAD) continue;
    low = std::min<std::uintptr_t>(low, header.p_vaddr);
    high = std::max<std::uintptr_t>(high, header.p_vaddr + header.p_memsz);
  }
  if (high > low) {
    image->start = info->dlpi_addr + low;
    image->end = info->dlpi_addr + high;
  }
  return 1;
}

}  // namespace

void FindProgramImage() {
  ProgramImage found;
  dl_iterate_phdr(TakeFirstObject, &found);
  Image = found;
}

bool InProgramImage(std::uintptr_t address) {
  return address >= Image.start && address < Image.end;
}

std::uint32_t ImageOffset(std::uintptr_t address) {
  return static_cast<std::uint32_t>(address - Image.start);
}

std::uintptr_t FaultInstruction(const siginfo_t* info, const void* context) {
  const auto* machine = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
  if (machine != nullptr) return static_cast<std::uintptr_t>(machine->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
  if (machine != nullptr) return static_cast<std::uintptr_t>(machine->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
  if (machine != nullptr) return static_cast<std::uintptr_t>(machine->uc_mcontext.pc);
#else
  (void)machine;
#endif
  return reinterpret_cast<std::uintptr_t>(info->si_addr);
}

// The stack reads: perhaps a tracing library's frames, then the report's own frames (in the
// image), then the run time's terminate and throw machinery (outside it), then the thrower.
std::uintptr_t ThrowSite() {
  std::array<void*, 64> frames{};
  const int count = backtrace(frames.data(), static_cast<int>(frames.size()));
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
