#!/usr/bin/env python3
"""The speed table: reads the JSON output of the benchmarks and prints one Markdown table.

The rows with references come from pairs_bench runs (each pair's library work, reference
and peers timed by turns by processor time; see bench/alternate.h): the rate and time of
the first run, the ratio of the reference's time to the library's in every run with its
spread, and "met" only when every run meets the aim. The other rows come from the Google
Benchmark runs (the median of their repetitions): the screen's circles, pixels, GetImage,
the palette, the triplex pages' time, the random operations and the programs (the stream
host's peak memory, the time to the first text frame). The programs' aims come from the
programs_bench runs (the stream's start-up against a C program that only returns, the
gallery's processor time per mode, the window to its prompt, the kitty encoder), each
run's figure in its own column, met only when every run meets the aim.

    table.py RESULT.json [RESULT.json ...]
"""
import json
import math
import sys


def pair(op, size, name, rate, ref_label, aim=None):
    """A row timed by turns (pairs_bench). rate: "pixels" | "calls" | "glyphs"; aim: the
    least ratio, or None."""
    return dict(op=op, size=size, name=name, rate=rate, ref_label=ref_label, aim=aim)


FLOOR = "exact-run floor"
PAIRS = [
    pair("Bar, solid", "320 x 200", "BarFullScreen", "pixels", "memset 64000 B", 0.9),
    pair("ClearScreen", "320 x 200", "ClearScreen", "pixels", "memset 64000 B", 0.5),
    pair("Bar, hatch pattern", "320 x 200", "PatternBarFullScreen", "pixels", "8-byte-word pattern fill", 0.9),
    pair("Bar, solid", "41 x 41", "Bar41x41", "pixels", "memset 41 B x 41 rows", 0.5),
    pair("Line, solid", "1000 random", "Lines1000", "pixels", "split-octant Bresenham", 0.9),
    pair("Line + Rectangle, xor", "work area 318 x 174", "XorFigureWorkArea", "pixels",
         "split-octant Bresenham, xor", 0.9),
    pair("Circle, round", "100, r < 60", "RoundCircles", "pixels", "midpoint circle, unclipped inside", 0.8),
    pair("FillEllipse", "r 20", "FillEllipse20", "calls", FLOOR, 0.5),
    pair("Sector 30-300", "r 20", "Sector20", "calls", FLOOR, 0.35),
    pair("PieSlice 30-300", "r 20, aspect ratio", "PieSlice20", "calls", FLOOR, 0.35),
    pair("FillPoly, pentagon", "r 20", "FillPoly20", "calls", FLOOR, 0.4),
    pair("FillEllipse, the screen's", "100, r < 19, 12 patterns", "ScreenFillEllipses", "calls", FLOOR),
    pair("Sector, the screen's", "100, r < 19, 12 patterns", "ScreenSectors", "calls", FLOOR),
    pair("FillPoly, the screen's", "20 random 5-gons, 11 patterns", "ScreenFillPolys", "calls", FLOOR),
    pair("FloodFill", "empty 320 x 200", "FloodFillEmptyMemset", "pixels", "memset 64000 B", 0.04),
    pair("FloodFill", "empty 320 x 200", "FloodFillEmpty", "pixels", "textbook span fill"),
    pair("FloodFill", "serpentine, walls every 2 px", "FloodFillSerpentine", "pixels", "textbook span fill", 1.0),
    pair("FloodFill", "random walls, 30 %", "FloodFillRandomWalls", "pixels", "textbook span fill"),
    pair("FloodFill", "the image screen's figure", "FloodFillImageFigure", "pixels", "textbook span fill"),
    pair("PutImage, xor", "43 x 24", "XorPutImage43x24", "pixels", "row xor loop", 0.9),
    pair("PutImage, copy", "320 x 200", "PutImageFullScreen", "pixels", "memcpy 64000 B", 0.8),
    pair("Text, bitmap font", "255 glyphs", "BitmapFontPage", "glyphs", "mask-table glyph loop", 0.5),
    pair("Text, triplex page", "94 glyphs, size 3", "TriplexPage", "glyphs", "Bresenham of the strokes", 0.8),
    pair("Text, gothic page", "94 glyphs, size 3", "GothicPage", "glyphs", "Bresenham of the strokes"),
]
PEERS = ["SDL2_gfx", "cairo", "pixman"]


