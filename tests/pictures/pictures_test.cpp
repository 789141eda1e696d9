// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The generated pictures: sizes and pixel format, the font atlas's cells, mark
// and icons, the sprite file against the sheet, the ocean's seams and the
// generator's repeatability.
#include "data/scanner.h"
#include "render/font.h"
#include "render/surfaces.h"
#include "support/fixtures.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string bmpDir = std::string(SHOALWARD_GAME_DIR) + "/bmp/";

// The generator must key its pictures with the colour the game keys them by.
constexpr Rgb key = keyColour;

// A loaded picture with plain pixel access; the surface is released with it.
struct Picture {
    SDL_Surface* s = nullptr;
    explicit Picture(const std::string& name)
        : s(SDL_LoadBMP((bmpDir + name).c_str()))
    {
    }
    ~Picture()
    {
        if (s != nullptr) {
            SDL_FreeSurface(s);
        }
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    int w() const { return s->w; }
    int h() const { return s->h; }
    Rgb at(int x, int y) const
    {
        Uint8 r, g, b;
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
        Uint32 v = 0;
        for (int i = 0; i < s->format->BytesPerPixel; ++i) {
            v |= static_cast<Uint32>(p[i]) << (8 * i);
        }
        SDL_GetRGB(v, s->format, &r, &g, &b);
        return Rgb{r, g, b};
    }
    bool drawnIn(int x, int y, int w, int h) const
    {
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) {
                if (!(at(i, j) == key)) {
                    return true;
                }
            }
        }
        return false;
    }
};

std::vector<char> fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The BMP header's own word for bits per pixel, independent of how SDL loads it.
int headerBitsPerPixel(const std::string& name)
{
    const std::vector<char> bytes = fileBytes(bmpDir + name);
    if (bytes.size() < 30) {
        return 0;
    }
    return static_cast<unsigned char>(bytes[28]) | (static_cast<unsigned char>(bytes[29]) << 8);
}

const char* const fullScreens[] = {"agua2.bmp", "brand.bmp",   "shoalward.bmp", "help.bmp", "controls.bmp",
                                   "frame.bmp", "topten2.bmp", "fishfood.bmp",  "orca.bmp"};

TEST(Pictures, FullScreenPicturesAre320x240At24Bits)
{
    for (const char* name : fullScreens) {
        SCOPED_TRACE(name);
        Picture p(name);
        ASSERT_NE(p.s, nullptr) << SDL_GetError();
        EXPECT_EQ(p.w(), 320);
        EXPECT_EQ(p.h(), 240);
        EXPECT_EQ(p.s->format->BitsPerPixel, 24);
        EXPECT_EQ(headerBitsPerPixel(name), 24);
    }
}

// Text on the pages we draw is light glyphs with black edges over a dimmed
// ocean, which is neither: either counts as ink.
bool inkIn(const Picture& p, int x, int y, int w, int h)
{
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            const Rgb c = p.at(i, j);
            if ((c.r == 0 && c.g == 0 && c.b == 0) || c.r + c.g + c.b > 500) {
                return true;
            }
        }
    }
    return false;
}

// A scaled or overscanned display may cut a few pixels off the edges: the
// titles keep at least 6 rows clear at the top, the controls page 8 pixels
// on its left and right, and the help page's prompt 8 on the right.
TEST(Pictures, TitlesAndTextKeepClearOfTheEdges)
{
    for (const char* name : {"help.bmp", "controls.bmp", "frame.bmp", "topten2.bmp", "fishfood.bmp", "orca.bmp"}) {
        SCOPED_TRACE(name);
        const Picture p(name);
        ASSERT_NE(p.s, nullptr);
        EXPECT_FALSE(inkIn(p, 0, 0, p.w(), 6)) << "ink in the top 6 rows";
    }
    for (const char* name : {"help.bmp", "controls.bmp"}) {
        SCOPED_TRACE(name);
        const Picture p(name);
        EXPECT_FALSE(inkIn(p, p.w() - 8, 0, 8, p.h())) << "ink in the right 8 columns";
    }
    const Picture controls("controls.bmp");
    EXPECT_FALSE(inkIn(controls, 0, 0, 8, controls.h())) << "ink in the left 8 columns";
    EXPECT_TRUE(inkIn(controls, controls.w() - 16, 48, 8, 11)) << "the actions reach towards the margin";
}

