#pragma once
// The question on quitting, the file-name entry and the writer.
void SavePrompt();
void WriteConfigFile();
