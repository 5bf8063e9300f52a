#!/usr/bin/env python3
"""Converts a Linux console font (PSF1 or PSF2, optionally gzip-compressed, with a Unicode
table) into the character generator's text form: code page 437, all 256 codes.

Usage: psf2txt.py FONT.psf[.gz] OUT.txt [--fallback OTHER.psf[.gz]]...

Each code is mapped to its Unicode character (code page 437, with the pictures of the
control codes 01h-1Fh and 7Fh) and the font's glyph for that character is written. A few
characters have an equivalent Unicode spelling that fonts use instead; those are tried
next, then the fallback fonts (marked "# from NAME" in the output). A glyph that a font
uses for two codes of the code page (a double box-drawing line drawn as the single one) is
taken from a fallback font that has its own, when there is one. For 8 x 8 fonts a small
table of glyphs drawn by hand replaces those that the VGA 8 x 8 console font lacks or
draws wrong (marked "# drawn by hand"). Code 0 is blank.

Output: '#' comment lines, then "glyph N" and one row of eight '#'/'.' per pixel row.

The tables in data/fonts come from Debian's console-setup-linux fonts (console font
directory):
  psf2txt.py Uni2-VGA8.psf.gz vga8x8.txt --fallback FullGreek-VGA8.psf.gz
  psf2txt.py Uni2-VGA16.psf.gz vga8x16.txt --fallback FullGreek-VGA16.psf.gz
"""

import argparse
import gzip
import os
import struct
import sys
import zlib

# Code page 437: codes 80h-FFh; 00h is blank, 01h-1Fh and 7Fh are their pictures.
CP437_CONTROLS = "\u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640\u266a\u266b\u263c" \
                 "\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192\u2190\u221f\u2194\u25b2\u25bc"
CP437_HIGH = (
    "\u00c7\u00fc\u00e9\u00e2\u00e4\u00e0\u00e5\u00e7\u00ea\u00eb\u00e8\u00ef\u00ee\u00ec\u00c4\u00c5"
    "\u00c9\u00e6\u00c6\u00f4\u00f6\u00f2\u00fb\u00f9\u00ff\u00d6\u00dc\u00a2\u00a3\u00a5\u20a7\u0192"
    "\u00e1\u00ed\u00f3\u00fa\u00f1\u00d1\u00aa\u00ba\u00bf\u2310\u00ac\u00bd\u00bc\u00a1\u00ab\u00bb"
    "\u2591\u2592\u2593\u2502\u2524\u2561\u2562\u2556\u2555\u2563\u2551\u2557\u255d\u255c\u255b\u2510"
    "\u2514\u2534\u252c\u251c\u2500\u253c\u255e\u255f\u255a\u2554\u2569\u2566\u2560\u2550\u256c\u2567"
    "\u2568\u2564\u2565\u2559\u2558\u2552\u2553\u256b\u256a\u2518\u250c\u2588\u2584\u258c\u2590\u2580"
    "\u03b1\u00df\u0393\u03c0\u03a3\u03c3\u00b5\u03c4\u03a6\u0398\u03a9\u03b4\u221e\u03c6\u03b5\u2229"
    "\u2261\u00b1\u2265\u2264\u2320\u2321\u00f7\u2248\u00b0\u2219\u00b7\u221a\u207f\u00b2\u25a0\u00a0"
)
assert len(CP437_CONTROLS) == 31 and len(CP437_HIGH) == 128


def cp437_to_unicode(code):
    if code == 0:
        return None
    if code < 32:
        return CP437_CONTROLS[code - 1]
    if code == 0x7F:
        return "\u2302"
    if code < 0x80:
        return chr(code)
    return CP437_HIGH[code - 0x80]


# Other spellings of the same character that fonts may carry instead.
ALTERNATES = {
    "\u25ba": ["\u25b6", "\u25b8"],  # right-pointing pointer / triangle
    "\u25c4": ["\u25c0", "\u25c2"],  # left-pointing pointer / triangle
    "\u00df": ["\u03b2"],            # sharp s / beta
    "\u00b5": ["\u03bc"],            # micro / mu
    "\u03a9": ["\u2126"],            # omega / ohm
    "\u2219": ["\u00b7", "\u2022"],  # bullet operator
    "\u00a0": [" "],                 # no-break space
}

