// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The browser keeps the game's table file, its speed marks, its kept replays
// and its settings in its own storage (IndexedDB, driven by web/page.js): these hooks bring the stored
// copies into the working folder, where the game reads them as on the
// desktop, and store what the game wrote there.
#ifdef __EMSCRIPTEN__

#include "platform/web.h"

#include <emscripten.h>

namespace {

// The file the game reads and writes in its working folder; the browser's
// storage keeps a copy of it (web/page.js).
constexpr const char* tableFile = "topten";
// A guard over the storage's own time limit (web/page.js gives every request
// five seconds): whatever the browser does, the game goes on.
constexpr double storageWaitMs = 8000.0;

// clang-format off
EM_JS(int, storageBusy, (), { return Module.shoalwardStorage.busy ? 1 : 0; });

// The table the storage read at page load goes into the working folder, where
// the game reads it as on the desktop; nothing stored leaves the folder as it is.
EM_JS(void, bringStoredTable, (const char* name), {
    var stored = Module.shoalwardStorage.stored;
    if (stored) FS.writeFile(UTF8ToString(name), stored);
});

// Asks the storage to read the stored table again (web/page.js).
EM_JS(void, rereadStoredTable, (), { Module.shoalwardStorage.reread(); });

// The round's entry goes into the stored table in one step of the storage
// (web/page.js), which falls back on the working folder's table, just written,
// where nothing whole is stored (replacing a damaged entry there); a table that
// cannot be read is not stored.
EM_JS(void, storeTable, (const char* name, const void* entry, int size), {
    var path = UTF8ToString(name);
    try {
        Module.shoalwardStorage.save(FS.readFile(path), FS.stat(path).mode, HEAPU8.slice(entry, entry + size));
    } catch (e) {
        console.warn('The high-score table was not stored: ' + e);
    }
});

// True when the last save stored a table, which then replaces the working
// folder's: it may hold another tab's entries too.
EM_JS(int, bringMergedTable, (const char* name), {
    if (!Module.shoalwardStorage.merged || !Module.shoalwardStorage.stored) return 0;
    FS.writeFile(UTF8ToString(name), Module.shoalwardStorage.stored);
    return 1;
});
// clang-format on

// Waits, handing the browser its turns, until the storage's request has ended.
void waitForStorage()
{
    const double deadline = emscripten_get_now() + storageWaitMs;
    while (storageBusy() != 0 && emscripten_get_now() < deadline) {
        emscripten_sleep(5);
    }
}

// clang-format off
EM_JS(int, bringStoredSettings, (), { return Module.shoalwardStorage.settings.bring() ? 1 : 0; });

EM_JS(void, storeSettings, (), { Module.shoalwardStorage.settings.keep(); });

EM_JS(void, bringStoredReplays, (), { Module.shoalwardStorage.bringReplays(); });

EM_JS(void, storeReplays, (), { Module.shoalwardStorage.keepReplays(); });

EM_JS(void, bringStoredSpeedMarks, (), { Module.shoalwardStorage.speeds.bring(); });

EM_JS(void, storeSpeedMarks, (), { Module.shoalwardStorage.speeds.keep(); });
// clang-format on

} // namespace

void webLoadStoredScores()
{
    waitForStorage(); // the read started with the page
    bringStoredTable(tableFile);
    bringStoredReplays();
    bringStoredSpeedMarks();
}

void webRereadStoredScores()
{
    waitForStorage();
    rereadStoredTable();
    waitForStorage();
    bringStoredTable(tableFile);
}

bool webStoreScores(const void* entry, int size)
{
    storeTable(tableFile, entry, size);
    waitForStorage();
    return bringMergedTable(tableFile) != 0;
}

void webBringStoredReplays()
{
    bringStoredReplays();
}

void webStoreReplays()
{
    storeReplays();
}

void webStoreSpeedMarks()
{
    storeSpeedMarks();
}

bool webBringStoredSettings()
{
    waitForStorage(); // read with the table, as the page loaded
    return bringStoredSettings() != 0;
}

void webStoreSettings()
{
    storeSettings();
}

#endif
