// The whole set of pictures, written into one folder.
#pragma once

#include <string>

// Writes alpha.bmp, fish.bmp, sprite.elf, agua2.bmp and the full-screen
// pictures into `folder`; false when any of them cannot be written.
bool drawAllPictures(const std::string& folder);
