// Files the converter opens by name beside itself (the settings file, the
// library): only regular files, opened without waiting, so that a pipe or a
// device under such a name is refused at once instead of blocking the window.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace brinvel {

// True when the name leads to a regular file (directly or through links).
bool IsRegularFile(const std::string& path);

// Opens a regular file for reading in binary mode; null for anything else.
FILE* OpenRegularFileForReading(const std::string& path);

// Writes a regular file, creating it when missing, with what `write` puts
// into the stream (binary mode; `write` returns false when a write of its
// own failed). True only when all of it reached the file. Refused (false,
// nothing changed) when the name is taken by anything but a regular file or
// the file cannot be opened for writing. Where the file's folder takes a new
// file, the content is written beside it and then takes its name, so that a
// failed write (a full disk) leaves the old content whole; otherwise (a
// folder the user may not write, a file with other names or of another
// owner) the file is emptied and rewritten in place. A file that was missing
// is not left behind when the write fails.
bool WriteRegularFile(const std::string& path, const std::function<bool(FILE*)>& write);

}  // namespace brinvel
