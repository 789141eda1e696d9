// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "data/soundlist.h"

#include "data/scanner.h"
#include "data/textfile.h"
#include "exit/exit.h"
#include "sound/sound.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* listPath = "wav/racket.elf";
constexpr size_t pathSize = 256;

// The same one line, status 1, as a malformed world file.
[[noreturn]] void rejectList(int line, const char* what)
{
    if (line > 0) {
        std::fprintf(stderr, "fatal error in %s line %d: %s\n", listPath, line, what);
    } else {
        std::fprintf(stderr, "fatal error in %s: %s\n", listPath, what);
    }
    exitProgram(ExitStatus::Failed);
}

// Loads wav/<name>.wav into `slot`; false, with the message printed, when it
// does not load.
bool loadNamedEffect(const char* name, int slot)
{
    char path[pathSize];
    const int length = std::snprintf(path, sizeof path, "wav/%s.wav", name);
    if (length < 0 || static_cast<size_t>(length) >= sizeof path) {
        // Departure: long-effect-name. The path would not fit its buffer: report the name and leave the
        // slot to the next one instead of loading a file cut to another name.
        std::fprintf(stderr, "error load wav/%s.wav: %s\n", name, "the name is too long");
        return false;
    }
    bool notRegular = false;
    const int fd = openDataFile(path, O_RDONLY, 0, &notRegular);
    if (notRegular) {
        // Departure: regular-data-files (see textfile.h).
        reportEffectFailure(path, notRegularFileText);
        return false;
    }
    // A file that cannot be opened gives a null stream, which the mixer turns
    // down with its own reason.
    return loadEffect(dataFileStream(fd), path, slot);
}

} // namespace

SoundListResult checkSoundList(const char* text)
{
    Token token;
    size_t position = 0;
    size_t next = 0;
    int line = 1;
    while (scanTaggedLine(text, position, soundTags, token, next)) {
        for (size_t i = position; i < next; ++i) {
            line += text[i] == '\n' ? 1 : 0;
        }
        position = next;
        // Departure: sound-count-bound (see soundlist.h).
        if (token.text[0] == '#' && readNumber(tokenValue(token.text)) > maxSoundCount) {
            return {SoundListError::CountTooLarge, line};
        }
    }
    return {SoundListError::None, 0};
}

const char* soundListErrorText(SoundListError error)
{
    switch (error) {
    case SoundListError::None:
        return "no fault";
    case SoundListError::CountTooLarge:
        static_assert(maxSoundCount == 256, "the message names the bound");
        return "count above 256 effects";
    }
    return "unknown error";
}

void readSoundList(const char* text)
{
    Token token;
    size_t position = 0;
    size_t next = 0;
    int slot = 0;
    while (scanTaggedLine(text, position, soundTags, token, next)) {
        position = next;
        if (token.text[0] == '#') {
            // Read as the handheld reads it, with a 32-bit long.
            makeSoundTable(readNumber(tokenValue(token.text)));
        } else if (slot < soundCount) {
            // Departure: effects-beyond-count. Names beyond the count have no slot to go into and are passed over.
            if (loadNamedEffect(tokenValue(token.text), slot)) {
                ++slot;
            }
        }
    }
}

void loadSounds()
{
    if (!openAudio()) {
        exitProgram(ExitStatus::Failed);
    }
    const int fd = openDataFile(listPath);
    if (!dataFileOpened(fd)) {
        std::fprintf(stderr, "error reading %s\n", listPath);
        exitProgram(ExitStatus::Unreadable);
    }
    char* text = readWholeFile(fd);
    close(fd);
    if (text != nullptr) {
        const SoundListResult checked = checkSoundList(text);
        if (checked.error != SoundListError::None) {
            std::free(text);
            rejectList(checked.line, soundListErrorText(checked.error));
        }
        readSoundList(text);
        std::free(text);
    }
    if (!reserveEffectChannels()) {
        char what[64];
        std::snprintf(what, sizeof what, "cannot allocate %d mixer channels", soundCount);
        rejectList(0, what);
    }
}