TEST(Pictures, AtlasAndSheetAreLargeEnoughAt24Bits)
{
    Picture atlas("alpha.bmp");
    ASSERT_NE(atlas.s, nullptr);
    EXPECT_GE(atlas.w(), 339);
    EXPECT_GE(atlas.h(), 138);
    EXPECT_EQ(headerBitsPerPixel("alpha.bmp"), 24);
    Picture sheet("fish.bmp");
    ASSERT_NE(sheet.s, nullptr);
    EXPECT_GE(sheet.w(), 25);
    EXPECT_GE(sheet.h(), 240); // the corner icon ends at row 240
    EXPECT_EQ(headerBitsPerPixel("fish.bmp"), 24);
}

// --- font atlas ----------------------------------------------------------

bool inRect(int x, int y, SDL_Rect r)
{
    return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

const SDL_Rect markArea = {316, 0, 12, 14};
const SDL_Rect killedIconArea = {321, 32, 8, 8};
const SDL_Rect savedIconArea = {331, 32, 8, 8};

TEST(FontAtlas, EveryCharacterOfEveryStyleHasInkAndTheSpaceNone)
{
    Picture atlas("alpha.bmp");
    ASSERT_NE(atlas.s, nullptr);
    for (int style = 0; style < fontStyleCount; ++style) {
        for (int glyph = 0; glyph < glyphCount; ++glyph) {
            const SDL_Rect r = glyphRect(glyph, style);
            SCOPED_TRACE("style " + std::to_string(style) + " glyph " + std::to_string(glyph));
            EXPECT_EQ(atlas.drawnIn(r.x, r.y, r.w, r.h), glyph != glyphSpace);
        }
    }
}

TEST(FontAtlas, GlyphsOfOneStyleAreAllDifferent)
{
    Picture atlas("alpha.bmp");
    ASSERT_NE(atlas.s, nullptr);
    for (int style = 0; style < fontStyleCount; ++style) {
        for (int a = 0; a < glyphCount; ++a) {
            for (int b = a + 1; b < glyphCount; ++b) {
                if (a == glyphSpace || b == glyphSpace) {
                    continue; // the one cell meant to show nothing
                }
                const SDL_Rect ra = glyphRect(a, style);
                const SDL_Rect rb = glyphRect(b, style);
                bool same = true;
                for (int y = 0; y < ra.h && same; ++y) {
                    for (int x = 0; x < ra.w && same; ++x) {
                        same = atlas.at(ra.x + x, ra.y + y) == atlas.at(rb.x + x, rb.y + y);
                    }
                }
                EXPECT_FALSE(same) << "style " << style << ": glyphs " << a << " and " << b << " look alike";
            }
        }
    }
}

// On the dark pages (the settings page, the prompts over the pictures) what
// a player reads of a letter is its light pixels: B, G and 8 must differ there
// in more than a stray pixel or two ("SETTIN8S", "8 OR ESCAPE").
TEST(FontAtlas, BGAnd8DifferInTheirLightPixels)
{
    Picture atlas("alpha.bmp");
    ASSERT_NE(atlas.s, nullptr);
    const auto light = [](Rgb c) { return !(c == key) && c.r + c.g + c.b > 3 * 128; };
    const char pairs[][2] = {{'B', '8'}, {'G', '8'}, {'G', 'B'}, {'G', '6'}};
    for (int style = 0; style < fontStyleCount; ++style) {
        for (const auto& pair : pairs) {
            const SDL_Rect ra = glyphRect(glyphFor(pair[0]), style);
            const SDL_Rect rb = glyphRect(glyphFor(pair[1]), style);
            int differing = 0;
            for (int y = 0; y < ra.h; ++y) {
                for (int x = 0; x < ra.w; ++x) {
                    differing += light(atlas.at(ra.x + x, ra.y + y)) != light(atlas.at(rb.x + x, rb.y + y));
                }
            }
            // The tiny style's 4 by 5 cell has room for fewer.
            EXPECT_GE(differing, style == StyleTiny ? 4 : 5)
                << "style " << style << ": " << pair[0] << " and " << pair[1];
        }
    }
}

// Ink outside every cell, the mark and the icons would show up as stray
// pixels wherever the game draws a neighbouring region.
TEST(FontAtlas, NothingIsDrawnOutsideCellsMarkAndIcons)
{
    Picture atlas("alpha.bmp");
    ASSERT_NE(atlas.s, nullptr);
    std::vector<SDL_Rect> allowed = {markArea, killedIconArea, savedIconArea};
    for (int style = 0; style < fontStyleCount; ++style) {
        const FontStyle& fs = fontStyles[style];
        allowed.push_back(SDL_Rect{fs.atlasX, fs.atlasY, static_cast<Uint16>(fs.glyphWidth * glyphCount),
                                   static_cast<Uint16>(fs.glyphHeight)});
    }
    int stray = 0;
    for (int y = 0; y < atlas.h(); ++y) {
        for (int x = 0; x < atlas.w(); ++x) {
            bool inside = false;
            for (const SDL_Rect& r : allowed) {
                inside = inside || inRect(x, y, r);
            }
            if (!inside && !(atlas.at(x, y) == key)) {
                ++stray;
            }
        }
    }
    EXPECT_EQ(stray, 0);
}

TEST(FontAtlas, CursorMarkFramesAStyleOneCellAndKeyFollowsIt)
{
    Picture atlas("alpha.bmp");
    ASSERT_NE(atlas.s, nullptr);
    // The mark is drawn two columns left of and three rows above the glyph:
    // its frame must show on all four sides of an 8x8 cell.
    for (int y = 0; y < 14; ++y) {
        EXPECT_FALSE(atlas.at(316, y) == key) << "left edge, row " << y;
        EXPECT_FALSE(atlas.at(327, y) == key) << "right edge, row " << y;
    }
    for (int x = 316; x < 328; ++x) {
        EXPECT_FALSE(atlas.at(x, 0) == key) << "top edge, column " << x;
        EXPECT_FALSE(atlas.at(x, 13) == key) << "bottom edge, column " << x;
    }
    // The blit takes the region to the atlas's right edge: nothing may show there.
    for (int y = 0; y < 14; ++y) {
        for (int x = 328; x < atlas.w(); ++x) {
            EXPECT_TRUE(atlas.at(x, y) == key) << x << "," << y;
        }
    }
}

TEST(FontAtlas, HudIconsAreDrawnAndDiffer)
{
    Picture atlas("alpha.bmp");
    ASSERT_NE(atlas.s, nullptr);
    EXPECT_TRUE(atlas.drawnIn(killedIconArea.x, killedIconArea.y, 8, 8));
    EXPECT_TRUE(atlas.drawnIn(savedIconArea.x, savedIconArea.y, 8, 8));
    int differing = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            differing += atlas.at(321 + x, 32 + y) == atlas.at(331 + x, 32 + y) ? 0 : 1;
        }
    }
    EXPECT_GT(differing, 8);
}