def row(op, size, name, rate, ref_label=None, ref=None, aim=None):
    """A row of a Google Benchmark run. rate: "pixels" | "calls" | ("glyphs", n); aim:
    ("ratio", least) | ("ms", most) | None."""
    return dict(op=op, size=size, name=name, rate=rate, ref_label=ref_label, ref=ref, aim=aim)


OTHERS = [
    row("Circle, the screen's", "100, r < 19, aspect ratio", "BM_ScreenCircles", "pixels", "midpoint ellipse",
        "BM_RefScreenEllipses"),
    row("PutPixel", "2000 in the work area", "BM_PutPixel2000", "calls", "clipped store loop", "BM_RefPixelLoop2000"),
    row("GetPixel", "2000 in the work area", "BM_GetPixel2000", "calls", "clipped store loop", "BM_RefPixelLoop2000"),
    row("GetImage", "43 x 24", "BM_GetImage43x24", "pixels", "memcpy 1032 B", "BM_RefMemcpy/1032"),
    row("SetRGBPalette", "1 register", "BM_SetRGBPalette", "calls"),
    row("Text, triplex page", "94 glyphs, size 3", "BM_TriplexPage/0", ("glyphs", 94), aim=("ms", 1.0)),
    row("Text, triplex page", "94 glyphs, size 4 (320 x 400)", "BM_TriplexPage/1", ("glyphs", 94), aim=("ms", 1.0)),
]

UNIT_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def load(paths):
    """The Google Benchmark runs by name (the run name without its iteration, repetition and
    time suffixes: the median of the repetitions where the run has them, else its one
    result), the context of the first of them, the pairs_bench runs in order, and the
    programs' figures of each programs_bench run (with web_memory.py's) in order."""
    runs, medians, context, pair_runs, program_runs = {}, {}, None, [], []
    for path in paths:
        try:
            with open(path) as f:
                data = json.load(f)
        except (OSError, ValueError) as e:
            sys.exit(f"table.py: {path}: not a benchmark result ({e})")
        if "pairs" in data:
            pair_runs.append(data)
            continue
        if "programs" in data:
            program_runs.append(data["programs"])
            continue
        context = context or data.get("context", {})
        for b in data.get("benchmarks", []):
            name = b.get("run_name", b["name"]).split("/iterations:")[0]
            name = name.replace("/manual_time", "").replace("/repeats:", "\0").split("\0")[0]
            if b.get("run_type", "iteration") == "iteration":
                runs.setdefault(name, b)
            elif b.get("aggregate_name") == "median":
                medians[name] = b
    runs.update(medians)
    return runs, context or {}, pair_runs, program_runs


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


def down(value, places=2):
    """Rounded down, as the aims are bounds."""
    return f"{math.floor(value * 10 ** places) / 10 ** places:.{places}f}"


