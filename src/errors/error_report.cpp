// Placeholder until the error report lands.
#include "errors/error_report.h"

#include <cstdlib>

void InstallErrorReport() {}
void EndWithError(int number, std::uint32_t) { std::_Exit(number & 0xFF); }
void EndWithFileError(int, bool writing) { EndWithError(writing ? 101 : 100); }
int DosErrorNumber(int, bool writing) { return writing ? 101 : 100; }
std::string ErrorMessage(std::uint16_t) { return "Unknown Error"; }
std::string FormatErrorAddress(std::uint16_t, std::uint16_t) { return "0000:0000"; }
std::string ErrorReportText(int, std::uint32_t) { return {}; }
