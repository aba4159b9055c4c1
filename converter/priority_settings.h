// The settings file LXVKS.ini beside the program: the priorities of both type
// tables, one line per row, and their push into the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "regular_file.h"

namespace brinvel {

// "<program folder>LXVKS.ini", in the file system's byte encoding.
std::string SettingsFilePath();

// Reads the settings file into both tables; true when at least one line was
// read, whether or not it parsed. Lines name a kind (0 lines, 1 polygons), a
// code present in that kind's table and a priority; others are ignored.
// Anything but a regular file under the name (a pipe, a device, a folder)
// counts as missing.
bool LoadPriorities();

// Writes all rows of both tables, catch-all rows included (157 lines, CRLF),
// as the whole settings file (see WriteRegularFile). kNotWritten when the
// name is taken by anything but a regular file, or the file cannot be
// created or written completely; the file then keeps its old content.
// kDamaged when the file, rewritten in place, could not be written and its
// old content could not be put back.
WriteResult SavePriorities();

// Sends every row but the catch-all of both tables to the library's
// PrioritySetGet; the results are ignored.
void PushPriorities();

// One settings line as the pattern "%d; 0x%x; %d;" reads it: a blank in the
// pattern matches any run of white space, also none; other characters must
// match exactly. True when all three values were obtained; a number that
// does not fit 32 bits makes the line unreadable.
bool ParseSettingsLine(const char* text, size_t length, int32_t& kind, int32_t& code,
                       int32_t& priority);

}  // namespace brinvel
