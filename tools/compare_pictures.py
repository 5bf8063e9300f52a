#!/usr/bin/env python3
# Installed as qdv-compare-pictures; its --help is its manual page (help2man).
"""Compares the pages of a run with expected pictures, by their pixels (not their bytes).

Usage: qdv-compare-pictures EXPECTED_DIR ACTUAL_DIR
  or:  qdv-compare-pictures --diff EXPECTED.png ACTUAL.png DIFF.png

Every PNG of EXPECTED_DIR must have a page of the same name in ACTUAL_DIR with the same size
and, pixel for pixel, the same colour (an indexed picture's index looked up in its own
palette); ACTUAL_DIR must have no page more. For each page that differs, NAME-ACTUAL.png (the
page as it came) and NAME-DIFF.png (the differing pixels in white over a dimmed copy of the
expected picture) are written beside the expected one, and the line that takes the new
picture is printed. With --diff, one pair: DIFF.png is written when the two differ. Exit
status: 0 all the same, 1 a difference, 2 a file that cannot be read.
Reads the 8-bit PNGs that the gallery and screenshots write (indexed, grey, RGB, RGBA), with
nothing but Python's standard library.
"""
import os
import shutil
import struct
import sys
import zlib

CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def unfilter(raw, width, height, bpp):
    stride = width * bpp
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return rows


def read_png(path):
    """(width, height, rows of (r, g, b) per pixel)."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG file')
    at, idat, palette, header = 8, b'', b'', None
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'PLTE':
            palette = body
        elif kind == b'IDAT':
            idat += body
    width, height, depth, color, _, _, interlace = header
    if depth != 8 or interlace or color not in CHANNELS:
        raise ValueError('only 8-bit, non-interlaced pictures are read')
    bpp = CHANNELS[color]
    rows = unfilter(zlib.decompress(idat), width, height, bpp)
    pixels = []
    for row in rows:
        if color == 3:
            pixels.append([tuple(palette[3 * i:3 * i + 3]) for i in row])
        elif color in (0, 4):
            pixels.append([(row[i],) * 3 for i in range(0, len(row), bpp)])
        else:
            pixels.append([tuple(row[i:i + 3]) for i in range(0, len(row), bpp)])
    return width, height, pixels


def write_rgb_png(path, width, height, pixels):
    raw = b''.join(b'\0' + bytes(v for p in row for v in p) for row in pixels)
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def report_diff(name, want, got, got_path, diff_path):
    """Writes the differing pixels of two pictures of one size in white over a dimmed copy of
    the expected one; False when their sizes differ."""
    if want[:2] != got[:2]:
        return False
    width, height = want[:2]
    diff = [[(255, 255, 255) if want[2][y][x] != got[2][y][x] else tuple(v // 4 for v in want[2][y][x])
             for x in range(width)] for y in range(height)]
    count = sum(p == (255, 255, 255) for row in diff for p in row)
    write_rgb_png(diff_path, width, height, diff)
    print(f'{name}: {count} pixels differ (see {got_path} and {diff_path})')
    return True


def diff_pair(want_path, got_path, diff_path):
    try:
        want, got = read_png(want_path), read_png(got_path)
    except (OSError, ValueError, zlib.error, struct.error, TypeError) as e:
        print(f'{want_path} or {got_path}: cannot read: {e}')
        return 2
    if want == got:
        return 0
    if not report_diff(os.path.basename(want_path), want, got, got_path, diff_path):
        print(f'{got_path}: {got[0]} x {got[1]} instead of {want[0]} x {want[1]}')
    return 1


def compare(expected_dir, actual_dir):
    def pages(folder):
        return {n for n in os.listdir(folder)
                if n.endswith('.png') and not n.endswith(('-ACTUAL.png', '-DIFF.png'))}
    expected, actual = pages(expected_dir), pages(actual_dir)
    status = 0
    for name in sorted(expected - actual):
        print(f'{actual_dir}: no page {name}')
        status = 1
    for name in sorted(actual - expected):
        print(f'{actual_dir}: a page more, {name}; take it with: cp {os.path.join(actual_dir, name)} {expected_dir}/')
        status = 1
    for name in sorted(expected & actual):
        want_path, got_path = os.path.join(expected_dir, name), os.path.join(actual_dir, name)
        try:
            want, got = read_png(want_path), read_png(got_path)
        except (OSError, ValueError, zlib.error, struct.error, TypeError) as e:
            print(f'{name}: cannot read: {e}')
            return 2
        if want == got:
            continue
        status = 1
        stem = want_path[:-4]
        shutil.copyfile(got_path, stem + '-ACTUAL.png')
        if not report_diff(name, want, got, stem + '-ACTUAL.png', stem + '-DIFF.png'):
            print(f'{name}: {got[0]} x {got[1]} instead of {want[0]} x {want[1]} (see {stem}-ACTUAL.png)')
        print(f'  take it with: cp {got_path} {want_path}')
    return status


if __name__ == '__main__':
    if sys.argv[1:] == ['--help']:
        print(__doc__)
        sys.exit(0)
    if len(sys.argv) == 5 and sys.argv[1] == '--diff':
        sys.exit(diff_pair(*sys.argv[2:]))
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(compare(sys.argv[1], sys.argv[2]))
