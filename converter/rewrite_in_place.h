// Rewriting an open file in place so that a write that fails gives the old
// content back.
#pragma once

#include <string>

#include "regular_file.h"

namespace brinvel {

// Makes content the whole content of the file open for writing as fd. The
// old content is read first (where fd was opened for reading too); the new
// content then goes over it from the start, and the file is cut to the new
// length only once all of it is written and synced. A write that fails has
// thus changed only the bytes it wrote, which are put back from the old
// content: kNotWritten, the file as it was. kDamaged where they cannot be:
// the old content could not be read, or putting it back failed too.
WriteResult RewriteInPlace(int fd, const std::string& content);

}  // namespace brinvel
