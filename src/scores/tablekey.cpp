// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "scores/tablekey.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Finds the player's key in its file or makes one, and hands it back as a string of digits.
// loadOrMakeTableKey tries to open the file first; what it finds must pass readKey, and a bad file
// is reported, not replaced. Only when no file exists does it draw a key with randomKey, create
// the file exclusively and write it out to disk. The caller's key is filled only for Found and
// Made.
bool lowerHex(const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// The key in an open file: 64 digits, one newline after them or none.
bool readKey(int fd, char (&key)[tableKeyDigits + 1])
{
    // One byte more than the longest valid file (64 digits and a newline), so a longer file shows
    // itself by filling all 66 bytes and is refused by its length.
    char text[tableKeyDigits + 2];
    size_t got = 0;
    for (;;) {
        const ssize_t n = read(fd, text + got, sizeof text - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<size_t>(n);
        if (got == sizeof text) {
            break;
        }
    }
    // The length is tested first, so lowerHex never looks at bytes that read didn't fill.
    const bool shaped = (got == tableKeyDigits || (got == tableKeyDigits + 1 && text[tableKeyDigits] == '\n')) &&
                        lowerHex(text, tableKeyDigits);
    if (shaped) {
        std::memcpy(key, text, tableKeyDigits);
        key[tableKeyDigits] = '\0';
    }
    return shaped;
}

bool randomKey(char (&key)[tableKeyDigits + 1])
{
    unsigned char bytes[tableKeyBytes];
    size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        got += static_cast<size_t>(n);
    }
    // Each call writes two digits and a NUL, so a byte of 10 gives 0a; the next call overwrites
    // that NUL, and the last one ends the string at index 64.
    for (size_t i = 0; i < sizeof bytes; ++i) {
        std::snprintf(key + 2 * i, 3, "%02x", bytes[i]);
    }
    return true;
}

bool writeAll(int fd, const char* text, size_t length)
{
    // write may take only part of the text, so the loop goes on from where it stopped.
    while (length > 0) {
        const ssize_t n = write(fd, text, length);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        text += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

TableKeyResult failed(char* why, size_t whySize, const std::string& path, const char* reason)
{
    std::snprintf(why, whySize, "%s: %s", path.c_str(), reason);
    return TableKeyResult::Failed;
}

} // namespace

TableKeyResult loadOrMakeTableKey(const char* folder, char (&key)[tableKeyDigits + 1], char* why, size_t whySize)
{
    const std::string path = std::string(folder) + "/" + tableKeyFile;
    // The second attempt is for a file that appears between the failed open and the creation; it
    // is then read like any other.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // O_NONBLOCK keeps the open from hanging on a named pipe with no writer, which the
        // regular-file test below then refuses.
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            struct stat about {};
            // The test asks the open descriptor, not the path, so it is about the same file that
            // readKey reads.
            const bool regular = fstat(fd, &about) == 0 && S_ISREG(about.st_mode);
            const bool shaped = regular && readKey(fd, key);
            close(fd);
            if (!regular) {
                return failed(why, whySize, path, "not a regular file: move it away to make a new key");
            }
            if (!shaped) {
                return failed(why, whySize, path, "not a player key: move it away to make a new one");
            }
            return TableKeyResult::Found;
        }
        if (errno == ELOOP) {
            return failed(why, whySize, path, "a link, not a key: move it away to make a new key");
        }
        if (errno != ENOENT) {
            return failed(why, whySize, path, std::strerror(errno));
        }
        char made[tableKeyDigits + 1];
        if (!randomKey(made)) {
            return failed(why, whySize, path, "the system's random generator gave no key");
        }
        const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (out < 0 && errno == EEXIST) {
            continue; // another send made one meanwhile: that one is the key
        }
        if (out < 0) {
            return failed(why, whySize, path, std::strerror(errno));
        }
        // Whatever the umask, the key is the player's alone.
        made[tableKeyDigits] = '\n';
        // The newline has taken the NUL's place, so sizeof made covers 65 bytes: the digits and
        // the newline that readKey accepts.
        const bool written = fchmod(out, 0600) == 0 && writeAll(out, made, sizeof made) && fsync(out) == 0;
        // Saved at once, because close and unlink may change errno before the message is made.
        const int error = errno;
        if (close(out) != 0 || !written) {
            // A partly written file left here would be refused as a bad key at the next call.
            unlink(path.c_str());
            return failed(why, whySize, path, std::strerror(written ? errno : error));
        }
        std::memcpy(key, made, tableKeyDigits);
        key[tableKeyDigits] = '\0';
        return TableKeyResult::Made;
    }
    return failed(why, whySize, path, "made and removed again meanwhile");
}
