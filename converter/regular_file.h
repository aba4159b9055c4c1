// Files the converter opens by name beside itself (the settings file, the
// library): only regular files, opened without waiting, so that a pipe or a
// device under such a name is refused at once instead of blocking the window.
#pragma once

#include <cstdio>
#include <string>

namespace brinvel {

// True when the name leads to a regular file (directly or through links).
bool IsRegularFile(const std::string& path);

// Opens a regular file for reading in binary mode; null for anything else.
FILE* OpenRegularFileForReading(const std::string& path);

// Creates a file, or empties an existing regular one, for writing in binary
// mode; null when the name is taken by anything but a regular file or the
// file cannot be created.
FILE* CreateRegularFileForWriting(const std::string& path);

}  // namespace brinvel
