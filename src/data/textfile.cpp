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
#include <string>
#include <utility>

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

// The size comes from seeking to the end. An empty file gives an empty string, not nullptr: length
// 0 allocates one byte and the read returns the expected 0.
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
    // One read has to deliver everything; a shorter count, as when the file shrank after the seek,
    // is a failure.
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
    // SDL_TRUE hands the FILE, and with it the descriptor, to the stream. If no stream is made,
    // both are still ours to close.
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
    // Departure: kept-file-bound. A file far larger than any the game writes
    // is no file of its: it is not read at all, rather than have a start-up
    // (or a save, under the table's lock) spend its time on it.
    struct stat status {};
    if (fstat(fd, &status) == 0 && status.st_size > keptTextFileMostBytes) {
        close(fd);
        std::fprintf(stderr, "%s: larger than %ld bytes, not a file the game wrote: %s\n", path, keptTextFileMostBytes,
                     otherwise);
        return nullptr;
    }
    char* text = readWholeFile(fd);
    close(fd);
    if (text == nullptr) {
        std::fprintf(stderr, "%s: cannot be read: %s\n", path, otherwise);
    }
    return text;
}

void DamageReport::add(std::string line)
{
    if (showing()) {
        out_.push_back(std::move(line));
        ++shown_;
    } else {
        ++more_;
    }
}

void DamageReport::finish()
{
    if (more_ > 0) {
        // Departure: few-damage-lines. A file damaged through and through
        // gave one line for each of its lines: the first few say what is
        // wrong, and one more how much else is.
        out_.push_back(std::string(path_) + ": " + std::to_string(more_) + " more damaged " +
                       (more_ == 1 ? "line" : "lines") + " like these: dropped too");
    }
}
