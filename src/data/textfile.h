// Opening the game's data files, and reading one whole in one go.
#pragma once

#include <fcntl.h>
#include <sys/types.h>

// The one place the game opens a data file (world files, the sound list, the
// high-score table): read-only unless `flags` say otherwise. Returns the
// descriptor, or -1 when it cannot be opened; test it with dataFileOpened.
int openDataFile(const char* path, int flags = O_RDONLY, mode_t mode = 0);

// Departure: descriptors-0-and-1. Only -1 is a failed open. A launcher may start
// the game with its standard streams closed, and then a data file is given
// descriptor 0 or 1; it is an open file like any other and is read as one.
inline bool dataFileOpened(int fd)
{
    return fd != -1;
}

// Reads the whole open file into a new NUL-ended buffer (released with
// std::free). A NUL inside the file ends the text there. Returns nullptr when
// the buffer cannot be allocated or the file cannot be read whole.
char* readWholeFile(int fd);
