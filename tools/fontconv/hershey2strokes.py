#!/usr/bin/env python3
"""Converts a Hershey font in James Hurt's format (.jhf, as Debian's hershey-fonts-data
ships them) into the stroked font's text form (.strokes), which qdv-mkdata turns into a
.QFN file.

Usage: hershey2strokes.py FONT.jhf OUT.strokes --name NAME --scale NUM/DEN [--caret]

The .jhf file holds the glyphs of codes 32 to 127 in order. Each record is a glyph number
(5 columns), a vertex count (3 columns) and that many character pairs, wrapped at any
column: the first pair is the left and right bearing, the others are points, " R" lifts
the pen. Every coordinate is a letter's distance from "R"; y grows downwards.

Output units: y grows downwards with 0 at the top of the capitals (the top of "M") and
`cap` at the baseline (the bottom of "M"); x grows to the right with 0 at the glyph's left
bearing, and `advance` is the pen's move to the next glyph. `descent` is the distance from
the baseline to the lowest point of any glyph. `scale` is the number of pixels per unit at
the font's design size. Codes 32 to 126 are written; code 127 is not.

A few glyphs of the source have bearings that do not cover their ink (triplex "J" has an
advance of 0); their right bearing is moved to two units right of the ink.

Several Hershey fonts draw code 94 ("^") as an upward arrow. With --caret the arrow's
shaft (its vertical strokes) is dropped and its head moved up to the top of the capitals,
which makes the caret of code page 437 in the font's own style.
"""

import argparse
import os
import re
import sys

ACKNOWLEDGEMENT = """\
The Hershey Fonts were originally created by Dr. A. V. Hershey while working at the
U. S. National Bureau of Standards.
The format of the Font data in this distribution was originally created by
    James Hurt
    Cognition, Inc.
    900 Technology Park Drive
    Billerica, MA 01821
    (mit-eddie!ci-dandelion!hurt)"""

FIRST_CODE = 32
LAST_CODE = 126
INK_MARGIN = 2  # units between the ink and a repaired right bearing


def read_records(text):
    """Yields the body (bearing pair and points) of each glyph record."""
    data = text.replace("\r", "")
    lines = data.split("\n")
    pending = ""
    for line in lines:
        if not pending:
            if not line.strip():
                continue
            pending = line
        else:
            pending += line
        if len(pending) < 8:
            continue
        count = int(pending[5:8])
        if len(pending) - 8 >= 2 * count:
            yield pending[8:8 + 2 * count]
            pending = ""
    if pending:
        raise ValueError("truncated glyph record at the end of the file")


def parse_glyph(body):
    """Returns (left, right, strokes) in source units; strokes are lists of (x, y)."""
    left = ord(body[0]) - ord("R")
    right = ord(body[1]) - ord("R")
    strokes = [[]]
    for i in range(2, len(body), 2):
        pair = body[i:i + 2]
        if pair == " R":
            strokes.append([])
            continue
        strokes[-1].append((ord(pair[0]) - ord("R"), ord(pair[1]) - ord("R")))
    return left, right, [s for s in strokes if s]


def caret_from_arrow(strokes, cap_top):
    """The head of an upward arrow, moved up to the top of the capitals."""
    head = [s for s in strokes if len({x for x, _ in s}) > 1]
    if not head:
        raise ValueError("code 94 has no arrow head to make a caret of")
    shift = min(y for s in head for _, y in s) - cap_top
    return [[(x, y - shift) for x, y in s] for s in head]


def convert(text, name, scale, caret, source="FONT.jhf"):
    glyphs = [parse_glyph(b) for b in read_records(text)]
    if len(glyphs) < LAST_CODE - FIRST_CODE + 1:
        raise ValueError("the font has %d glyphs, codes 32 to 126 need 95" % len(glyphs))
    glyphs = glyphs[:LAST_CODE - FIRST_CODE + 1]

    m_points = [p for s in glyphs[ord("M") - FIRST_CODE][2] for p in s]
    cap_top = min(y for _, y in m_points)
    baseline = max(y for _, y in m_points)
    lowest = max(y for g in glyphs for s in g[2] for _, y in s)
    if caret:
        left, right, strokes = glyphs[ord("^") - FIRST_CODE]
        glyphs[ord("^") - FIRST_CODE] = (left, right, caret_from_arrow(strokes, cap_top))

    out = []
    out.append("# %s: a stroked font for qdvdemo, converted from the Hershey font data" % name)
    out.append("# by tools/fontconv/hershey2strokes.py:")
    options = "--name %s --scale %s%s" % (name, scale, " --caret" if caret else "")
    out.append("#   hershey2strokes.py %s OUT %s" % (source, options))
    out.append("#")
    for line in ACKNOWLEDGEMENT.split("\n"):
        out.append("# " + line)
    out.append("#")
    out.append("# y grows downwards: 0 is the top of the capitals, `cap` the baseline; x grows to")
    out.append("# the right from the glyph's left edge; `advance` is the pen's move. Each line")
    out.append("# under a glyph is one pen stroke, a list of x,y points.")
    out.append("name %s" % name)
    out.append("cap %d" % (baseline - cap_top))
    out.append("descent %d" % (lowest - baseline))
    out.append("scale %s" % scale)
    for index, (left, right, strokes) in enumerate(glyphs):
        code = FIRST_CODE + index
        xs = [x for s in strokes for x, _ in s]
        if xs and max(xs) > right:
            right = max(xs) + INK_MARGIN
        if xs and min(xs) < left:
            left = min(xs) - INK_MARGIN
        shown = chr(code) if code != 32 else "space"
        out.append("")
        out.append("glyph %d advance %d  # %s" % (code, right - left, shown))
        for s in strokes:
            out.append("  " + " ".join("%d,%d" % (x - left, y - cap_top) for x, y in s))
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("source")
    parser.add_argument("output")
    parser.add_argument("--name", required=True, help="font name, A-Z 0-9, up to 8 letters")
    parser.add_argument("--scale", required=True, help="pixels per unit at the design size, NUM/DEN")
    parser.add_argument("--caret", action="store_true", help="make code 94 a caret from the font's arrow")
    args = parser.parse_args()
    if not re.fullmatch(r"[A-Z0-9_]{1,8}", args.name):
        sys.exit("hershey2strokes: bad font name %r" % args.name)
    if not re.fullmatch(r"[1-9][0-9]*/[1-9][0-9]*", args.scale):
        sys.exit("hershey2strokes: bad scale %r" % args.scale)
    with open(args.source, encoding="latin-1") as f:
        text = f.read()
    try:
        result = convert(text, args.name, args.scale, args.caret, os.path.basename(args.source))
    except ValueError as e:
        sys.exit("hershey2strokes: %s: %s" % (args.source, e))
    with open(args.output, "w", encoding="ascii") as f:
        f.write(result)


if __name__ == "__main__":
    main()
