#!/bin/sh
# Redraws the screenshots in docs/ from the generator's pictures, twice their
# size with sharp pixels. Needs ImageMagick's convert and a built generator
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
shot "$work/bmp/help.bmp" help.png
shot "$work/bmp/controls.bmp" controls.png
shot "$work/showcase/showcase-scores.bmp" high-scores.png
shot "$work/showcase/showcase-editor.bmp" name-editor.png
shot "$work/bmp/fish.bmp" sprite-sheet.png
