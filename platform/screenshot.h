// Screenshots: screen memory as the program drew it (the pointer is never in
// it) written as an indexed PNG with the 16 screen colours, into the folder
// the program keeps its files in (platform/files.h).
#pragma once
#include <cstddef>
#include <ctime>

// Writes the screenshot as life-YYYYMMDD-HHMMSS.png for the local time at
// taken, or as life-YYYYMMDD-HHMMSS-2.png, -3 ... when that name is taken:
// an existing file (or link) is never replaced. The picture goes whole into
// a temporary file beside it (platform/file_replace.h), which is given its
// name by a rename that never replaces, so a screenshot killed part way
// leaves no file or a whole one; what a killed one left is removed by the
// next one in the folder. True with the file's path in path; false with
// errno set, the path of the first name tried in path, and no file left
// behind.
bool screenshot_write(std::time_t taken, char* path, std::size_t path_size);
