// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "pictures.h"

#include "canvas.h"
#include "glyphs.h"
#include "ocean.h"
#include "screens.h"
#include "sheet.h"
#include "showcase.h"

#include "render/surfaces.h"

#include <cstdio>

namespace {

bool writeText(const std::string& path, const std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

bool drawAllPictures(const std::string& folder, const std::string& showcaseFolder)
{
    bool ok = true;
    SDL_Surface* atlas = buildFontAtlas();
    ok = saveBmp(atlas, folder + "/alpha.bmp") && ok;

    SpriteSheet sheet = buildSpriteSheet();
    ok = saveBmp(sheet.surface, folder + "/fish.bmp") && ok;
    ok = writeText(folder + "/sprite.elf", spriteFileText(sheet)) && ok;

    SDL_Surface* ocean = buildOcean();
    ok = saveBmp(ocean, folder + "/agua2.bmp") && ok;

    // The screens write their texts with the game's own drawText, which reads
    // the global atlas: lend it ours, keyed as the game keys it.
    setKeyColour(atlas);
    fontAtlas = atlas;
    const ScreenParts parts = {atlas, &sheet, ocean};
    for (const ScreenPicture& screenPicture : screenPictures) {
        SDL_Surface* picture = screenPicture.draw(parts);
        ok = saveBmp(picture, folder + "/" + screenPicture.file) && ok;
        SDL_FreeSurface(picture);
    }
    if (!showcaseFolder.empty()) {
        // The previews read the pictures back from `folder`, as the game does.
        ok = writeShowcase(showcaseFolder, folder, parts) && ok;
    }
    fontAtlas = nullptr;

    SDL_FreeSurface(ocean);
    freeSpriteSheet(sheet);
    SDL_FreeSurface(atlas);
    return ok;
}
