#pragma once
// Replacing a file so that it is never lost: the new text goes to a new file beside the old
// one, is flushed to disk and only then renamed over the old name.
#include <string>
#include <string_view>

// Follows links to the file they lead to, even when that file does not exist yet. A link
// chain that is too long, or a part of the path that cannot be looked at, ends the program
// through the error report.
std::string ResolveLinks(std::string path);
// Writes text as the file name (links written through, an existing file keeps its permission
// bits). On any failure the old file is as it was, the new one is removed, and the program
// ends through the error report.
void ReplaceFile(const std::string& name, std::string_view text);
