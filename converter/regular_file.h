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

// How a write of a whole file ended.
enum class WriteResult {
  kWritten,     // the file holds the new content
  kNotWritten,  // not written: the file keeps its old content, or stays missing
  kDamaged,     // not written, and the file's old content is lost
};

// Makes content the whole content of a regular file, creating the file when
// missing. Refused (kNotWritten, nothing changed) when the name is taken by
// anything but a regular file or the file cannot be opened for writing.
// Where the file's folder takes a new file and the file has one name and is
// the user's own, the content is written beside it and then takes its name,
// keeping the file's group and mode (through a link, the file it leads to is
// replaced and the link kept; see WriteBeside). Otherwise (a folder the user may not write, a
// file with other names or of another owner) the file is rewritten in place,
// and a write that fails there puts the old content back; kDamaged where it
// cannot (the old content could not be read, or putting it back failed too).
// A file that was missing is not left behind when the write fails, also
// where a link leads to it (the link stays).
WriteResult WriteRegularFile(const std::string& path, const std::string& content);

}  // namespace brinvel
