#!/usr/bin/python3
"""Turns the bot's record of a run into plots and a page.

    tools/balance-report.py REPORT.json OUT_DIR

REPORT.json is what `hoverdig --headless --bot --report FILE` writes; its
"bot" member holds a record per level played. OUT_DIR gets:

  currencies-level-N.png  "Cash", "Gem" and "Bone" over the level's game
                          seconds, with the next upgrade prices as lines
                          over time, every tier's price and the skill
                          prices drawn faintly across
  time-to-finish.png      game seconds each level took
  energy.png              the machine's energy over time, level by level
  index.html              the plots and a table of the figures

Needs Debian's python3 with matplotlib (python3-matplotlib): the first line
names /usr/bin/python3, where that package installs.
"""

import html
import json
import os
import sys


def fail(message):
    print("balance-report: " + message, file=sys.stderr)
    sys.exit(2)


def load_levels(path):
    try:
        with open(path, encoding="utf-8") as f:
            report = json.load(f)
    except OSError as e:
        fail(f"{path}: cannot read it ({e.strerror})")
    except json.JSONDecodeError as e:
        fail(f"{path}:{e.lineno}:{e.colno}: not JSON ({e.msg})")
    bot = report.get("bot") if isinstance(report, dict) else None
    if not isinstance(bot, dict):
        fail(f"{path}: no \"bot\" record (run hoverdig with --bot --report FILE)")
    levels = bot.get("levels")
    if not isinstance(levels, list):
        fail(f"{path}: bot.levels: expected a list of levels")
    for i, level in enumerate(levels):
        where = f"{path}: bot.levels[{i}]"
        if not isinstance(level, dict):
            fail(f"{where}: expected an object")
        series = level.get("series")
        if not isinstance(series, dict) or not isinstance(series.get("seconds"), list):
            fail(f"{where}.series: expected columns with \"seconds\"")
        n = len(series["seconds"])
        for key in ("Cash", "Gem", "Bone", "energy"):
            column = series.get(key)
            if not isinstance(column, list) or len(column) != n:
                fail(f"{where}.series.{key}: expected {n} samples")
    return bot, levels


def title(level):
    return f"level {level.get('level', '?')}: {level.get('scene', '?')}"


def masked(values):
    """A price column with its "none to buy" samples (-1) left out of the line."""
    return [v if isinstance(v, (int, float)) and v >= 0 else float("nan") for v in values]


def plot_currencies(plt, level, path):
    s = level["series"]
    fig, ax = plt.subplots(figsize=(8, 4.5))
    for key, colour in (("Cash", "#d4a017"), ("Gem", "#2aa7d8"), ("Bone", "#8a7f6a")):
        ax.plot(s["seconds"], s[key], label=key, color=colour, linewidth=1.8)
    # The next upgrade's price over time: where "Cash" crosses it, it is affordable.
    n = len(s["seconds"])
    for key, name, colour in (("diggingPowerPrice", "next digging power", "#b0413e"),
                              ("energyCapacityPrice", "next energy capacity", "#5a7d2b")):
        column = s.get(key)
        if isinstance(column, list) and len(column) == n and any(isinstance(v, (int, float)) and v >= 0 for v in column):
            ax.step(s["seconds"], masked(column), where="post", color=colour, linewidth=1.2, label=name + " price")
    # Every tier's price, faint, and the skill store's prices in gems.
    prices = level.get("upgradePrices") or {}
    for name, style in (("diggingPower", "--"), ("energyCapacity", ":")):
        for price in sorted(set(prices.get(name) or [])):
            ax.axhline(price, color="#b0413e" if name == "diggingPower" else "#5a7d2b", linestyle=style,
                       linewidth=0.6, alpha=0.35)
    shown = False
    for skill, price in sorted((level.get("skillPrices") or {}).items()):
        ax.axhline(price, color="#2aa7d8", linestyle="-.", linewidth=0.8, alpha=0.6,
                   label=None if shown else "skill prices (gems)")
        shown = True
    ax.set_xlabel("game seconds")
    ax.set_ylabel("amount held / price")
    ax.set_title(title(level) + (" (finished)" if level.get("finished") else " (not finished)"))
    ax.grid(alpha=0.3)
    ax.legend(loc="upper left", fontsize=8)
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def plot_times(plt, levels, path):
    fig, ax = plt.subplots(figsize=(8, 4.5))
    names = [title(l) for l in levels]
    seconds = [float(l.get("seconds", 0)) for l in levels]
    colours = ["#3c8d40" if l.get("finished") else "#b0413e" for l in levels]
    bars = ax.bar(range(len(levels)), seconds, color=colours)
    ax.set_xticks(range(len(levels)), names, rotation=20, ha="right")
    for bar, value in zip(bars, seconds):
        ax.annotate(f"{value:.0f} s", (bar.get_x() + bar.get_width() / 2, bar.get_height()), ha="center",
                    va="bottom", fontsize=8)
    ax.set_ylabel("game seconds to finish")
    ax.set_title("time to finish each level (red: not finished)")
    ax.grid(axis="y", alpha=0.3)
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def plot_energy(plt, levels, path):
    fig, ax = plt.subplots(figsize=(8, 4.5))
    for level in levels:
        s = level["series"]
        if not s["seconds"] or not any(s["energy"]):
            continue  # a level without a machine
        ax.plot(s["seconds"], s["energy"], label=title(level), linewidth=1.2)
    ax.set_xlabel("game seconds into the level")
    ax.set_ylabel("machine energy")
    ax.set_title("energy over time")
    ax.grid(alpha=0.3)
    if ax.lines:
        ax.legend(loc="lower right", fontsize=8)
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def counts(mapping):
    if not mapping:
        return "-"
    return ", ".join(f"{html.escape(str(k))} {v}" for k, v in sorted(mapping.items()))


