// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// What the page fetches and makes once the first picture is on the screen:
// the pictures of the later screens and the effects (web/later.js). Before
// it, the page downloads only what the brand picture needs, so that it shows
// as soon as a phone's network allows.
#ifdef __EMSCRIPTEN__

#include "platform/web.h"

#include <emscripten.h>

extern "C" void shoalwardAfterFirstPicture();
extern "C" int shoalwardDataFileComing(const char* path);

void webFirstPictureShown()
{
    shoalwardAfterFirstPicture();
}

// The later pictures arrive while the brand picture shows; a player quick
// enough to leave it first waits the few milliseconds they still need. A
// package that fails ends the wait: the game then finds no file, as for any
// missing picture.
void webAwaitDataFile(const char* path)
{
    while (shoalwardDataFileComing(path) != 0) {
        emscripten_sleep(5);
    }
}

#endif
