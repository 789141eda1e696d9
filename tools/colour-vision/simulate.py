#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

"""Shows a screenshot as players with red-green colour blindness and as a
greyscale screen show it: one picture with four panels side by side, the
screenshot as it is, deuteranopia, protanopia and greyscale, each scaled by a
whole factor with sharp pixels.

The two colour-blind panels come from Debian's python3-colorspacious
(Machado, Oliveira and Fernandes' model at full severity, the common choice
for simulating dichromats); greyscale is the luma of ITU-R BT.601, what a
monochrome screen or a greyscale print shows.

Usage: simulate.py SCREENSHOT OUT.png [SCALE] [X,Y,W,H]
  SCALE    whole factor for each panel (default 1)
  X,Y,W,H  a part of the screenshot to show instead of all of it
"""
import sys

import numpy
from colorspacious import cspace_convert
from PIL import Image

GAP = 4  # pixels of black between panels


def dichromat(rgb, kind):
    """The picture as a dichromat of KIND sees it, in 0..255 sRGB."""
    space = {"name": "sRGB1+CVD", "cvd_type": kind, "severity": 100}
    seen = cspace_convert(rgb / 255.0, space, "sRGB1")
    return numpy.clip(numpy.rint(seen * 255.0), 0, 255).astype(numpy.uint8)


def grey(rgb):
    luma = rgb @ numpy.array([0.299, 0.587, 0.114])
    value = numpy.clip(numpy.rint(luma), 0, 255).astype(numpy.uint8)
    return numpy.repeat(value[:, :, None], 3, axis=2)


def panels(picture):
    rgb = numpy.asarray(picture.convert("RGB"), dtype=numpy.float64)
    return [
        rgb.astype(numpy.uint8),
        dichromat(rgb, "deuteranomaly"),
        dichromat(rgb, "protanomaly"),
        grey(rgb),
    ]


def main(argv):
    if len(argv) < 3 or len(argv) > 5:
        sys.exit(__doc__.strip())
    picture = Image.open(argv[1])
    scale = int(argv[3]) if len(argv) > 3 else 1
    if len(argv) > 4:
        x, y, w, h = (int(v) for v in argv[4].split(","))
        picture = picture.crop((x, y, x + w, y + h))
    shown = [Image.fromarray(p).resize((picture.width * scale, picture.height * scale), Image.NEAREST)
             for p in panels(picture)]
    width = sum(p.width for p in shown) + GAP * (len(shown) - 1)
    out = Image.new("RGB", (width, shown[0].height))
    left = 0
    for p in shown:
        out.paste(p, (left, 0))
        left += p.width + GAP
    out.save(argv[2], optimize=True)


if __name__ == "__main__":
    main(sys.argv)
