#include "files/temp_files.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>

namespace {

constexpr std::string_view kStart = ".hueforge-";
constexpr std::string_view kNameDigits = "0123456789abcdefghijklmnopqrstuv";
constexpr std::size_t kRandomLength = 8;
constexpr int kTries = 100;

// A name that no other save is likely to pick at the same moment; creating the file
// exclusively settles the rare case where one does.
std::string FreshName(std::string_view kind) {
  static std::uint64_t counter = 0;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  std::uint64_t z = static_cast<std::uint64_t>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) +
                    (static_cast<std::uint64_t>(::getpid()) << 40) + (++counter << 20);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;  // splitmix64's finaliser
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  z ^= z >> 31;
  std::string name(kStart);
  for (std::size_t i = 0; i < kRandomLength; ++i, z >>= 5) name += kNameDigits[z & 31];
  return name + "." + std::string(kind);
}

}  // namespace

bool IsOwnName(std::string_view name) {
  if (!name.starts_with(kStart) || name.size() != kStart.size() + kRandomLength + 4) return false;
  name.remove_prefix(kStart.size());
  for (const char c : name.substr(0, kRandomLength))
    if (kNameDigits.find(c) == std::string_view::npos) return false;
  name.remove_prefix(kRandomLength);
  return name == ".tmp" || name == ".bak";
}

OwnFile CreateOwnFile(const std::string& directory, std::string_view kind, int& error) {
  for (int attempt = 0; attempt < kTries; ++attempt) {
    OwnFile file{directory + FreshName(kind), -1};
    error = CreateHeldFile(file.name, file.fd);
    if (error == 0) return file;
    if (error != EEXIST) return {};
  }
  return {};
}
