# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

# Shared by the README's commands: package installation and the build.
# Sourced, not run.

REPO_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The test command's build (native preset) and the play command's (play
# preset): folders of their own, so that playing never turns the tests off.
BUILD_DIR=${BUILD_DIR:-$REPO_DIR/build}
PLAY_BUILD_DIR=${PLAY_BUILD_DIR:-$REPO_DIR/build-play}
# The cores a build may use: the machine's, or the share that scripts/test
# gives a stage when several run at once.
JOBS=${SHOALWARD_JOBS:-$(nproc 2>/dev/null || echo 2)}

# Installs the Debian packages among "$@" that are not installed yet.
ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "Run as root to install: ${missing[*]}" >&2; return 1; }
        sudo=(sudo)
    fi
    export DEBIAN_FRONTEND=noninteractive
    # Another apt on the machine (an update, a second build) is waited for, and
    # test stages running at once install one after the other: apt-get update
    # does not wait for a lock, it fails.
    local apt=(apt-get -q -o DPkg::Lock::Timeout=600)
    local lock=${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/shoalward/apt.lock
    mkdir -p "$(dirname "$lock")"
    (
        flock 8
        "${sudo[@]}" "${apt[@]}" update
        "${sudo[@]}" "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
    ) 8>"$lock"
}

# What building and playing the game needs, and nothing more: the play command
# builds without the tests. libsdl1.2-compat-dev is named explicitly: otherwise
# apt may pick the classic SDL 1.2 build, which cannot scale a window. The
# picture generator writes the desktop icons with libpng. The game links libX11
# itself, to leave cleanly when the X server goes away. shoalward-replay films
# rounds into GIF pictures with giflib, and sends them to a world table with
# libcurl, reading its answers with nlohmann-json.
PLAY_PACKAGES=(
    build-essential cmake pkg-config
    libsdl1.2-compat-dev libsdl-mixer1.2-dev libsdl-gfx1.2-dev libpng-dev libx11-dev libgif-dev
    libcurl4-openssl-dev nlohmann-json3-dev
)

# What scripts/package needs: dpkg-shlibdeps (dpkg-dev) for the dependencies.
PACKAGE_PACKAGES=(dpkg-dev file)

# What the ARM cross builds need (scripts/package, the ARM test stage): Debian's
# cross compilers for armel (the handheld), armhf and arm64, and qemu's
# user-mode emulators to run their programs here.
ARM_CROSS_PACKAGES=(g++-arm-linux-gnueabi g++-arm-linux-gnueabihf g++-aarch64-linux-gnu qemu-user-static)

# What the test command adds: the test and benchmark libraries, X11's headers
# for the end-to-end tools, an X server with its helpers, a light window
# manager, setxkbmap (for a French layout) and an image reader for the
# end-to-end tests, sox for the effects, clang for fuzzing, clang-format for
# the format check, reuse for the licence check, Python for the checks of the
# docs, the button tables and the page's server.
TEST_PACKAGES=(
    "${PLAY_PACKAGES[@]}"
    libgtest-dev libgmock-dev libbenchmark-dev libx11-dev python3
    xvfb xauth openbox xdotool imagemagick x11-utils x11-xkb-utils sox
    clang libclang-rt-14-dev clang-format
    "${PACKAGE_PACKAGES[@]}" lintian appstream desktop-file-utils reuse
    # tools/colour-vision: the colour-blind and greyscale views of a screenshot
    python3-colorspacious python3-pil
    # bench/instructions: the frame budget's test counts with callgrind
    valgrind
)

# Configures and builds everything in $BUILD_DIR; "$@" are further -D options.
configure_and_build() {
    cmake -S "$REPO_DIR" --preset native -B "$BUILD_DIR" "$@"
    cmake --build "$BUILD_DIR" -j "$JOBS"
}

WEB_BUILD_DIR=${WEB_BUILD_DIR:-$REPO_DIR/build-web}

# Builds the web page in $WEB_BUILD_DIR/page from a native runtime folder's
# pictures and effects: the test command's build when there is one (only its
# runtime folder and its icons are brought up to date), else the play
# command's, configured when missing. Emscripten's link step runs Node, which must find Debian's
# modules (acorn) in /usr/share/nodejs.
build_web_page() {
    local native=$BUILD_DIR
    if [ ! -f "$native/CMakeCache.txt" ]; then
        native=$PLAY_BUILD_DIR
        cmake -S "$REPO_DIR" --preset play -B "$native"
    fi
    cmake --build "$native" -j "$JOBS" --target runtime icons
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    cmake -S "$REPO_DIR" --preset web -B "$WEB_BUILD_DIR" -DSHOALWARD_RUNTIME_FROM="$native/game"
    cmake --build "$WEB_BUILD_DIR" -j "$JOBS"
}

# The project's version, from the project() line of CMakeLists.txt (its one
# place); fails when the line names none.
project_version() {
    local version
    version=$(sed -n 's/^project(shoalward VERSION \([0-9.]*\) .*/\1/p' "$REPO_DIR/CMakeLists.txt")
    [ -n "$version" ] || { echo "no version in the project() line of CMakeLists.txt" >&2; return 1; }
    echo "$version"
}

# Messages of the test stages and the release: STAGE names the script in them,
# start_clock starts the seconds they show.
STAGE=${STAGE:-$(basename "$0")}
STAGE_START=$(date +%s)
start_clock() { STAGE_START=$(date +%s); }
elapsed() { echo $(( $(date +%s) - STAGE_START )); }
say() { echo "$STAGE [$(elapsed) s] $*"; }
fail() { echo "$STAGE: FAIL: $*" >&2; exit 1; }
