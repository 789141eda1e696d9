// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Draws every picture of the game into the folder given as the first argument,
// and previews for a person into the second one when it is given. With
// --icons FOLDER it draws the desktop icons instead, with --web-icons FOLDER
// the web page's.
#include "icons.h"
#include "pictures.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--icons") {
        return drawIcons(argv[2]) ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "--web-icons") {
        return drawWebIcons(argv[2]) ? 0 : 1;
    }
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [SHOWCASE_FOLDER] | --icons FOLDER | --web-icons FOLDER\n",
                     argv[0]);
        return 2;
    }
    return drawAllPictures(argv[1], argc == 3 ? argv[2] : "") ? 0 : 1;
}