def pair_row(pair_runs, r):
    """The row of a pair: the rate and time of the first run, the ratio of every run with its
    spread (the middle half of the rounds), met only when every run meets the aim, and the
    peers' lead (their time / the library's) in the first run."""
    results = [run["pairs"].get(r["name"]) for run in pair_runs]
    cells = [r["op"], r["size"], "n/a", "n/a", r["ref_label"]] + [""] * (len(pair_runs) + 2 + len(PEERS))
    if not results or any(p is None or "error" in p for p in results):
        errors = [p["error"] for p in results if p and "error" in p]
        cells[5] = errors[0] if errors else "n/a"
        if r["aim"] is not None:
            cells[5 + len(pair_runs)], cells[6 + len(pair_runs)] = f">= {r['aim']:.2g}", "n/a"
        return cells
    first = results[0]
    t = first["library_s"]["median"]
    per_second = {"pixels": first["pixels"], "calls": first["calls"], "glyphs": first["calls"]}[r["rate"]] / t
    unit = {"pixels": "px/s", "calls": "calls/s", "glyphs": "glyphs/s"}[r["rate"]]
    cells[2], cells[3] = si(per_second) + unit, duration(t)
    for k, p in enumerate(results):
        q = p["ratio"]
        cells[5 + k] = f"{down(q['median'])} ({down(q['low'])}-{down(q['high'])})"
    if r["aim"] is not None:
        cells[5 + len(results)] = f">= {r['aim']:.2g}"
        cells[6 + len(results)] = verdict(all(p["ratio"]["median"] >= r["aim"] for p in results))
    for k, name in enumerate(PEERS):
        peer = first["peers"].get(name)
        if peer:
            lead = peer["lead"]["median"]
            cells[7 + len(results) + k] = f"{down(lead, 1)} x" + ("" if lead > 1 else " **behind**")
    return cells


def other_row(runs, r, width):
    """A Google Benchmark row, laid out in the pairs' columns (one ratio column)."""
    b = runs.get(r["name"])
    ref = runs.get(r["ref"]) if r["ref"] else None
    cells = [r["op"], r["size"], "n/a", "n/a", r["ref_label"] or ""] + [""] * (width - 5)
    if not usable(b):
        return cells
    cells[2], cells[3] = rate_text(b, r["rate"]), duration(seconds(b))
    if r["ref"] and usable(ref):
        cells[5] = down(seconds(ref) / seconds(b))
    if r["aim"] and r["aim"][0] == "ms":
        cells[width - 1 - len(PEERS) - 1] = f"< {r['aim'][1]:g} ms"
        cells[width - 1 - len(PEERS)] = verdict(seconds(b) * 1e3 < r["aim"][1])
    return cells


def program_rows(runs):
    rows = []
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


def program_aim_rows(program_runs):
    """The programs' aims (programs_bench and web_memory.py): a row per aim, each run's
    figure in its run's column, met only when every run meets the aim."""
    def get(run, name):
        f = run.get(name)
        return None if f is None or "error" in f else f

    aims = [
        ("qdvdemo start-up, stream", "printf 2 \\| qdvdemo, whole sequence", "StreamStartUp",
         "a C program that only returns", "<= 3 ms more than the work",
         lambda f: f"+{f['extra_ms']:.2f} ms ({f['extra_low_ms']:.2f} to {f['extra_high_ms']:.2f})",
         lambda f: f["extra_ms"] <= 3.0,
         lambda f: (f"{f['qdvdemo_ms']:.3g} ms wall", f"work {f['work_ms']:.3g} ms")),
        ("Gallery, mode 0", "34 pages, 600 polls", "Gallery0", "processor time", "<= 20 ms",
         lambda f: f"{f['cpu_ms']:.1f} ms", lambda f: f["cpu_ms"] <= 20.0,
         lambda f: (f"{f['files_kB']:.0f} kB of files", f"{f['cpu_ms']:.3g} ms")),
        ("Gallery, mode 1", "34 pages, 600 polls", "Gallery1", "processor time", "<= 20 ms",
         lambda f: f"{f['cpu_ms']:.1f} ms", lambda f: f["cpu_ms"] <= 20.0,
         lambda f: (f"{f['files_kB']:.0f} kB of files", f"{f['cpu_ms']:.3g} ms")),
        ("Window, default renderer", "Xvfb, start to the prompt", "WindowPrompt", "", "<= 60 ms, <= 40 MB",
         lambda f: f"{f['prompt_ms']:.0f} ms, {f['peak_MB']:.0f} MB",
         lambda f: f["prompt_ms"] <= 60 and f["peak_MB"] <= 40,
         lambda f: (f"peak {f['peak_MB']:.1f} MB", f"{f['prompt_ms']:.3g} ms")),
        ("Kitty encoder", "1280 x 960, FillEllipse screen", "Kitty", "", ">= 60 frames/s, <= 25 %",
         lambda f: f"{f['encoder_fps']:.0f} frames/s, {f['cpu_percent']:.0f} %",
         lambda f: f["encoder_fps"] >= 60 and f["cpu_percent"] <= 25,
         lambda f: (f"{f['terminal_fps']:.0f} frames/s sent", f"{1e3 / f['encoder_fps']:.3g} ms a frame")),
        ("Web page, its renderer's private memory", "Chromium, the FillEllipse screen", "WebMemory", "", "<= 64 MB",
         lambda f: f"{f['renderer_MB']:.0f} MB (heap {f['wasm_heap_MB']:.0f} MB)",
         lambda f: f["renderer_MB"] <= 64,
         lambda f: (f"resident {f['resident_MB']:.0f} MB", f"heap {f['wasm_heap_MB']:.0f} MB")),
    ]
    rows = []
    for op, size, name, ref, aim, shown, ok, first in aims:
        figures = [get(run, name) for run in program_runs if name in run]
        if not figures:
            continue
        cells = [op, size, "n/a", "n/a", ref]
        if all(figures):
            cells[2], cells[3] = first(figures[0])
        cells += [shown(f) if f else "n/a" for f in figures]
        cells += [aim, verdict(all(f and ok(f) for f in figures))]
        rows.append(cells)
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


