#!/usr/bin/env python3
"""The speed table: reads the JSON output of the benchmarks and prints one Markdown table.

Each figure is the median of the repetitions of a run. Each drawing, text and image row shows the operation's rate (pixels, glyphs or calls per
second), its time per call, and its ratio against the reference measured in the same run:
the reference's time for the same work divided by the operation's time, so 1.0 means as
fast as the reference and 0.25 means four times its time. The program rows show the whole
gallery run per mode, the peak memory of qdvdemo on the stream host, and the time from
start to the first text frame.

    table.py RESULT.json [RESULT.json ...]
"""
import json
import math
import sys

# (operation, size, benchmark, rate: "pixels" | "calls" | ("glyphs", n) | None,
#  reference, reference benchmark, aim: ("ratio", least) | ("ms", most) | None)
DRAWING = [
    ("Bar, solid", "320 x 200", "BM_BarFullScreen", "pixels",
     "memset 64000 B", "BM_RefMemset64000", ("ratio", 0.5)),
    ("ClearScreen", "320 x 200", "BM_ClearScreen", "pixels",
     "memset 64000 B", "BM_RefMemset64000", ("ratio", 0.5)),
    ("Bar, hatch pattern", "320 x 200", "BM_PatternBarFullScreen", "pixels",
     "per-pixel pattern loop", "BM_RefPatternLoopFullScreen", None),
    ("Line, solid", "1000 random", "BM_Lines1000", "pixels",
     "plain Bresenham", "BM_RefBresenham1000", ("ratio", 1.0)),
    ("Line + Rectangle, xor", "work area 318 x 174", "BM_XorFigureWorkArea", "pixels",
     "plain Bresenham, xor", "BM_RefXorFigureWorkArea", None),
    ("Circle", "100, r < 60", "BM_Circles", "pixels",
     "plain midpoint circle", "BM_RefMidpointCircles", None),
    ("FillEllipse", "r 20", "BM_FillEllipse20", "calls",
     "Bar 41 x 41", "BM_RefBar41x41", ("ratio", 0.25)),
    ("Sector 30-300", "r 20", "BM_Sector20", "calls",
     "Bar 41 x 41", "BM_RefBar41x41", ("ratio", 0.25)),
    ("PieSlice 30-300", "r 20", "BM_PieSlice20", "calls",
     "Bar of its box", "BM_RefBarPieSlice20", ("ratio", 0.25)),
    ("FillPoly, pentagon", "r 20", "BM_FillPoly20", "calls",
     "Bar of its box", "BM_RefBarFillPoly20", ("ratio", 0.25)),
    ("FillEllipse", "100, r < 60 x 40", "BM_FillEllipses", "pixels",
     "Bars of their boxes", "BM_RefBarsLikeEllipses", None),
    ("FillPoly", "20 random 5-gons", "BM_FillPolys", "pixels",
     "per-pixel even-odd test", "BM_RefPerPixelPolys", None),
    ("FloodFill", "320 x 200", "BM_FloodFillFullScreen", "pixels",
     "Bar 320 x 200", "BM_BarFullScreen", ("ratio", 0.1)),
    ("PutPixel", "2000 in the work area", "BM_PutPixel2000", "calls",
     "clipped store loop", "BM_RefPixelLoop2000", None),
    ("GetPixel", "2000 in the work area", "BM_GetPixel2000", "calls",
     "clipped store loop", "BM_RefPixelLoop2000", None),
    ("PutImage, xor", "43 x 24", "BM_XorPutImage43x24", "pixels",
     "memcpy 1032 B", "BM_RefMemcpy/1032", ("ratio", 1 / 3)),
    ("PutImage, xor", "43 x 24", "BM_XorPutImage43x24", "pixels",
     "memcpy 43 B x 24 rows", "BM_RefMemcpyRows43x24", None),
    ("GetImage", "43 x 24", "BM_GetImage43x24", "pixels",
     "memcpy 1032 B", "BM_RefMemcpy/1032", None),
    ("PutImage, copy", "320 x 200", "BM_PutImageFullScreen", "pixels",
     "memcpy 64000 B", "BM_RefMemcpy/64000", None),
    ("SetRGBPalette", "1 register", "BM_SetRGBPalette", "calls", None, None, None),
    ("Text, bitmap font", "255 glyphs", "BM_BitmapFontPage", ("glyphs", 255),
     "plain glyph loop", "BM_RefBitmapGlyphLoop", None),
    ("Text, triplex page", "94 glyphs, size 3", "BM_TriplexPage/0", ("glyphs", 94), None, None, ("ms", 1.0)),
    ("Text, triplex page", "94 glyphs, size 4 (320 x 400)", "BM_TriplexPage/1", ("glyphs", 94), None, None,
     ("ms", 1.0)),
    ("Text, gothic page", "94 glyphs, size 3", "BM_StrokedFontPage/4", ("glyphs", 94), None, None, None),
]

