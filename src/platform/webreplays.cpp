// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The browser build's replays: the kept ones carried between visits by the
// page's storage (web/page.js), and the file a player hands the page to watch
// (web/replays.js). The game itself reads and writes them in its working
// folder exactly as on the desktop.
#ifdef __EMSCRIPTEN__

#include "platform/web.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(void, bringStoredReplays, (), { Module.shoalwardStorage.bringReplays(); });

EM_JS(void, storeReplays, (), { Module.shoalwardStorage.keepReplays(); });

EM_JS(int, takeWatchRequest, (), {
    var asked = Module.shoalwardWatchRequest === true;
    Module.shoalwardWatchRequest = false;
    return asked ? 1 : 0;
});

EM_JS(void, sayOnPage, (const char* line), { shoalwardSay(UTF8ToString(line)); });
// clang-format on

} // namespace

void webBringStoredReplays()
{
    bringStoredReplays();
}

void webStoreReplays()
{
    storeReplays();
}

void webSay(const char* line)
{
    sayOnPage(line);
}

bool webTakeWatchRequest()
{
    return takeWatchRequest() != 0;
}

#endif
