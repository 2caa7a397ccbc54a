#pragma once
// Code addresses as the report prints them: offsets from the start of the program image.
// Internal header: only src/errors and its tests include it.
#include <csignal>
#include <cstdint>

// Finds the program image once, at installation, so that a signal handler only subtracts.
void FindProgramImage();
// Whether this system told where the image lies: without it no fault or throw has an address.
bool CodeAddressesKnown();
bool InProgramImage(std::uintptr_t address);
// The offset from the image start, kept to 32 bits (segment = bits above 16, offset = low 16).
std::uint32_t ImageOffset(std::uintptr_t address);
// Inside the handler of an uncaught exception: the program's own code that threw it (the first
// frame of the image beyond the run time's throwing machinery), 0 when none is found.
std::uintptr_t ThrowSite();

// What the system's own file tells (fault_address_linux.cpp, else fault_address_plain.cpp).
struct CodeRange {
  std::uintptr_t start = 0;
  std::uintptr_t end = 0;
};
// Where the program's code is loaded; empty where the system does not say.
CodeRange ProgramImageRange();
// The return addresses on the stack now, innermost first, at most capacity; how many were found.
int CallStack(void** frames, int capacity);
// The instruction that raised a signal, 0 when the system does not tell it.
std::uintptr_t FaultInstruction(const siginfo_t* info, const void* context);
