// Writing a whole file beside it and giving the new file its name, so that
// the old content stays whole until the new one is complete.
#pragma once

#include <string>

namespace brinvel {

// How a write beside the file ended.
enum class Beside { kWritten, kFailed, kNotPossible };

// Writes content to a fresh file in the folder of the file open as fd and
// named path (through links, the file they lead to), then gives it the
// file's name, keeping the file's group and mode. The fresh file has no name
// until then where the system allows it, so that not even an end of the
// program meanwhile leaves it behind; elsewhere it is "<name>.<six letters>",
// and what a write killed there left is removed by a later write once it
// was last written more than a day and a half ago. kNotPossible, and left
// to a write in place, where the folder takes no new file, or where the file
// has other names or another owner, which a new file under its name would
// not keep.
Beside WriteBeside(int fd, const std::string& path, const std::string& content);

}  // namespace brinvel