// --- the sprite file against the sheet ------------------------------------

struct SpriteEntry {
    int hit[4];
    int frameTotal;
    int frameDelay;
    std::vector<SDL_Rect> frames;
};

// Reads bmp/sprite.elf with the game's own scanner.
bool readSpriteFile(int& count, std::vector<SpriteEntry>& sprites)
{
    std::vector<char> text = fileBytes(bmpDir + "sprite.elf");
    text.push_back('\0');
    Token token;
    size_t position = 0;
    size_t next = 0;
    count = -1;
    while (scanTaggedLine(text.data(), position, worldTags, token, next)) {
        position = next;
        int16_t v[8] = {};
        const int n = readValues(token.text, v, 8);
        switch (token.text[0]) {
        case '#':
            count = v[0];
            break;
        case 's':
            if (n < 7) {
                return false;
            }
            sprites.push_back(SpriteEntry{{v[0], v[1], v[2], v[3]}, v[5], v[6], {}});
            break;
        case 'q':
            if (n < 4 || sprites.empty()) {
                return false;
            }
            sprites.back().frames.push_back(SDL_Rect{v[0], v[1], static_cast<Uint16>(v[2]), static_cast<Uint16>(v[3])});
            break;
        default:
            return false; // the file uses no other tags
        }
    }
    return true;
}

class SpriteFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(readSpriteFile(count, sprites));
        sheet = std::make_unique<Picture>("fish.bmp");
        ASSERT_NE(sheet->s, nullptr);
    }
    int count = 0;
    std::vector<SpriteEntry> sprites;
    std::unique_ptr<Picture> sheet;
};

TEST_F(SpriteFile, HoldsTheTwentyRolesAndThreeIslands)
{
    EXPECT_EQ(count, 23);
    EXPECT_EQ(sprites.size(), 23u);
}

TEST_F(SpriteFile, FramesMatchTheirCountsLieInsideTheSheetAndShowSomething)
{
    for (size_t i = 0; i < sprites.size(); ++i) {
        SCOPED_TRACE("sprite " + std::to_string(i));
        const SpriteEntry& s = sprites[i];
        EXPECT_GE(s.frameTotal, 1);
        EXPECT_GE(s.frameDelay, 1);
        ASSERT_EQ(static_cast<int>(s.frames.size()), s.frameTotal);
        for (const SDL_Rect& f : s.frames) {
            EXPECT_GE(f.x, 0);
            EXPECT_GE(f.y, 0);
            EXPECT_GT(f.w, 0);
            EXPECT_GT(f.h, 0);
            EXPECT_LE(f.x + f.w, sheet->w());
            EXPECT_LE(f.y + f.h, sheet->h());
            EXPECT_TRUE(sheet->drawnIn(f.x, f.y, f.w, f.h));
            // Frames share frame 0's size: the scene places every frame by it.
            EXPECT_EQ(f.w, s.frames[0].w);
            EXPECT_EQ(f.h, s.frames[0].h);
        }
    }
}

TEST_F(SpriteFile, CreaturesAnimateAndKeepOffTheCornerIcon)
{
    const SDL_Rect corner = {0, 224, 25, 16};
    for (size_t i = 0; i < sprites.size(); ++i) {
        SCOPED_TRACE("sprite " + std::to_string(i));
        for (const SDL_Rect& f : sprites[i].frames) {
            const bool overlaps =
                f.x < corner.x + corner.w && corner.x < f.x + f.w && f.y < corner.y + corner.h && corner.y < f.y + f.h;
            EXPECT_FALSE(overlaps);
        }
        if (i < 20) {
            // A tail beat needs at least two distinct pictures.
            bool moves = false;
            for (const SDL_Rect& f : sprites[i].frames) {
                moves = moves || f.x != sprites[i].frames[0].x || f.y != sprites[i].frames[0].y;
            }
            EXPECT_TRUE(moves);
        }
    }
    EXPECT_TRUE(sheet->drawnIn(corner.x, corner.y, corner.w, corner.h));
    // At least one island is animated (the surf).
    bool islandMoves = false;
    for (size_t i = 20; i < sprites.size(); ++i) {
        islandMoves = islandMoves || sprites[i].frames.size() > 1;
    }
    EXPECT_TRUE(islandMoves);
}

// What a frame shows with its colours taken away: each pixel keyed (0), or
// lighter (1) or darker (2) than the median grey (BT.601 luma) of the frame's
// drawn pixels. Any change of value alone, a lighter or a darker kind, gives
// the same pattern; only a different shape, outline or marking changes it.
std::vector<std::vector<int>> greyPattern(const Picture& sheet, const SDL_Rect& f)
{
    std::vector<double> greys;
    const auto grey = [](Rgb c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; };
    for (int y = f.y; y < f.y + f.h; ++y) {
        for (int x = f.x; x < f.x + f.w; ++x) {
            if (!(sheet.at(x, y) == key)) {
                greys.push_back(grey(sheet.at(x, y)));
            }
        }
    }
    std::nth_element(greys.begin(), greys.begin() + static_cast<long>(greys.size() / 2), greys.end());
    const double median = greys.empty() ? 0.0 : greys[greys.size() / 2];
    std::vector<std::vector<int>> pattern(f.h, std::vector<int>(f.w, 0));
    for (int y = 0; y < f.h; ++y) {
        for (int x = 0; x < f.w; ++x) {
            const Rgb c = sheet.at(f.x + x, f.y + y);
            pattern[y][x] = c == key ? 0 : (grey(c) < median ? 2 : 1);
        }
    }
    return pattern;
}

