// Code addresses under Windows: the program image as the loader placed it, the stack as the
// system walks it. A fault's address comes with the exception, not from here.
#include <windows.h>

#include "errors/fault_address.h"

CodeRange ProgramImageRange() {
  const auto* base = reinterpret_cast<const unsigned char*>(GetModuleHandleW(nullptr));
  if (base == nullptr) return {};
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const auto start = reinterpret_cast<std::uintptr_t>(base);
  return CodeRange{start, start + nt->OptionalHeader.SizeOfImage};
}

int CallStack(void** frames, int capacity) {
  return RtlCaptureStackBackTrace(0, static_cast<DWORD>(capacity), frames, nullptr);
}

std::uintptr_t FaultInstruction(const siginfo_t*, const void*) { return 0; }
