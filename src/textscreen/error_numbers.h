#pragma once
// The error numbers the program ends with, as the PC run time and DOS numbered them. Every layer
// that ends the program names its number from here; the report's texts are keyed by the same.
namespace ErrorNumbers {
// DOS errors of file operations.
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int InvalidHandle = 6;
inline constexpr int InsufficientMemory = 8;
inline constexpr int SharingViolation = 32;
inline constexpr int LockViolation = 33;
inline constexpr int FileExists = 80;
inline constexpr int DiskReadError = 100;
inline constexpr int DiskWriteError = 101;
inline constexpr int DiskWriteProtected = 150;
// Critical errors of a device.
inline constexpr int WriteFault = 160;
inline constexpr int ReadFault = 161;
inline constexpr int GeneralFailure = 162;
// Run-time errors.
inline constexpr int DivisionByZero = 200;
inline constexpr int RangeCheck = 201;
inline constexpr int HeapOverflow = 203;
inline constexpr int InvalidPointer = 204;
inline constexpr int InvalidFloatingPoint = 207;
inline constexpr int GeneralProtection = 216;
// The run time's number for an unhandled exception; the message table has no text for it.
inline constexpr int UnhandledException = 217;
// Ctrl-Break, and every end from outside (a signal, a hang-up).
inline constexpr int ControlBreak = 255;
}  // namespace ErrorNumbers