UNIT_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def load(paths):
    """All benchmarks of the files by name (the run name without its iteration, repetition
    and time suffixes): the median of the repetitions where the run has them, else its one
    result; and the context of the first file."""
    runs, medians, context = {}, {}, None
    for path in paths:
        try:
            with open(path) as f:
                data = json.load(f)
        except (OSError, ValueError) as e:
            sys.exit(f"table.py: {path}: not a benchmark result ({e})")
        context = context or data.get("context", {})
        for b in data.get("benchmarks", []):
            name = b.get("run_name", b["name"]).split("/iterations:")[0]
            name = name.replace("/manual_time", "").replace("/repeats:", "\0").split("\0")[0]
            if b.get("run_type", "iteration") == "iteration":
                runs.setdefault(name, b)
            elif b.get("aggregate_name") == "median":
                medians[name] = b
    runs.update(medians)
    return runs, context


def seconds(b):
    """Wall time of one iteration in seconds."""
    return b["real_time"] * UNIT_SECONDS[b.get("time_unit", "ns")]


def si(value):
    for factor, prefix in ((1e9, "G"), (1e6, "M"), (1e3, "k")):
        if value >= factor:
            return f"{value / factor:.3g} {prefix}"
    return f"{value:.3g} "


def duration(s):
    if s >= 1:
        return f"{s:.2f} s"
    if s >= 1e-3:
        return f"{s * 1e3:.3g} ms"
    if s >= 1e-6:
        return f"{s * 1e6:.3g} us"
    return f"{s * 1e9:.3g} ns"


def usable(b):
    return b is not None and not b.get("error_occurred")


def rate_text(b, rate):
    if isinstance(rate, tuple):
        return si(rate[1] / seconds(b)) + "glyphs/s"
    if rate == "pixels":
        return si(b["pixels/s"]) + "px/s"
    return si(b["calls/s"]) + "calls/s"


def verdict(ok):
    return "met" if ok else "**not met**"


def drawing_row(runs, row):
    op, size, name, rate, ref_label, ref_name, aim = row
    b, ref = runs.get(name), runs.get(ref_name) if ref_name else None
    if not usable(b):
        return [op, size, "n/a", "n/a", ref_label or "", "", "", ""]
    cells = [op, size, rate_text(b, rate), duration(seconds(b)), ref_label or "", "", "", ""]
    ratio = None
    if ref_name and usable(ref):
        ratio = seconds(ref) / seconds(b)
        cells[5] = f"{math.floor(ratio * 100) / 100:.2f}"  # rounded down, as the aims are bounds
    if aim and aim[0] == "ratio":
        cells[6] = f">= {aim[1]:.2g}"
        cells[7] = verdict(ratio is not None and ratio >= aim[1]) if ratio is not None else "n/a"
    elif aim and aim[0] == "ms":
        cells[6] = f"< {aim[1]:g} ms"
        cells[7] = verdict(seconds(b) * 1e3 < aim[1])
    return cells


def program_rows(runs):
    rows = []
    for mode in (0, 1):
        b = runs.get(f"BM_GalleryRun/{mode}")
        if usable(b):
            pages = int(b.get("pages", 0))
            rows.append([f"Gallery, mode {mode}", f"{pages} pages, 600 polls", "", duration(seconds(b)), "", "",
                         "< 2 s", verdict(seconds(b) < 2.0)])
        else:
            rows.append([f"Gallery, mode {mode}", "34 pages, 600 polls", "n/a", "n/a", "", "", "< 2 s", "n/a"])
    b = runs.get("BM_StreamPeakMemory")
    if usable(b):
        mib = b["peak_rss_MiB"]
        rows.append(["qdvdemo, stream host", "whole sequence, mode 0", f"peak {mib:.1f} MiB", duration(seconds(b)),
                     "", "", "< 32 MiB", verdict(mib < 32)])
    else:
        rows.append(["qdvdemo, stream host", "whole sequence, mode 0", "n/a", "n/a", "", "", "< 32 MiB", "n/a"])
    for name, where in (("BM_StartToFirstTextFrame", "in process"),
                        ("BM_TerminalStartToBanner", "qdvdemo on a terminal")):
        b = runs.get(name)
        if usable(b):
            rows.append(["Start to first text frame", where, "", duration(seconds(b)), "", "", "", ""])
    return rows


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    runs, context = load(argv[1:])
    header = ["operation", "size", "rate", "time", "reference", "ratio", "aim", ""]
    rows = [drawing_row(runs, row) for row in DRAWING] + program_rows(runs)
    widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(len(header))]

    def line(cells):
        return "| " + " | ".join(str(c).ljust(w) for c, w in zip(cells, widths)) + " |"

    print(f"{context.get('num_cpus', '?')} cores at {context.get('mhz_per_cpu', '?')} MHz; "
          "ratio: the reference's time for the same work / the operation's time")
    print()
    print(line(header))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print(line(r))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
