// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The whole set of pictures, written into one folder.
#pragma once

#include <string>

// Writes alpha.bmp, fish.bmp, sprite.elf, agua2.bmp and the full-screen
// pictures into `folder`; false when any of them cannot be written.
// With `showcaseFolder` not empty, also writes previews there (see showcase.h).
bool drawAllPictures(const std::string& folder, const std::string& showcaseFolder);
