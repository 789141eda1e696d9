# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

# The effects the generator makes (soundgen.cpp's table), in the sound list's
# order: the native build writes their WAV files, and the web page makes them
# itself, so its program must know which of the list's names it will get.
set(SOUND_NAMES bite ocean rescue calm sting jingle)
