# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

# The browser build (the web preset, with Emscripten's toolchain). Emscripten's
# own SDL 1.2, written over the canvas and Web Audio, stands in for SDL, SDL_mixer
# and SDL_gfx: nothing comes from pkg-config. The SDL_gfx shapes the game
# draws come from src/platform/web/drawing.cpp.

set_property(TARGET PkgConfig::SDL12 APPEND PROPERTY INTERFACE_LINK_OPTIONS -sUSE_SDL=1)

# Optimised for size (-Os), not speed: the program comes before the first
# picture, and -Os makes it 6% smaller on the wire; a frame takes a few
# milliseconds either way.
string(REPLACE "-O3" "-Os" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
string(REPLACE "-O3" "-Os" CMAKE_C_FLAGS_RELEASE "${CMAKE_C_FLAGS_RELEASE}")
add_link_options($<$<CONFIG:Release>:-Os>)

# The page's folder: the page, its script, its WebAssembly and its data package.
set(WEB_DIR ${CMAKE_BINARY_DIR}/page)
file(MAKE_DIRECTORY ${WEB_DIR})

# The page's own scripts (fitting, pausing when hidden, touch and gamepads;
# the offline worker and the offer of a new version; the scores' export and
# import; the replays' downloads and watching) are written into the page, so
# that the picture has its size before the first frame and the page stays one
# file. The footer carries the release's version.
file(READ ${CMAKE_SOURCE_DIR}/web/controls.js SHOALWARD_CONTROLS)
file(READ ${CMAKE_SOURCE_DIR}/web/offline.js SHOALWARD_OFFLINE)
file(READ ${CMAKE_SOURCE_DIR}/web/saves.js SHOALWARD_SAVES)
file(READ ${CMAKE_SOURCE_DIR}/web/replays.js SHOALWARD_REPLAYS)
# Their full-line comments stay in the sources: without them the page is a
# quarter smaller, and it comes before the first picture.
foreach(script CONTROLS OFFLINE SAVES REPLAYS)
  string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" SHOALWARD_${script} "${SHOALWARD_${script}}")
endforeach()
# The page's own comments go too: its style's, its scripts' full-line ones and
# the notes between its elements (the licence lines stay).
file(READ ${CMAKE_SOURCE_DIR}/web/shell.html SHOALWARD_SHELL)
string(REGEX REPLACE "/\\*[^*]*\\*/" "" SHOALWARD_SHELL "${SHOALWARD_SHELL}")
string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" SHOALWARD_SHELL "${SHOALWARD_SHELL}")
string(REGEX REPLACE "\n<!-- [A-Z][a-z][^\n]*-->" "" SHOALWARD_SHELL "${SHOALWARD_SHELL}")
file(WRITE ${CMAKE_BINARY_DIR}/shell.html.in "${SHOALWARD_SHELL}")
configure_file(${CMAKE_BINARY_DIR}/shell.html.in ${CMAKE_BINARY_DIR}/shell.html @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell.html
  ${CMAKE_SOURCE_DIR}/web/controls.js ${CMAKE_SOURCE_DIR}/web/offline.js ${CMAKE_SOURCE_DIR}/web/saves.js
  ${CMAKE_SOURCE_DIR}/web/replays.js ${CMAKE_SOURCE_DIR}/web/table.js)
# The world table's panel is a file of its own beside the page, fetched only
# when the host names a table (table.json), without its full-line comments.
file(READ ${CMAKE_SOURCE_DIR}/web/table.js SHOALWARD_TABLE)
string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" SHOALWARD_TABLE "${SHOALWARD_TABLE}")
file(WRITE ${WEB_DIR}/table.js "${SHOALWARD_TABLE}")

# ASYNCIFY lets the game's blocking loops and waits run unchanged: each one
# sleeps through SDL_Delay, which hands the browser its turn. The BMPs are read
# by src/platform/web/pictures.cpp, not by the browser's image library; the
# mixer opens through web/audio.js, a library of the program. web/page.js runs
# first: the high-score storage and the data package's check. The data package
# is made apart from the link (below), so that a test can serve the same
# program with a world of its own.
set(SHOALWARD_WEB_LINK
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sFORCE_FILESYSTEM=1
  # The page's controls call the two button functions, and its offer of a new
  # version asks webRoundAtStake; nothing in the game refers to them.
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_webPressButton,_webPauseWhenHidden,_webTouchControlsShown,_webRoundAtStake
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sMINIFY_HTML=0
  --pre-js ${CMAKE_SOURCE_DIR}/web/page.js
  # (each a "SHELL:" pair: CMake would otherwise fold the repeated option into
  # one; the path quoted, since a source folder's name may hold a space)
  "SHELL:--js-library \"${CMAKE_SOURCE_DIR}/web/audio.js\""
  "SHELL:--js-library \"${CMAKE_SOURCE_DIR}/web/later.js\""
  --shell-file ${CMAKE_BINARY_DIR}/shell.html)
target_link_options(shoalward PRIVATE ${SHOALWARD_WEB_LINK})
set_target_properties(shoalward PROPERTIES
  SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY ${WEB_DIR}
  LINK_DEPENDS "${CMAKE_BINARY_DIR}/shell.html;${CMAKE_SOURCE_DIR}/web/page.js;${CMAKE_SOURCE_DIR}/web/audio.js;${CMAKE_SOURCE_DIR}/web/later.js")

# The effects are made by the page, after the first picture, with the
# generator that writes the desktop's WAV files, compiled on its own into a
# small WebAssembly module (shoalward-effects.wasm) that web/later.js runs in
# a worker. It makes every effect of the sound list (cmake/effects.cmake), and
# the game's mixer is told their names.
list(JOIN SOUND_NAMES " " SHOALWARD_PAGE_EFFECTS)
target_compile_definitions(shoalward_core PRIVATE "SHOALWARD_PAGE_EFFECTS=\"${SHOALWARD_PAGE_EFFECTS}\"")
add_executable(shoalward_effects ${CMAKE_SOURCE_DIR}/tools/sounds/soundgen.cpp
               ${CMAKE_SOURCE_DIR}/tools/sounds/pageeffects.cpp)
# Small rather than fast (it runs once, off the page's own thread); no
# exceptions and the small allocator: nothing of them is used.
target_compile_options(shoalward_effects PRIVATE -Oz -fno-exceptions)
target_link_options(shoalward_effects PRIVATE -Oz -fno-exceptions -sSTANDALONE_WASM --no-entry
  -sMALLOC=emmalloc
  -sEXPORTED_FUNCTIONS=_pageEffectCount,_pageEffectName,_pageMakeEffect,_pageEffectLength,_pageEffectRate)
set_target_properties(shoalward_effects PROPERTIES
  OUTPUT_NAME shoalward-effects
  SUFFIX ".wasm"
  RUNTIME_OUTPUT_DIRECTORY ${WEB_DIR})
add_dependencies(shoalward shoalward_effects)

# The data packages: the runtime folder's bmp/ and its sound list, as the game
# reads them; what the brand picture needs in the first, the other pictures in
# the one the page fetches after it (web/package-data).
add_custom_target(web_data ALL
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
          ${CMAKE_SOURCE_DIR}/web/package-data ${GAME_DIR} ${WEB_DIR}
  VERBATIM)
add_dependencies(web_data game_data runtime_files)
add_dependencies(shoalward web_data)

# What the page needs to install and play offline (web/offline.py): the web
# icons the native build's picture generator drew, the manifest, and the
# service worker with the list of the page's files and their digests, made
# after the program and the data package, whose bytes it names.
set(SHOALWARD_WEB_ICONS "${SHOALWARD_RUNTIME_FROM}/../icons/web" CACHE PATH
    "Folder of the web page's icons (the native build's icons/web, drawn by its picture generator)")
add_custom_target(web_offline ALL
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/web/offline.py ${WEB_DIR} --icons ${SHOALWARD_WEB_ICONS}
  VERBATIM)
add_dependencies(web_offline shoalward shoalward_effects web_data)
