#!/usr/bin/env python3
"""The speed table: reads the JSON output of the benchmarks and prints one Markdown table.

Each figure is the median of the repetitions of a run. Each drawing, text and image row
shows the operation's rate (pixels, glyphs or calls per second), its time per call, and its
ratio against the reference measured in the same run: the reference's time for the same
work divided by the operation's time, so 1.0 means as fast as the reference and 0.25 means
four times its time. Shape rows also show SDL2_gfx's time for the same figures and the
library's lead over it (SDL2_gfx's time / the library's). The program rows show the whole
gallery run per mode, the peak memory of qdvdemo on the stream host, and the time from
start to the first text frame.

    table.py RESULT.json [RESULT.json ...]
"""
import json
import math
import sys


def row(op, size, name, rate, ref_label=None, ref=None, aim=None, peer=None):
    """A drawing row. rate: "pixels" | "calls" | ("glyphs", n); aim: ("ratio", least) |
    ("ms", most) | None; peer: the SDL2_gfx benchmark of the same figures."""
    return dict(op=op, size=size, name=name, rate=rate, ref_label=ref_label, ref=ref, aim=aim, peer=peer)


MEMSET_41 = "memset 41 B x 41 rows"
DRAWING = [
    row("Bar, solid", "320 x 200", "BM_BarFullScreen", "pixels", "memset 64000 B", "BM_RefMemset64000",
        ("ratio", 0.9)),
    row("ClearScreen", "320 x 200", "BM_ClearScreen", "pixels", "memset 64000 B", "BM_RefMemset64000",
        ("ratio", 0.5)),
    row("Bar, hatch pattern", "320 x 200", "BM_PatternBarFullScreen", "pixels", "per-pixel pattern loop",
        "BM_RefPatternLoopFullScreen"),
    row("Bar, solid", "41 x 41", "BM_Bar41x41", "pixels", MEMSET_41, "BM_RefRowMemsets41x41", ("ratio", 0.5)),
    row("Line, solid", "1000 random", "BM_Lines1000", "pixels", "Bresenham's line", "BM_RefBresenham1000",
        ("ratio", 1.0), "BM_SdlGfxLines1000"),
    row("Line + Rectangle, xor", "work area 318 x 174", "BM_XorFigureWorkArea", "pixels",
        "Bresenham's line, xor", "BM_RefXorFigureWorkArea", ("ratio", 0.6)),
    row("Circle, round", "100, r < 60", "BM_RoundCircles", "pixels", "midpoint circle", "BM_RefMidpointCircles",
        ("ratio", 0.35), "BM_SdlGfxRoundCircles"),
    row("Circle, the screen's", "100, r < 19, aspect ratio", "BM_ScreenCircles", "pixels", "midpoint ellipse",
        "BM_RefScreenEllipses"),
    row("FillEllipse", "r 20", "BM_FillEllipse20", "calls", MEMSET_41, "BM_RefRowMemsetsCircle20",
        ("ratio", 0.15), "BM_SdlGfxFillEllipse20"),
    row("Sector 30-300", "r 20", "BM_Sector20", "calls", MEMSET_41, "BM_RefRowMemsetsCircle20",
        ("ratio", 0.06), "BM_SdlGfxPieSlice20"),
    row("PieSlice 30-300", "r 20, aspect ratio", "BM_PieSlice20", "calls", "memset of its box's rows",
        "BM_RefRowMemsetsPieSlice20", ("ratio", 0.06), "BM_SdlGfxPieSlice20"),
    row("FillPoly, pentagon", "r 20", "BM_FillPoly20", "calls", "memset of its box's rows",
        "BM_RefRowMemsetsFillPoly20", None, "BM_SdlGfxFillPoly20"),
    row("FillEllipse, the screen's", "100, r < 19, 12 patterns", "BM_ScreenFillEllipses", "calls",
        "memset of their boxes' rows", "BM_RefRowMemsetsScreenFigures"),
    row("Sector, the screen's", "100, r < 19, 12 patterns", "BM_ScreenSectors", "calls",
        "memset of their boxes' rows", "BM_RefRowMemsetsScreenFigures"),
    row("FillPoly, the screen's", "20 random 5-gons, 11 patterns", "BM_ScreenFillPolys", "calls",
        "memset of their boxes' rows", "BM_RefRowMemsetsScreenPolys"),
    row("FloodFill", "empty 320 x 200", "BM_FloodFillEmpty", "pixels", "memset 64000 B", "BM_RefMemset64000",
        ("ratio", 0.04)),
    row("FloodFill", "empty 320 x 200", "BM_FloodFillEmpty", "pixels", "textbook span fill", "BM_RefSpanFillEmpty"),
    row("FloodFill", "serpentine, walls every 2 px", "BM_FloodFillSerpentine", "pixels", "textbook span fill",
        "BM_RefSpanFillSerpentine", ("ratio", 1.0)),
    row("FloodFill", "random walls, 30 %", "BM_FloodFillRandomWalls", "pixels", "textbook span fill",
        "BM_RefSpanFillRandomWalls"),
    row("FloodFill", "the image screen's figure", "BM_FloodFillImageFigure", "pixels", "textbook span fill",
        "BM_RefSpanFillImageFigure"),
    row("PutPixel", "2000 in the work area", "BM_PutPixel2000", "calls", "clipped store loop", "BM_RefPixelLoop2000"),
    row("GetPixel", "2000 in the work area", "BM_GetPixel2000", "calls", "clipped store loop", "BM_RefPixelLoop2000"),
    row("PutImage, xor", "43 x 24", "BM_XorPutImage43x24", "pixels", "memcpy 1032 B", "BM_RefMemcpy/1032",
        ("ratio", 1 / 3)),
    row("PutImage, xor", "43 x 24", "BM_XorPutImage43x24", "pixels", "memcpy 43 B x 24 rows",
        "BM_RefMemcpyRows43x24"),
    row("GetImage", "43 x 24", "BM_GetImage43x24", "pixels", "memcpy 1032 B", "BM_RefMemcpy/1032"),
    row("PutImage, copy", "320 x 200", "BM_PutImageFullScreen", "pixels", "memcpy 64000 B", "BM_RefMemcpy/64000"),
    row("SetRGBPalette", "1 register", "BM_SetRGBPalette", "calls"),
    row("Text, bitmap font", "255 glyphs", "BM_BitmapFontPage", ("glyphs", 255), "plain glyph loop",
        "BM_RefBitmapGlyphLoop"),
    row("Text, triplex page", "94 glyphs, size 3", "BM_TriplexPage/0", ("glyphs", 94), aim=("ms", 1.0)),
    row("Text, triplex page", "94 glyphs, size 4 (320 x 400)", "BM_TriplexPage/1", ("glyphs", 94), aim=("ms", 1.0)),
    row("Text, gothic page", "94 glyphs, size 3", "BM_StrokedFontPage/4", ("glyphs", 94)),
]