// The share of the pixels drawn in either pattern where the two differ, the
// patterns centred on each other and then shifted up to two pixels either way
// for the best match, so a frame's placement in its box does not count.
double patternDistance(const std::vector<std::vector<int>>& a, const std::vector<std::vector<int>>& b)
{
    const int ah = static_cast<int>(a.size()), aw = static_cast<int>(a[0].size());
    const int bh = static_cast<int>(b.size()), bw = static_cast<int>(b[0].size());
    const int h = std::max(ah, bh) + 6, w = std::max(aw, bw) + 6;
    const auto at = [](const std::vector<std::vector<int>>& p, int y, int x) {
        return y < 0 || x < 0 || y >= static_cast<int>(p.size()) || x >= static_cast<int>(p[0].size()) ? 0 : p[y][x];
    };
    double best = 1.0;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            int differ = 0, drawn = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const int pa = at(a, y - (h - ah) / 2, x - (w - aw) / 2);
                    const int pb = at(b, y - (h - bh) / 2 - dy, x - (w - bw) / 2 - dx);
                    drawn += pa != 0 || pb != 0 ? 1 : 0;
                    differ += (pa != 0 || pb != 0) && pa != pb ? 1 : 0;
                }
            }
            best = std::min(best, drawn == 0 ? 0.0 : static_cast<double>(differ) / drawn);
        }
    }
    return best;
}

// The orca, the free fish, the player's fish and the saved fish must be told
// apart without their colours (red-green colour blindness, a greyscale
// screen): in every heading, each two kinds' grey patterns differ in at least
// 30% of their pixels (the three fish kinds differed only by colour once: the
// free and the saved fish's patterns were the same, the player's was the same
// fish a little larger).
TEST_F(SpriteFile, TheFourKindsDifferInGreyByShapeNotOnlyByValue)
{
    const char* kinds[] = {"orca", "free fish", "player fish", "saved fish"};
    for (int slot = 0; slot < 5; ++slot) {
        for (int a = 0; a < 4; ++a) {
            for (int b = a + 1; b < 4; ++b) {
                SCOPED_TRACE(std::string(kinds[a]) + " against " + kinds[b] + ", slot " + std::to_string(slot));
                const double d = patternDistance(greyPattern(*sheet, sprites[a * 5 + slot].frames[0]),
                                                 greyPattern(*sheet, sprites[b * 5 + slot].frames[0]));
                EXPECT_GE(d, 0.3);
            }
        }
    }
}

TEST_F(SpriteFile, HitBoxesFitTheDrawnBodies)
{
    for (size_t i = 0; i < sprites.size(); ++i) {
        SCOPED_TRACE("sprite " + std::to_string(i));
        const SpriteEntry& s = sprites[i];
        const SDL_Rect f = s.frames[0];
        EXPECT_GT(s.hit[2], 0);
        EXPECT_GT(s.hit[3], 0);
        EXPECT_LE(s.hit[0] + s.hit[2], f.w);
        EXPECT_LE(s.hit[1] + s.hit[3], f.h);
        // Most of the box is drawn body, and it covers most of the drawing.
        int drawnInBox = 0;
        int drawnInFrame = 0;
        for (int y = 0; y < f.h; ++y) {
            for (int x = 0; x < f.w; ++x) {
                if (sheet->at(f.x + x, f.y + y) == key) {
                    continue;
                }
                ++drawnInFrame;
                if (x >= s.hit[0] && y >= s.hit[1] && x < s.hit[0] + s.hit[2] && y < s.hit[1] + s.hit[3]) {
                    ++drawnInBox;
                }
            }
        }
        EXPECT_GE(drawnInBox * 10, s.hit[2] * s.hit[3] * 6);
        EXPECT_GE(drawnInBox * 10, drawnInFrame * 4);
    }
}

