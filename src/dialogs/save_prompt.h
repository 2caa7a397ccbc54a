#pragma once
// The question on quitting, the file-name entry and the writer.
#include <string>

#include "config/config_file_name.h"
#include "config/config_writer.h"
#include "textscreen/keys.h"

// Offers name for the file at path; Run.configFileName becomes name.
void OfferForSave(std::string name, std::string path);

enum class SaveEnd { Saved, NotSaved, Cancelled };
struct SaveOutcome {
  SaveEnd end = SaveEnd::NotSaved;
  std::string path;  // after Saved: the full path of the file written
};

// Asks "Save changes" and, on Y, takes the file name and writes the file; Esc at the question
// returns at once with the screen as it was. A failed write can be retried under another
// name; declined, the program ends through the error report. Keys that end before the file
// is written are the same as No.
SaveOutcome SavePrompt(const KeyInput& keys);
// True when the text names an existing directory; one final "/" is ignored.
bool DirExists(std::string directory);
// The name as the entry leaves it: no blanks, no directory part that does not exist, and
// "PAVIX.COL" for nothing at all.
std::string AdjustedFileName(std::string name);