def widen(cells, width):
    """A program row's ten cells in the table's columns: its aim and verdict in theirs."""
    head, aim, met = cells[:5], cells[6], cells[7]
    out = head + [cells[5]] + [""] * (width - 6)
    out[width - 2 - len(PEERS)], out[width - 1 - len(PEERS)] = aim, met
    return out


def aim_row(cells, n, width):
    """A programs' aim row in the table's columns: its runs' figures in the ratio columns."""
    head, figures, aim, met = cells[:5], cells[5:-2], cells[-2], cells[-1]
    out = head + (figures + [""] * n)[:n] + [""] * (width - 5 - n)
    out[width - 2 - len(PEERS)], out[width - 1 - len(PEERS)] = aim, met
    return out


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    runs, context, pair_runs, program_runs = load(argv[1:])
    aim_rows = program_aim_rows(program_runs)
    # Columns for the runs: as many as the pairs' runs or an aim's runs (5 cells and 2 besides).
    n = max([len(pair_runs), 1] + [len(cells) - 7 for cells in aim_rows])
    header = (["operation", "size", "rate", "time", "reference"] + [f"ratio, run {k + 1}" for k in range(n)]
              + ["aim", ""] + PEERS)
    width = len(header)
    rows = [pair_row(pair_runs, r) for r in PAIRS] + [other_row(runs, r, width) for r in OTHERS]
    rows += [widen(c, width) for c in random_ops_rows(runs) + program_rows(runs)]
    rows += [aim_row(c, n, width) for c in aim_rows]
    widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(width)]

    def line(cells):
        return "| " + " | ".join(str(c).ljust(w) for c, w in zip(cells, widths)) + " |"

    loads = ", ".join(f"{run['context']['load_before']:g} to {run['load_after']:g}" for run in pair_runs)
    print(f"{context.get('num_cpus', '?')} cores at {context.get('mhz_per_cpu', '?')} MHz; load average during "
          f"the pair runs: {loads or 'n/a'}. ratio: the reference's processor time for the same work / the "
          "library's, the median of the rounds timed by turns (in brackets the middle half of the rounds); "
          "met only when every run meets the aim. Peers: their time for the same figures / the library's.")
    print()
    print(line(header))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print(line(r))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
