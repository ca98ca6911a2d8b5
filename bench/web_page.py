#!/usr/bin/env python3
"""The browser build's figures on this machine: how soon the page draws its
first picture, and how many pictures a second a level gets, at the page's
own picture setting and at fixed ones. Runs Debian's chromium headless on
its software GL, as the browser test does.

usage: web_page.py [SITE] [--runs N] [--frames N] [--picture auto,1,0.75,...]
  SITE  the built page (default build/web, made by tools/web.sh)
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "platform", "web"))
from browser_test import Browser  # noqa: E402


def cpu_seconds(root):
    """CPU time used so far by a process and all its descendants (the
    browser's GPU process does the software drawing)."""
    parents, times = {}, {}
    tick = os.sysconf("SC_CLK_TCK")
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        parents[int(name)] = int(fields[1])
        times[int(name)] = (int(fields[11]) + int(fields[12])) / tick
    total = 0
    for pid, t in times.items():
        p = pid
        while p in parents and p != root:
            p = parents[p]
        if p == root:
            total += t
    return total


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site", nargs="?", default=os.path.join(ROOT, "build", "web"))
    parser.add_argument("--extra", default="", help="more of the page address, e.g. &seed=3")
    parser.add_argument("--runs", type=int, default=3, help="runs of each setting (the median is shown)")
    parser.add_argument("--frames", type=int, default=600, help="steps of the first level's dig script")
    parser.add_argument("--picture", default="auto,1,0.75,0.5", help="picture settings to measure")
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.site, "hoverdig.wasm")):
        sys.exit(f"web_page.py: {args.site} holds no built game (run bash tools/web.sh)")

    server = subprocess.Popen([sys.executable, os.path.join(ROOT, "tools", "web_serve.py"), args.site, "--port", "0"],
                              stdout=subprocess.PIPE, text=True)
    address = server.stdout.readline().split(" at ")[-1].strip()
    profile = tempfile.mkdtemp(prefix="hoverdig-bench-")
    browser = Browser(profile)
    try:
        size = sum(os.path.getsize(os.path.join(args.site, f)) for f in ("hoverdig.wasm", "hoverdig.data"))
        print(f"hoverdig.wasm + hoverdig.data: {size / 1e6:.2f} MB")
        print(f"{'picture':>8} {'first picture ms':>17} {'pictures/s':>11} {'mean scale':>11} {'draw ms':>8} {'browser CPU ms/picture':>23}")
        for picture in args.picture.split(","):
            rows = []
            for _ in range(args.runs):
                before = cpu_seconds(browser.process.pid)
                page = browser.open(f"{address}?scene=2&frames={args.frames}&input=input/dig_ahead.txt"
                                    f"&memory&picture={picture}" + args.extra)
                if page["status"] != "finished":
                    sys.exit(f"web_page.py: the run at picture={picture} did not end: {page['messages']}")
                page["stats"]["cpuMs"] = (cpu_seconds(browser.process.pid) - before) * 1000 / page["stats"]["pictures"]
                rows.append(page["stats"])
            med = lambda k: statistics.median(r[k] for r in rows)  # noqa: E731
            print(f"{picture:>8} {med('firstPictureMs'):>17.0f} {med('picturesPerSecond'):>11.1f} "
                  f"{med('meanRenderScale'):>11.2f} {med('drawMedianMs'):>8.2f} {med('cpuMs'):>23.1f}")
    finally:
        browser.close()
        server.kill()
        server.wait()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