# Glyphs drawn by hand for 8 x 8 fonts, in the style of the VGA 8 x 8 neighbours (seven
# columns, two-pixel stems). They replace the source's glyph: Uni2-VGA8 lacks some of these
# characters, and the Greek and mathematical ones it has are drawn wrong (its "Gamma" is a
# box-drawing piece, its "pi" three bars).
HAND_DRAWN_8 = {
    0x9E: ["#####...", "##..##..", "##..##..", "#####.#.", "##...##.", "##..####", "##...##.", "##...###"],  # Pt
    0xA9: ["........", "........", "........", "#######.", "##......", "##......", "........", "........"],  # reversed not
    0xE0: ["........", "........", ".###.##.", "##.###..", "##..#...", "##.###..", ".###.##.", "........"],  # alpha
    0xE2: ["........", "######..", "##..##..", "##......", "##......", "##......", "##......", "........"],  # Gamma
    0xE3: ["........", "#######.", ".##.##..", ".##.##..", ".##.##..", ".##.##..", ".##.##..", "........"],  # pi
    0xE4: ["######..", "##..##..", ".##.....", "..##....", ".##.....", "##..##..", "######..", "........"],  # Sigma
    0xE5: ["........", "........", ".######.", "##.##...", "##.##...", "##.##...", ".###....", "........"],  # sigma
    0xE7: ["........", ".###.##.", "##.###..", "...##...", "...##...", "...##...", "...##...", "........"],  # tau
    0xE8: ["######..", "..##....", ".####...", "##..##..", "##..##..", ".####...", "..##....", "######.."],  # Phi
    0xE9: ["..###...", ".##.##..", "##...##.", "#######.", "##...##.", ".##.##..", "..###...", "........"],  # Theta
    0xEA: ["..###...", ".##.##..", "##...##.", "##...##.", ".##.##..", ".##.##..", "###.###.", "........"],  # Omega
    0xEB: ["...###..", "..##....", "...##...", ".#####..", "##..##..", "##..##..", ".####...", "........"],  # delta
    0xEC: ["........", "........", ".######.", "##.##.##", "##.##.##", ".######.", "........", "........"],  # infinity
    0xED: [".....##.", "....##..", ".######.", "##.##.##", "##.##.##", ".######.", ".##.....", "##......"],  # phi
    0xEE: ["..###...", ".##.....", "##......", "#####...", "##......", ".##.....", "..###...", "........"],  # epsilon
    0xEF: [".####...", "##..##..", "##..##..", "##..##..", "##..##..", "##..##..", "##..##..", "........"],  # intersection
    0xF0: ["........", "######..", "........", "######..", "........", "######..", "........", "........"],  # identical to
    0xF4: ["....###.", "...##.##", "...##.##", "...##...", "...##...", "...##...", "...##...", "...##..."],  # top half integral
    0xF5: ["...##...", "...##...", "...##...", "...##...", "...##...", "##.##...", "##.##...", ".###...."],  # bottom half integral
    0xFB: ["....####", "....##..", "....##..", "....##..", "###.##..", ".##.##..", "..####..", "...###.."],  # square root
    0xFC: [".####...", ".##.##..", ".##.##..", ".##.##..", ".##.##..", "........", "........", "........"],  # superscript n
}


def read_psf(path):
    """Returns (height, glyph byte rows as list of lists, unicode -> glyph index)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    if data[:2] == b"\x36\x04":
        mode, charsize = data[2], data[3]
        count = 512 if mode & 1 else 256
        width_bytes, height, offset = 1, charsize, 4
        has_table = bool(mode & 6)
        glyph_bytes = charsize
    elif data[:4] == b"\x72\xb5\x4a\x86":
        _, header, flags, count, glyph_bytes, height, width = struct.unpack("<7I", data[4:32])
        width_bytes, offset = (width + 7) // 8, header
        has_table = bool(flags & 1)
    else:
        raise ValueError(f"{path}: not a PSF1 or PSF2 font")
    if width_bytes != 1:
        raise ValueError(f"{path}: glyphs are not 8 pixels wide")
    end = offset + count * glyph_bytes
    if len(data) < end:
        raise ValueError(f"{path}: truncated glyph data")
    glyphs = [list(data[offset + i * glyph_bytes: offset + i * glyph_bytes + height]) for i in range(count)]
    if not has_table:
        raise ValueError(f"{path}: the font has no Unicode table")
    table = {}
    pos = end
    if data[:2] == b"\x36\x04":
        for index in range(count):
            in_sequence = False
            while pos + 2 <= len(data):
                (u,) = struct.unpack("<H", data[pos:pos + 2])
                pos += 2
                if u == 0xFFFF:
                    break
                if u == 0xFFFE:
                    in_sequence = True
                elif not in_sequence:
                    table.setdefault(chr(u), index)
    else:
        for index in range(count):
            stop = data.index(b"\xff", pos)
            entry = data[pos:stop]
            pos = stop + 1
            singles = entry.split(b"\xfe")[0].decode("utf-8")
            for ch in singles:
                table.setdefault(ch, index)
    return height, glyphs, table


def glyph_index(table, ch):
    """The font's glyph for a character or one of its other spellings, or None."""
    for candidate in [ch] + ALTERNATES.get(ch, []):
        if candidate in table:
            return table[candidate]
    return None