# The gallery's aim per mode, in seconds.
GALLERY_AIM = 0.040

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


def drawing_row(runs, r):
    b = runs.get(r["name"])
    ref = runs.get(r["ref"]) if r["ref"] else None
    peer = runs.get(r["peer"]) if r["peer"] else None
    cells = [r["op"], r["size"], "n/a", "n/a", r["ref_label"] or "", "", "", "", "", ""]
    if not usable(b):
        return cells
    cells[2], cells[3] = rate_text(b, r["rate"]), duration(seconds(b))
    ratio = None
    if r["ref"] and usable(ref):
        ratio = seconds(ref) / seconds(b)
        cells[5] = f"{math.floor(ratio * 100) / 100:.2f}"  # rounded down, as the aims are bounds
    aim = r["aim"]
    if aim and aim[0] == "ratio":
        cells[6] = f">= {aim[1]:.2g}"
        cells[7] = verdict(ratio >= aim[1]) if ratio is not None else "n/a"
    elif aim and aim[0] == "ms":
        cells[6] = f"< {aim[1]:g} ms"
        cells[7] = verdict(seconds(b) * 1e3 < aim[1])
    if r["peer"]:
        if usable(peer):
            lead = seconds(peer) / seconds(b)
            cells[8] = duration(seconds(peer))
            cells[9] = f"{math.floor(lead * 10) / 10:.1f} x" + ("" if lead > 1 else " **behind**")
        else:
            cells[8] = "n/a"
    return cells


def program_rows(runs):
    rows = []
    for mode in (0, 1):
        b = runs.get(f"BM_GalleryRun/{mode}")
        if usable(b):
            pages = int(b.get("pages", 0))
            rows.append([f"Gallery, mode {mode}", f"{pages} pages, 600 polls", "", duration(seconds(b)), "", "",
                         f"< {GALLERY_AIM * 1e3:g} ms", verdict(seconds(b) < GALLERY_AIM), "", ""])
        else:
            rows.append([f"Gallery, mode {mode}", "34 pages, 600 polls", "n/a", "n/a", "", "",
                         f"< {GALLERY_AIM * 1e3:g} ms", "n/a", "", ""])
    b = runs.get("BM_StreamPeakMemory")
    if usable(b):
        mib = b["peak_rss_MiB"]
        rows.append(["qdvdemo, stream host", "whole sequence, mode 0", f"peak {mib:.1f} MiB", duration(seconds(b)),
                     "", "", "< 32 MiB", verdict(mib < 32), "", ""])
    else:
        rows.append(["qdvdemo, stream host", "whole sequence, mode 0", "n/a", "n/a", "", "", "< 32 MiB", "n/a", "",
                     ""])
    for name, where in (("BM_StartToFirstTextFrame", "in process"),
                        ("BM_TerminalStartToBanner", "qdvdemo on a terminal")):
        b = runs.get(name)
        if usable(b):
            rows.append(["Start to first text frame", where, "", duration(seconds(b)), "", "", "", "", "", ""])
    return rows


def random_ops_rows(runs):
    """The slowest of the random-operation suite's calls per mode (thread CPU time), with the
    99.9th percentile as its rate column."""
    rows = []
    for mode in (0, 1):
        b = runs.get(f"BM_RandomOpsSlowestCall/{mode}")
        what = [f"Slowest random operation, mode {mode}", "of 100,000 calls"]
        if usable(b):
            slowest = b["slowest_ms"]
            rows.append(what + [f"p99.9 {b['p999_us']:.3g} us", duration(slowest * 1e-3),
                                f"call {int(b['slowest_call'])}, kind {int(b['slowest_kind'])}", "", "< 3 ms",
                                verdict(slowest < 3.0), "", ""])
        else:
            rows.append(what + ["n/a", "n/a", "", "", "< 3 ms", "n/a", "", ""])
    return rows


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    runs, context = load(argv[1:])
    header = ["operation", "size", "rate", "time", "reference", "ratio", "aim", "", "SDL2_gfx", "lead"]
    rows = [drawing_row(runs, r) for r in DRAWING] + random_ops_rows(runs) + program_rows(runs)
    widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(len(header))]

    def line(cells):
        return "| " + " | ".join(str(c).ljust(w) for c, w in zip(cells, widths)) + " |"

    print(f"{context.get('num_cpus', '?')} cores at {context.get('mhz_per_cpu', '?')} MHz; "
          "ratio: the reference's time for the same work / the operation's time; "
          "lead: SDL2_gfx's time for the same figures / the operation's time")
    print()
    print(line(header))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print(line(r))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
