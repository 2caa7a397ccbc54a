#pragma once
// Code addresses as the report prints them: offsets from the start of the program image.
// Internal header: only src/errors and its tests include it.
#include <csignal>
#include <cstdint>

// Finds the program image once, at installation, so that a signal handler only subtracts.
void FindProgramImage();
bool InProgramImage(std::uintptr_t address);
// The offset from the image start, kept to 32 bits (segment = bits above 16, offset = low 16).
std::uint32_t ImageOffset(std::uintptr_t address);
// The instruction that raised a signal: the interrupted instruction pointer where the machine's
// context is known, else the signal's own address.
std::uintptr_t FaultInstruction(const siginfo_t* info, const void* context);
// Inside the handler of an uncaught exception: the program's own code that threw it (the first
// frame of the image beyond the run time's throwing machinery), 0 when none is found.
std::uintptr_t ThrowSite();
