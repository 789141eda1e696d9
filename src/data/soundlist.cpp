#include "data/soundlist.h"

#include "data/scanner.h"
#include "data/textfile.h"
#include "exit/exit.h"
#include "sound/sound.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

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
            if (loadEffect(tokenValue(token.text), slot)) {
                ++slot;
            }
        }
    }
}

void loadSounds()
{
    if (!openAudio()) {
        exitProgram(1);
    }
    const int fd = openDataFile("wav/racket.elf");
    if (!dataFileOpened(fd)) {
        std::fputs("error reading wav/racket.elf\n", stderr);
        exitProgram(-1);
    }
    char* text = readWholeFile(fd);
    if (text != nullptr) {
        readSoundList(text);
        std::free(text);
    }
    close(fd);
    reserveEffectChannels();
}