TEST_F(SpriteFile, SizesTellTheKindsAndPosesApart)
{
    ASSERT_EQ(sprites.size(), 23u);
    auto size = [this](int i) { return sprites[static_cast<size_t>(i)].frames[0]; };
    // Where the game looks for each picture by heading: an orca shows sprite 0
    // going sideways, 2 going up and 4 going down; a fish kind starting at
    // sprite k shows k going up, k + 1 down and k + 2 sideways.
    struct Poses {
        int up, down, side;
    };
    const Poses kinds[] = {{2, 4, 0}, {5, 6, 7}, {10, 11, 12}, {15, 16, 17}};
    for (const Poses& k : kinds) {
        SCOPED_TRACE("side sprite " + std::to_string(k.side));
        EXPECT_GT(size(k.up).h, size(k.up).w);
        EXPECT_GT(size(k.down).h, size(k.down).w);
        EXPECT_GT(size(k.side).w, size(k.side).h);
    }
    // School and player fish stay small, orcas are clearly larger.
    for (int i = 5; i < 20; ++i) {
        EXPECT_LE(size(i).w, 24) << i;
        EXPECT_LE(size(i).h, 24) << i;
    }
    EXPECT_GE(size(0).w, 36);
    EXPECT_GE(size(0).w * 10, size(7).w * 18);
    // Islands are larger than any fish.
    for (int i = 20; i < 23; ++i) {
        EXPECT_GE(size(i).w, 40) << i;
        EXPECT_GE(size(i).h, 32) << i;
    }
}

// --- the ocean ---------------------------------------------------------------

int luminance(Rgb c)
{
    return (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
}

int difference(Rgb a, Rgb b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST(Ocean, OppositeEdgesMeetLikeNeighbouringPixels)
{
    Picture water("agua2.bmp");
    ASSERT_NE(water.s, nullptr);
    // Across the seam the step should be no larger than between any two
    // neighbouring columns (rows) inside the picture.
    long seamX = 0, innerX = 0, seamY = 0, innerY = 0;
    for (int y = 0; y < 240; ++y) {
        seamX += difference(water.at(319, y), water.at(0, y));
        innerX += difference(water.at(159, y), water.at(160, y));
    }
    for (int x = 0; x < 320; ++x) {
        seamY += difference(water.at(x, 239), water.at(x, 0));
        innerY += difference(water.at(x, 119), water.at(x, 120));
    }
    EXPECT_LE(seamX, 2 * innerX + 240 * 4);
    EXPECT_LE(seamY, 2 * innerY + 320 * 4);
}

TEST(Ocean, WaterIsDarkerThanTheFish)
{
    Picture water("agua2.bmp");
    ASSERT_NE(water.s, nullptr);
    const int darkestFish = luminance(Rgb{98, 176, 255}); // free school fish, the darkest of them
    int brightest = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            brightest = std::max(brightest, luminance(water.at(x, y)));
        }
    }
    EXPECT_LT(brightest, darkestFish);
}

// --- repeatability -----------------------------------------------------------

#ifdef PICTURE_GENERATOR
TEST(Generator, DrawsTheSameBytesEveryTime)
{
    TempDir first;
    TempDir second;
    ASSERT_EQ(std::system((std::string(PICTURE_GENERATOR) + " " + first.path()).c_str()), 0);
    ASSERT_EQ(std::system((std::string(PICTURE_GENERATOR) + " " + second.path()).c_str()), 0);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(first.path())) {
        const fs::path name = entry.path().filename();
        SCOPED_TRACE(name.string());
        const std::vector<char> a = fileBytes(entry.path());
        EXPECT_FALSE(a.empty());
        EXPECT_EQ(a, fileBytes(fs::path(second.path()) / name));
        // The build's runtime folder holds the very same files.
        EXPECT_EQ(a, fileBytes(fs::path(bmpDir) / name));
        ++files;
    }
    EXPECT_EQ(files, 12);
}
#endif

} // namespace
