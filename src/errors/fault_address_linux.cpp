// Linux tells where the program is loaded, walks the stack and gives the interrupted machine
// state to a signal handler; the instruction pointer's place in it depends on the processor.
#include <execinfo.h>
#include <link.h>
#include <ucontext.h>

#include <algorithm>

#include "errors/fault_address.h"

namespace {

// The first object dl_iterate_phdr reports is the program itself.
int TakeFirstObject(dl_phdr_info* info, std::size_t, void* data) {
  auto* image = static_cast<CodeRange*>(data);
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

CodeRange ProgramImageRange() {
  CodeRange found;
  dl_iterate_phdr(TakeFirstObject, &found);
  return found;
}

int CallStack(void** frames, int capacity) { return backtrace(frames, capacity); }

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
  // For an invalid instruction or an arithmetic fault the signal names the instruction itself;
  // for a memory fault it names the memory, which is no code address.
  const bool namesInstruction = info->si_signo == SIGILL || info->si_signo == SIGFPE;
  return namesInstruction ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0;
}
