// Reading a whole data file in one go, as every loader does.
#pragma once

// Opens `path` read-only. Returns the descriptor, or -1 when it cannot be
// opened. Descriptors 0 and 1 are ordinary open files: a launcher may have
// closed the standard streams.
int openDataFile(const char* path);

// Reads the whole open file into a new NUL-ended buffer (released with
// std::free). A NUL inside the file ends the text there. Returns nullptr when
// the buffer cannot be allocated or the file cannot be read whole.
char* readWholeFile(int fd);
