#!/bin/sh
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

# Redraws the title screenshot in docs/ from the generator's picture, twice its
# size with sharp pixels (the other screenshots come from the real game:
# tests/e2e/update-docs-screenshots). Needs ImageMagick's convert and a built generator
# (the default path is the one scripts/ build into).
set -eu
repo=$(cd "$(dirname "$0")/../.." && pwd)
generator=${1:-$repo/build/tools/pictures/make_pictures}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bmp" "$work/showcase"
"$generator" "$work/bmp" "$work/showcase"

shot() {
    # No time stamps in the PNGs, so an unchanged picture gives an unchanged file.
    convert "$1" -scale 200% -strip -define png:exclude-chunks=date,time "$repo/docs/$2"
}
shot "$work/bmp/shoalward.bmp" title.png