def write_page(bot, levels, plots, path):
    rows = []
    for l in levels:
        up = l.get("upgradesBought") or {}
        rows.append(
            "<tr>" + "".join(f"<td>{c}</td>" for c in (
                l.get("level", "?"), html.escape(str(l.get("scene", "?"))), l.get("buildIndex", "?"),
                "yes" if l.get("finished") else "no", f"{float(l.get('seconds', 0)):.1f}", l.get("strikes", 0),
                l.get("tilesDestroyed", 0), l.get("gatesDestroyed", 0), l.get("pickups", 0),
                l.get("bonesDelivered", 0), f"{l.get('charges', 0)} ({l.get('chargesOnPad', 0)})",
                f"{up.get('diggingPower', 0)} / {up.get('energyCapacity', 0)}",
                counts(l.get("skillsBought")), counts(l.get("skillsUsed")), len(l.get("stuck") or []),
                "yes" if l.get("gaveUp") else "no")) + "</tr>")
    stuck = []
    for l in levels:
        for n in l.get("stuck") or []:
            stuck.append(f"<li>{html.escape(title(l))}, {float(n.get('seconds', 0)):.1f} s at "
                         f"({float(n.get('x', 0)):.1f}, {float(n.get('z', 0)):.1f}): "
                         f"{html.escape(str(n.get('doing', '')))}: {html.escape(str(n.get('action', '')))}</li>")
    head = ("level", "scene", "build index", "finished", "seconds", "strikes", "tiles", "gates", "pick-ups",
            "bones delivered", "charges (on the pad)", "upgrades (power / capacity)", "skills bought", "skills used",
            "stuck", "gave up")
    images = "\n".join(f'<figure><img src="{html.escape(p)}" alt="{html.escape(p)}"></figure>' for p in plots)
    summary = (f"{float(bot.get('gameSeconds', 0)):.1f} game seconds in {int(bot.get('frames', 0))} frames"
               f"{'; the whole cycle of levels was played' if bot.get('finishedCycle') else ''}"
               f"{'; the bot gave up' if bot.get('gaveUp') else ''}.")
    page = f"""<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>hoverdig balancing report</title>
<style>
body {{ font-family: sans-serif; margin: 2em; color: #222; }}
table {{ border-collapse: collapse; margin: 1em 0; }}
th, td {{ border: 1px solid #bbb; padding: 0.3em 0.6em; text-align: right; }}
th {{ background: #eee; }}
td:nth-child(2) {{ text-align: left; }}
figure {{ display: inline-block; margin: 0.5em; }}
img {{ max-width: 100%; }}
</style>
</head>
<body>
<h1>hoverdig balancing report</h1>
<p>{html.escape(summary)}</p>
<table>
<tr>{''.join(f'<th>{h}</th>' for h in head)}</tr>
{chr(10).join(rows)}
</table>
{images}
<h2>Where the bot got stuck</h2>
<ul>
{chr(10).join(stuck) if stuck else '<li>nowhere</li>'}
</ul>
</body>
</html>
"""
    with open(path, "w", encoding="utf-8") as f:
        f.write(page)


def main(argv):
    if len(argv) != 3 or argv[1] in ("-h", "--help"):
        print(__doc__.strip(), file=sys.stderr if len(argv) != 2 else sys.stdout)
        return 0 if len(argv) == 2 else 2
    bot, levels = load_levels(argv[1])
    out = argv[2]
    try:
        os.makedirs(out, exist_ok=True)
    except OSError as e:
        fail(f"{out}: cannot make the folder ({e.strerror})")
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        fail("matplotlib is missing: install python3-matplotlib (tools/deps.sh) and run this with /usr/bin/python3")

    plots = []
    for i, level in enumerate(levels):
        name = f"currencies-level-{i + 1}.png"
        plot_currencies(plt, level, os.path.join(out, name))
        plots.append(name)
    plot_times(plt, levels, os.path.join(out, "time-to-finish.png"))
    plot_energy(plt, levels, os.path.join(out, "energy.png"))
    plots += ["time-to-finish.png", "energy.png"]
    write_page(bot, levels, plots, os.path.join(out, "index.html"))
    print(f"balance-report: wrote {len(plots)} plots and index.html to {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
