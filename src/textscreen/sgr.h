#pragma once
// SGR (select graphic rendition) sequences for PC text attributes.
#include <string>

// Terminal colour number (ANSI order) of a PC colour 0-7.
int AnsiColor(int pcColor);
// "\x1b[0;<fg>;<bg>;<blink>m" selecting every part of the attribute. linuxConsole: a bright
// foreground goes out as bold with 30-37, since the Linux console has eight colours.
std::string SgrFull(int attr, bool linuxConsole);
