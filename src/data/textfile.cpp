// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "data/textfile.h"

#include "platform/web.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Departure: regular-data-files (see textfile.h).
int openDataFile(const char* path, int flags, mode_t mode, bool* notRegular)
{
    if (notRegular != nullptr) {
        *notRegular = false;
    }
    webAwaitDataFile(path); // on the page, a picture may still be on its way
    const int fd = open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd == -1) {
        return -1;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        if (notRegular != nullptr) {
            *notRegular = true;
        }
        return -1;
    }
    // Reads of a regular file never wait; the flag is dropped all the same, so
    // the descriptor behaves like any ordinary one from here on.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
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

SDL_RWops* dataFileStream(int fd)
{
    if (!dataFileOpened(fd)) {
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr) {
        close(fd);
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
    if (stream == nullptr) {
        std::fclose(file);
    }
    return stream;
}

char* readKeptTextFile(const char* path, const char* otherwise)
{
    bool notRegular = false;
    const int fd = openDataFile(path, O_RDONLY | O_NOFOLLOW, 0, &notRegular);
    if (!dataFileOpened(fd)) {
        if (notRegular || errno == ELOOP) {
            std::fprintf(stderr, "%s: %s: %s\n", path, notRegularFileText, otherwise);
        } else if (errno != ENOENT) {
            std::fprintf(stderr, "%s: %s: %s\n", path, std::strerror(errno), otherwise);
        }
        return nullptr;
    }
    char* text = readWholeFile(fd);
    close(fd);
    if (text == nullptr) {
        std::fprintf(stderr, "%s: cannot be read: %s\n", path, otherwise);
    }
    return text;
}