def row_text(bits):
    return "".join("#" if bits & (0x80 >> x) else "." for x in range(8))


def convert(paths, out_path):
    """Writes the text form from the first font, filling gaps from the others in order.
    Returns the codes drawn by hand and the codes taken from a fallback font."""
    fonts = [(path,) + read_psf(path) for path in paths]
    height = fonts[0][1]
    if height not in (8, 16):
        raise ValueError(f"{paths[0]}: glyphs are {height} rows high, not 8 or 16")
    for path, h, _, _ in fonts[1:]:
        if h != height:
            raise ValueError(f"{path}: glyphs are {h} rows high, not {height} like {paths[0]}")
    names = [os.path.basename(path) for path in paths]
    lines = [
        f"# The character generator's 8 x {height} font, code page 437, all 256 codes.",
        f"# Converted by tools/fontconv/psf2txt.py from {names[0]} (Debian console-setup-linux)",
        "# through its Unicode table."
    ]
    if len(names) > 1:
        lines.append(f"# Glyphs that font lacks come from {', '.join(names[1:])}, as marked.")
    lines.append("# Code 0 is blank; glyphs marked \"drawn by hand\" are not from a font.")
    # How many codes of the code page each glyph of each font stands for.
    shared = []
    for _, _, _, table in fonts:
        uses = {}
        for code in range(1, 256):
            index = glyph_index(table, cp437_to_unicode(code))
            if index is not None and code not in (0x20, 0xFF):
                uses[index] = uses.get(index, 0) + 1
        shared.append(uses)
    hand_drawn, borrowed = [], []
    for code in range(256):
        ch = cp437_to_unicode(code)
        lines.append(f"glyph {code}")
        if ch is None:
            lines.extend(["........"] * height)
            continue
        if height == 8 and code in HAND_DRAWN_8:
            lines.insert(len(lines) - 1, "# drawn by hand")
            lines.extend(HAND_DRAWN_8[code])
            hand_drawn.append(code)
            continue
        # The first font with its own glyph for the character; a glyph it shares with
        # another code (a double line drawn as a single one) only when no font has better.
        found = []
        for number, (path, _, glyphs, table) in enumerate(fonts):
            index = glyph_index(table, ch)
            if index is not None:
                found.append((number, index, shared[number].get(index, 0) > 1))
        if not found:
            raise ValueError(f"no glyph for code {code} (U+{ord(ch):04X}) in {', '.join(names)}")
        number, index, _ = next((f for f in found if not f[2]), found[0])
        first_number, first_index, _ = found[0]
        if fonts[number][2][index] == fonts[first_number][2][first_index]:
            number, index = first_number, first_index  # the same drawing: keep the first font's
        if number > 0:
            lines.insert(len(lines) - 1, f"# from {names[number]}")
            borrowed.append(code)
        lines.extend(row_text(b) for b in fonts[number][2][index])
    with open(out_path, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")
    return hand_drawn, borrowed


def main(argv):
    parser = argparse.ArgumentParser(description="PSF console font to code page 437 glyph text")
    parser.add_argument("font", help="PSF1 or PSF2 font with a Unicode table (.psf or .psf.gz)")
    parser.add_argument("out", help="text file to write")
    parser.add_argument("--fallback", action="append", default=[],
                        help="font to take glyphs from that the first one lacks (repeatable)")
    args = parser.parse_args(argv[1:])
    try:
        hand_drawn, borrowed = convert([args.font] + args.fallback, args.out)
    except (OSError, ValueError, UnicodeDecodeError, struct.error, EOFError, zlib.error) as e:
        sys.stderr.write(f"psf2txt: {e}\n")
        return 1
    if hand_drawn:
        print("drawn by hand: " + " ".join(f"{c:02X}h" for c in hand_drawn))
    if borrowed:
        print("from a fallback font: " + " ".join(f"{c:02X}h" for c in borrowed))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
