// Draws every picture of the game into the folder given as the one argument.
#include "pictures.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    return drawAllPictures(std::string(argv[1])) ? 0 : 1;
}
