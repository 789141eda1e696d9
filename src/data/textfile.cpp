#include "data/textfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

int openDataFile(const char* path, int flags, mode_t mode)
{
    return open(path, flags, mode);
}

char* readWholeFile(int fd)
{
    const off_t size = lseek(fd, 0, SEEK_END);
    if (size < 0 || lseek(fd, 0, SEEK_SET) != 0) {
        return nullptr;
    }
    const size_t length = static_cast<size_t>(size);
    char* text = static_cast<char*>(std::calloc(length + 1, 1));
    if (text == nullptr) {
        return nullptr;
    }
    if (read(fd, text, length) != static_cast<ssize_t>(length)) {
        std::free(text);
        return nullptr;
    }
    text[length] = '\0';
    return text;
}
