"""Draws the benchmark's graph page with matplotlib and compares the time of
writing it to a PNG file with the time the program takes for the same page.

    matplotlib_page.py EXPORT_BENCH [--runs N] [--points N] [--keep DIR]

EXPORT_BENCH is the built export_bench program. It writes the page's data
(points, smoothed curves, envelope, band, sieve scale, legend and header
texts) and then serves PNG exports. The two are run alternately, one page
each in turn, and both are timed in their own process from the start of the
drawing to the PNG file written (interpreter and library start-up are not
counted on either side). matplotlib is timed twice: building the figure and
saving it (what a program drawing a changed page does), and saving again a
figure built once (its writer's floor: the drawing alone, the figure's
objects already made). Prints the medians and both ratios.
"""

import argparse
import os
import statistics
import struct
import subprocess
import sys
import tempfile
import time

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.patches import Rectangle  # noqa: E402

COLOURS = ["#0000ff", "#ff0000", "#008000", "#800080", "#800000"]
MARKERS = ["s", "o", "^", "v", "D"]
MAROON = "#800000"


DPI = 100


def draw_page(page, path):
    """The graph page built and written to a PNG file."""
    fig = build_page(page)
    fig.savefig(path, dpi=DPI, format="png")
    plt.close(fig)


def build_page(page):
    """The graph page: log size axis, percent axes, grid and decade lines,
    envelope with shading, five smoothed curves with their points, sieve
    scale, classification band, legend table and header."""
    dpi = DPI
    fig = plt.figure(figsize=(page["width"] / dpi, page["height"] / dpi), dpi=dpi)
    ax = fig.add_axes([0.05, 0.40, 0.90, 0.53])
    ax.set_xscale("log")
    ax.set_xlim(1000, 0.001)
    ax.set_ylim(0, 100)
    ax.set_yticks(range(0, 101, 10))
    ax.grid(True, axis="y", color=MAROON, linewidth=0.8)
    for k in range(-3, 3):
        for m in range(1, 10):
            ax.axvline(m * 10.0**k, color=MAROON, linewidth=0.6)
    ax.set_xlabel("Grain Size (mm)")
    ax.set_ylabel("Percent Finer by Weight")
    right = ax.twinx()
    right.set_ylim(100, 0)
    right.set_yticks(range(0, 101, 10))
    right.set_ylabel("Percent Coarser by Weight")

    lower = page["lower"]
    upper = page["upper"]
    ax.fill(
        [1000, lower[0][0]] + [p[0] for p in lower] + [lower[-1][0], 1000],
        [0, 0] + [p[1] for p in lower] + [100, 100],
        color="#c0c0c0",
        zorder=1,
    )
    ax.fill(
        [0.001, upper[0][0]] + [p[0] for p in upper] + [upper[-1][0], 0.001],
        [0, 0] + [p[1] for p in upper] + [100, 100],
        color="#c0c0c0",
        zorder=1,
    )
    for limits in (lower, upper):
        ax.plot([p[0] for p in limits], [p[1] for p in limits], color="#ff0000",
                linewidth=3, marker="x", markersize=5, zorder=2)

    for k, curve in enumerate(page["curves"]):
        samples = curve["samples"]
        ax.plot([s[0] for s in samples], [s[1] for s in samples], color=COLOURS[k],
                linewidth=1, zorder=3)
        points = curve["points"]
        ax.plot([p[0] for p in points], [p[1] for p in points], linestyle="none",
                marker=MARKERS[k], markersize=6, color=COLOURS[k], zorder=4)

    for size, label in page["sieves"]:
        ax.text(size, 101, label, ha="center", va="bottom", fontsize=8)
        ax.plot([size, size], [100, 101], color="black", linewidth=0.8, clip_on=False)
    for size, caption in ((76.2, "U.S. Standard Sieve Opening in Inches"),
                          (0.7, "U.S. Standard Sieve Numbers"), (0.009, "Hydrometer")):
        ax.text(size, 105, caption, ha="center", va="bottom", fontsize=8)

    band = fig.add_axes([0.05, 0.30, 0.90, 0.05], sharex=ax)
    band.set_ylim(0, 2)
    band.axis("off")
    band.add_patch(Rectangle((1000, 0), 0.001 - 1000, 2, fill=False, edgecolor=MAROON))
    band.axhline(1, color=MAROON, linewidth=0.8)
    for b in page["boundaries"]:
        band.plot([b, b], [0, 2], color=MAROON, linewidth=0.8)
        ax.axvline(b, color="black", linewidth=0.8)
    edges = [1000] + sorted(page["boundaries"], reverse=True) + [0.001]
    for i, label in enumerate(page["bandLabels"]):
        a, b = edges[min(i, len(edges) - 2)], edges[min(i + 1, len(edges) - 1)]
        band.text((a * b) ** 0.5, 0.5 if label.islower() else 1.5, label, ha="center",
                  va="center", fontsize=8)
    band.text(1000, 2.2, page["bandTitle"], ha="left", va="bottom", fontsize=8)

    legend = fig.add_axes([0.05, 0.14, 0.90, 0.13])
    legend.axis("off")
    table = legend.table(cellText=page["legendRows"], colLabels=page["legendTitles"],
                         loc="upper center", cellLoc="center",
                         colColours=["#c0c0c0"] * len(page["legendTitles"]))
    table.auto_set_font_size(False)
    table.set_fontsize(8)
    for k in range(len(page["curves"])):
        legend.plot([0.03], [0.78 - 0.1 * k], marker=MARKERS[k], color=COLOURS[k],
                    transform=legend.transAxes)

    header = fig.add_axes([0.05, 0.01, 0.90, 0.11])
    header.axis("off")
    cells = [text if not text.startswith("Bitmap") else "" for text in page["header"]]
    header.table(cellText=[cells[0:3], cells[3:6], cells[6:9]], loc="center", cellLoc="left")
    return fig


