#!/usr/bin/env python3
"""How closely `winery sim` at a coarser step agrees with 60 frames a second, and how fast it runs.

For each strategy and ads setting asked, the simulator plays the same hours on one seed at
60 fps and at each candidate step; the agreement is the relative difference from the 60 fps
run in the play time of the 50th, 100th and 200th upgrade bought (of the last one, for a run
that buys fewer than 50), and in the cash earned in
all (the cash at the end plus everything spent); the cash at the end is shown too, but not
judged: it jumps by a whole price when one purchase moves across the end. The speed is
play-seconds per wall-second. The default step of the simulator is the coarsest candidate
(none coarser than 10 fps, so the shortest timers of the chain still last several steps)
that keeps every judged figure within 1 % in every run. Standard library only; used by bench/suite.py and
runnable on its own:

    bench/simstep.py build/bench/winery [--hours 1] [--fps 60,30,20,15,12,10,8,6]
"""

import argparse
import csv
import os
import shutil
import subprocess
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

MARKS = (50, 100, 200)
TOLERANCE = 0.01
RUNS = (("payback", "all", 1), ("payback", "all", 2), ("payback", "none", 1), ("greedy", "none", 1))


def run_sim(exe, hours, seed, fps, strategy, ads, work):
    out = os.path.join(work, f"{strategy}-{ads}-{fps}")
    cmd = [exe, "sim", "--hours", str(hours), "--seed", str(seed), "--fps", str(fps), "--strategy", strategy,
           "--ads", ads, "--out", out]
    t0 = time.perf_counter()
    proc = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=3600)
    wall = time.perf_counter() - t0
    if proc.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)} failed ({proc.returncode}): {proc.stderr[-300:]}")
    with open(os.path.join(out, "upgrades.csv")) as fh:
        upgrades = list(csv.DictReader(fh))
    with open(os.path.join(out, "timeline.csv")) as fh:
        timeline = list(csv.DictReader(fh))
    cash = float(timeline[-1]["cash"]) if timeline else 0.0
    spent = sum(float(u["cost"]) for u in upgrades)
    return {"fps": fps, "wall": wall, "speed": hours * 3600 / wall if wall > 0 else None,
            "marks": {m: float(upgrades[m - 1]["time_s"]) if len(upgrades) >= m else None for m in MARKS},
            "times": [float(u["time_s"]) for u in upgrades],
            "upgrades": len(upgrades), "cash": cash, "earned": cash + spent}


def rel(value, reference):
    if value is None or reference is None:
        return None
    return abs(value - reference) / abs(reference) if reference else (0.0 if value == reference else None)


def agreement(exe, hours=1.0, steps=(60, 30, 20, 15, 12, 10), runs=RUNS, jobs=4):
    """{(strategy, ads, seed): [row per step]} with each row's differences from the 60 fps run."""
    work = tempfile.mkdtemp(prefix="winery-simstep-")
    try:
        steps = sorted(set(steps) | {60}, reverse=True)
        tasks = [(s, a, seed, f) for s, a, seed in runs for f in steps]
        with ThreadPoolExecutor(max_workers=jobs) as pool:
            done = list(pool.map(lambda t: run_sim(exe, hours, t[2], t[3], t[0], t[1], work), tasks))
        table = {}
        for (strategy, ads, seed, _), row in zip(tasks, done):
            table.setdefault((strategy, ads, seed), []).append(row)
        for rows in table.values():
            ref = next(r for r in rows if r["fps"] == 60)
            for r in rows:
                diffs = [rel(r["marks"][m], ref["marks"][m]) for m in MARKS if ref["marks"][m] is not None]
                # A run that buys fewer than the first mark is judged on its last upgrade.
                if not diffs and ref["times"]:
                    last = len(ref["times"]) - 1
                    diffs = [rel(r["times"][last], ref["times"][last]) if len(r["times"]) > last else None]
                r["worst_upgrade"] = None if any(d is None for d in diffs) else max(diffs, default=0.0)
                r["cash_diff"] = rel(r["cash"], ref["cash"])
                r["earned_diff"] = rel(r["earned"], ref["earned"])
                figures = (r["worst_upgrade"], r["earned_diff"])
                r["agrees"] = all(d is not None and d <= TOLERANCE for d in figures)
        return table
    finally:
        shutil.rmtree(work, ignore_errors=True)


def coarsest_agreeing(table):
    """The lowest frame rate whose every run agrees with 60 fps."""
    steps = {r["fps"] for rows in table.values() for r in rows}
    agreeing = [f for f in steps if all(next(r for r in rows if r["fps"] == f)["agrees"] for rows in table.values())]
    return min(agreeing, default=60)


def pct(d):
    return "—" if d is None else f"{100 * d:.2f}%"


def lines(table, hours):
    out = [f"| Run ({hours:g} h), seed | fps | speed | upgrades | 50th / 100th / 200th upgrade (s) | worst upgrade "
           "time | cash at end | cash earned | within 1% |", "| --- | --- | --- | --- | --- | --- | --- | --- | --- |"]
    for (strategy, ads, seed), rows in table.items():
        for r in rows:
            marks = " / ".join("—" if r["marks"][m] is None else f"{r['marks'][m]:.0f}" for m in MARKS)
            out.append(f"| {strategy}, ads {ads}, seed {seed} | {r['fps']} | {r['speed']:,.0f}× | {r['upgrades']} | {marks} | "
                       f"{pct(r['worst_upgrade'])} | {pct(r['cash_diff'])} | {pct(r['earned_diff'])} | "
                       f"{'yes' if r['agrees'] else 'no'} |")
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("exe")
    ap.add_argument("--hours", type=float, default=1.0)
    ap.add_argument("--fps", default="60,30,20,15,12,10")
    ap.add_argument("--jobs", type=int, default=4)
    args = ap.parse_args()
    table = agreement(args.exe, args.hours, steps=[int(f) for f in args.fps.split(",")], jobs=args.jobs)
    print("\n".join(lines(table, args.hours)))
    print(f"\nCoarsest step within 1% of 60 fps in every run: {coarsest_agreeing(table)} fps")


if __name__ == "__main__":
    main()
