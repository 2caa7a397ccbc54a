#pragma once
// Internal header: writing a file over its own contents, for a file that has more than one
// name: a rename would give only one of them the new text.
#include <string>
#include <string_view>

// Keeps the old contents in a copy beside the file while the new text is written; puts them
// back when the write fails, and removes the copy once the file is on disk. An errno value, or 0.
int WriteInPlace(const std::string& path, std::string_view text);