def png_size(path):
    """Width and height of a PNG file; None when it is not a PNG."""
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("export_bench")
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--points", type=int, default=30)
    parser.add_argument("--keep", help="folder to keep both PNG files in")
    args = parser.parse_args()

    import json

    with tempfile.TemporaryDirectory() as tmp:
        out = args.keep or tmp
        os.makedirs(out, exist_ok=True)
        data = os.path.join(tmp, "page.json")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        subprocess.run([args.export_bench, "--data", data, str(args.points)], check=True,
                       env=env, stderr=subprocess.DEVNULL)
        with open(data) as f:
            page = json.load(f)
        ours = subprocess.Popen([args.export_bench, "--serve", out, str(args.points)],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, env=env, text=True)

        def export():
            ours.stdin.write("png\n")
            ours.stdin.flush()
            status, ms = ours.stdout.readline().split()
            if status != "ok":
                sys.exit("export_bench could not write its PNG file")
            return float(ms)

        mpl_path = os.path.join(out, "matplotlib_page.png")
        draw_page(page, mpl_path)  # warm both: fonts, caches
        built = build_page(page)
        built.savefig(mpl_path, dpi=DPI, format="png")
        export()
        mpl_times, resave_times, our_times = [], [], []
        for _ in range(args.runs):
            start = time.perf_counter()
            draw_page(page, mpl_path)
            mpl_times.append((time.perf_counter() - start) * 1000)
            our_times.append(export())
            start = time.perf_counter()
            built.savefig(mpl_path, dpi=DPI, format="png")
            resave_times.append((time.perf_counter() - start) * 1000)
        plt.close(built)
        ours.stdin.write("quit\n")
        ours.stdin.flush()
        ours.wait()

        ours_size = png_size(os.path.join(out, "page.png"))
        mpl = statistics.median(mpl_times)
        resave = statistics.median(resave_times)
        our = statistics.median(our_times)
        print(f"graph page {page['width']}x{page['height']}, 5 curves x {args.points} points, "
              f"PNG file written, {args.runs} alternating runs (medians)")
        print(f"  matplotlib {matplotlib.__version__}, figure built and saved: {mpl:8.2f} ms")
        print(f"  matplotlib, a figure built once saved again:  {resave:8.2f} ms")
        print(f"  Velastra:                                     {our:8.2f} ms"
              f"  (PNG {ours_size[0]}x{ours_size[1]})"
              if ours_size else "  Velastra: the file written is no PNG")
        print(f"  ratio: Velastra is {resave / our:.1f} times faster than saving again a figure "
              f"already built, {mpl / our:.1f} times faster than the figure built and saved "
              f"(goal: at least 15)")
        return 0 if ours_size else 1


if __name__ == "__main__":
    sys.exit(main())
