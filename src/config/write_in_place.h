#pragma once
// Writing a file over its own contents, for a file that has more than one name: a rename
// would give only one of them the new text.
#include <string>
#include <string_view>

// Keeps the old contents in a copy beside the file while the new text is written; restores
// them from it when the write fails, and removes the copy when all went well. The signals that
// end the program wait until this is done. An errno value, or 0.
int WriteInPlace(const std::string& path, std::string_view text);
// Flushes a directory after a name in it changed; a directory the user may write but not read
// cannot be opened for that, and changes nothing.
int SyncDirectory(const std::string& directory);
