#pragma once
// What a finished input sequence stands for: the tables behind the key decoder, which the
// Windows console's key mapping shares. Every function gives nothing for a sequence that is
// understood but has no BIOS pair, is a reply to a query, or is not understood at all: the
// decoder drops it whole.
#include <cstdint>
#include <optional>
#include <string_view>

#include "textscreen/key_decoder.h"

// ESC [ params final. alt: the sequence came after an extra ESC.
std::optional<Decoded> CsiItem(std::string_view params, char final, bool alt);
// ESC O params final.
std::optional<Decoded> Ss3Item(std::string_view params, char final, bool alt);
// ESC [ [ final: the Linux console's F1 to F5.
std::optional<Decoded> LinuxConsoleItem(char final, bool alt);
// A control byte (0x00 to 0x1F except ESC, and 0x7F), with the terminal's erase character.
std::optional<Decoded> ControlItem(std::uint8_t byte, std::uint8_t eraseChar);
// ESC [ M and its three bytes, each 32 above its value: the old mouse encoding.
std::optional<Decoded> X10MouseItem(std::string_view bytes);
// ESC followed by a byte below 0x80 that starts no sequence.
std::optional<Decoded> AltItem(std::uint8_t byte);

// The pair an editing, cursor or function key gives with the modifiers held, found by the scan
// code it gives alone (Up 0x48, F1 0x3B, Tab 0x0F); nothing where the BIOS has no pair.
std::optional<Decoded> ModifiedKeyItem(std::uint8_t plainScan, bool shift, bool ctrl, bool alt);

Decoded KeyItem(KeyEvent key);
Decoded MouseItem(MouseEvent event);
Decoded BreakItem();
