/*
 * Turns an error number into its text in two steps: the number is matched against a short list of
 * ranges, and the matching range's shift turns it into a position in one dense array of strings.
 * The ranges let widely spaced blocks of numbers share that array without empty entries between
 * them. Everything is constant data fixed at compile time, so a lookup allocates nothing, changes
 * no state and needs no earlier call. A number outside the ranges gets a fixed fallback text.
 */
#include "errors/error_messages.h"

#include <array>

namespace {

constexpr const char* kUnknownError = "Unknown Error";

// Position is the only link between a text and its number. Inserting, dropping or moving a string
// makes later numbers show the wrong text unless the shifts in kRanges and kMessageEntries change
// with it.
constexpr std::array<const char*, kMessageEntries> kMessages{
    "Ok..",
    // DOS errors 1 to 39
    "Function number invalid",
    "File not found",
    "Path not found",
    "Too many open files (no handles available)",
    "File access denied",
    "Invalid handle",
    "Memory control block destroyed",
    "Insufficient memory",
    "Memory block address invalid",
    "Environment invalid (usually >32K in length)",
    "Format invalid",
    "Access code invalid",
    "Data invalid",
    "Unknown Error",
    "Invalid drive",
    "Attempted to remove current directory",
    "Not same device",
    "No more files",
    "Disk is write-protected",
    "Unknown unit",
    "Drive not ready--close door",
    "Bad disk command",
    "Data error (CRC)",
    "Bad request structure length",
    "Seek error",
    "Unknown media type (non-DOS disk)",
    "Sector not found",
    "Printer out of paper",
    "Write fault",
    "Read fault",
    "General failure",
    "Sharing violation",
    "Lock violation",
    "Disk change invalid",
    "FCB unavailable",
    "Sharing buffer overflow",
    "(DOS 4+) code page mismatch",
    "(DOS 4+) cannot complete file operation (out of input)",
    "(DOS 4+) insufficient disk space",
    // DOS errors 50 to 90
    "Network request not supported",
    "Remote computer not listening",
    "Duplicate name on network",
    "Network name not found",
    "Network busy",
    "Network device no longer exists",
    "Network BIOS command limit exceeded",
    "Network adapter hardware error",
    "Incorrect response from network",
    "Unexpected network error",
    "Incompatible remote adapter",
    "Print queue full",
    "Queue not full",
    "Not enough space to print file",
    "Network name was deleted",
    "Network: Access denied",
    "Network device type incorrect",
    "Network name not found",
    "Network name limit exceeded",
    "Network BIOS session limit exceeded",
    "Temporarily paused",
    "Network request not accepted",
    "Network print/disk redirection paused",
    "network software not installed",
    "unexpected adapter close",
    "(LANtastic) password expired",
    "(LANtastic) login attempt invalid at this time",
    "(LANtastic v3+) disk limit exceeded on network node",
    "(LANtastic v3+) not logged in to network node",
    "Reserved",
    "File exists",
    "Reserved",
    "Cannot make directory",
    "Fail on INT 24h",
    "(DOS 3.3+) too many redirections",
    "(DOS 3.3+) duplicate redirection",
    "(DOS 3.3+) invalid password",
    "(DOS 3.3+) invalid parameter",
    "(DOS 3.3+) network write fault",
    "(DOS 4+) function not supported on network",
    "(DOS 4+) required system component not installed",
    // I/O errors 100 to 106
    "Disk read error",
    "Disk write error (Disk full?)",
    "File not assigned",
    "File not open",
    "File not open for input",
    "File not open for output",
    "Invalid numeric format",
    // run-time errors 200 to 216
    "Division by zero",
    "Range check error",
    "Stack overflow error",
    "Heap overflow error",
    "Invalid pointer operation",
    "Floating point overflow",
    "Floating point underflow",
    "Invalid floating point operation",
    "Overlay manager not installed",
    "Overlay file read error",
    "Object not initialized",
    "Call to abstract method",
    "Stream registration error",
    "Collection index out of range",
    "Collection overflow error",
    "Arithmetic overflow error",
    "General Protection fault",
    // toolkit errors 255 to 261
    "Control Break pressed",
    "Invalid DOS version",
    "No mouse detected",
    "Insufficient memory to store free list",
    "Unable to allocate EMS or open swap file",
    "Could not detect VGA",
    "286 or better required",
};

// Every entry is filled: a short list would leave null texts at the end.
static_assert(kMessages.back() != nullptr);

// Numbers first..last use entry (number - shift); entry 0 belongs to a normal end. The
// critical errors 150 to 170 share the texts of DOS errors 19 to 39.
struct MessageRange {
  int first;
  int last;
  // Grows by the size of each gap in the numbering: 40 to 49 have no texts, so 50 takes entry 40
  // with shift 10; 91 to 99 have none either, so 100 takes entry 81 with shift 19.
  int shift;
};

// The ranges do not overlap, so their order does not affect the result. The row for 150 adds no
// entries: 150 - 131 = 19, "Disk is write-protected". The next row therefore carries on after 106,
// which uses entry 87: 200 - 112 = 88.
constexpr std::array<MessageRange, 6> kRanges{{
    {0, 39, 0},
    {50, 90, 10},
    {100, 106, 19},
    {150, 170, 131},
    {200, 216, 112},
    {255, 261, 150},
}};

}  // namespace

// ReportMessage narrows its int to 16 bits for this call, so -1 arrives as 65535 and gets the
// fallback.
const char* ErrorMessageText(std::uint16_t number) {
  for (const MessageRange& range : kRanges) {
    if (number < range.first || number > range.last) continue;
    const int entry = number - range.shift;
    // No shift exceeds its range's first number, so entry cannot be negative; only the upper end
    // is checked, which keeps a range extended without new texts from reading past the array.
    return entry < kMessageEntries ? kMessages[static_cast<std::size_t>(entry)] : kUnknownError;
  }
  return kUnknownError;
}
