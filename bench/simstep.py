#!/usr/bin/env python3
"""How closely `winery sim` at a coarser step agrees with 60 frames a second, and how fast it runs.

One run says little: the player bot's decisions are taken on whole frames, and one purchase
made a frame earlier or later moves every later purchase, so two runs of one seed at 60 and at
30 fps can differ by a few percent at any step (as can two runs at 60 fps whose seeds differ by
one). What a step must not do is move the economy as a whole, so each strategy and ads setting
is played on many seeds at 60 fps and at each candidate step, and the runs of one seed are
paired:

- the judged figures are the play time of the 50th, 100th and 200th upgrade bought (those that
  every 60 fps run reaches in the first nine tenths of the run; the last upgrade that every one
  of them reaches by then, for a setting whose runs buy fewer than 50) and the cash earned (the
  cash held plus everything spent) up to the last purchase that every run of the setting makes:
  a run that has bought everything earns its whole income from then on while its pair may
  still be buying, so past that moment the figure only repeats the last purchase's time,
  multiplied by the whole income (a greedy player with every video is done within the hour);
- a step's difference is the mean over the seeds of (figure at the step - figure at 60 fps),
  as a share of the mean at 60 fps, shown with twice its standard error (the paired spread
  over the square root of the number of seeds);
- the run's own sensitivity is shown beside it: the median over the seeds of the single runs'
  differences, which is the spread a single-seed comparison would see.

Each judged difference is "within" 1 % when its whole interval (mean ± twice the standard
error) lies within 1 %, "beyond" when its whole interval lies beyond 1 %, and "unresolved"
when the interval holds 1 % (the seeds' spread hides whether it is within). A step agrees with
60 fps when no judged difference of any setting is beyond 1 %, and none measured to better than
1 % (its twice standard error under 1 %) has its mean past 1 %: a precise difference whose best
estimate already misses is not taken, while the mean of one the seeds cannot pin down says
little (the greedy bot's cash with every video spreads by a tenth from seed to seed). The default step of the
simulator is the coarsest candidate that agrees, with every finer candidate agreeing too
(none coarser than 10 fps, so the shortest timers of the chain still last several steps).
Without videos nothing random happens and the bot's looks barely move its purchases, so the
seeds of such a setting play alike: its difference at a step is one sample of that
sensitivity, whatever its standard error says. The speed is play-seconds per wall-second, the
median over the seeds (runs share the machine, so it is a floor). Standard library only; used
by bench/suite.py and runnable on its own:

    bench/simstep.py build/bench/winery [--hours 1] [--fps 60,30,20,15,12,10] [--seeds 96] [--jobs 8]
"""

import argparse
import csv
import math
import os
import shutil
import statistics
import subprocess
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

MARKS = (50, 100, 200)
TOLERANCE = 0.01
SETTINGS = (("payback", "all"), ("payback", "none"), ("greedy", "none"), ("greedy", "all"))
SEEDS = 96
REFERENCE = 60


def run_sim(exe, hours, seed, fps, strategy, ads, work):
    out = os.path.join(work, f"{strategy}-{ads}-{seed}-{fps}")
    cmd = [exe, "sim", "--hours", str(hours), "--seed", str(seed), "--fps", str(fps), "--strategy", strategy,
           "--ads", ads, "--no-marginal", "--no-progress", "--out", out]
    t0 = time.perf_counter()
    proc = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=3600)
    wall = time.perf_counter() - t0
    if proc.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)} failed ({proc.returncode}): {proc.stderr[-300:]}")
    with open(os.path.join(out, "upgrades.csv")) as fh:
        upgrades = list(csv.DictReader(fh))
    with open(os.path.join(out, "timeline.csv")) as fh:
        timeline = list(csv.DictReader(fh))
    shutil.rmtree(out, ignore_errors=True)
    return {"fps": fps, "seed": seed, "speed": hours * 3600 / wall if wall > 0 else None,
            "times": [float(u["time_s"]) for u in upgrades],
            "timeline": [(float(r["time_s"]), float(r["cash"])) for r in timeline],
            "costs": [(float(u["time_s"]), float(u["cost"])) for u in upgrades]}


def earned_by(run, moment):
    """The cash a run held at its last timeline row at or before `moment` plus all it spent by then."""
    rows = [r for r in run["timeline"] if r[0] <= moment + 1e-6]
    if not rows:
        return 0.0
    at, cash = rows[-1]
    return cash + sum(cost for t, cost in run["costs"] if t <= at + 1e-6)


def paired(step_values, ref_values):
    """(mean difference, twice its standard error, median single difference), each as a share of
    the reference mean; None when a step run lacks the figure."""
    if any(v is None for v in step_values) or not ref_values:
        return None
    ref_mean = statistics.fmean(ref_values)
    if ref_mean == 0:
        return None
    diffs = [s - r for s, r in zip(step_values, ref_values)]
    mean = statistics.fmean(diffs) / ref_mean
    se2 = 2 * statistics.stdev(diffs) / math.sqrt(len(diffs)) / abs(ref_mean) if len(diffs) > 1 else float("inf")
    single = statistics.median(abs(s - r) / abs(r) for s, r in zip(step_values, ref_values) if r)
    return mean, se2, single


def agreement(exe, hours=1.0, steps=(60, 30, 20, 15, 12, 10), settings=SETTINGS, seeds=SEEDS, jobs=None):
    """{(strategy, ads): {"marks": [...], "rows": [row per step]}}; each row holds the paired
    differences from 60 fps of every judged figure."""
    jobs = jobs or max(1, (os.cpu_count() or 2) - 1)
    work = tempfile.mkdtemp(prefix="winery-simstep-")
    try:
        steps = sorted(set(steps) | {REFERENCE}, reverse=True)
        tasks = [(s, a, seed, f) for s, a in settings for f in steps for seed in range(1, seeds + 1)]
        with ThreadPoolExecutor(max_workers=jobs) as pool:
            done = list(pool.map(lambda t: run_sim(exe, hours, t[2], t[3], t[0], t[1], work), tasks))
        runs = {}
        for (strategy, ads, _, fps), run in zip(tasks, done):
            runs.setdefault((strategy, ads), {}).setdefault(fps, []).append(run)
        table = {}
        for setting, by_step in runs.items():
            ref = by_step[REFERENCE]
            # Upgrades every 60 fps run bought in the first nine tenths of the run: one bought in
            # its last seconds may fall past the end at another step, which says nothing.
            common = min(sum(t <= 0.9 * hours * 3600 for t in r["times"]) for r in ref)
            marks = [m for m in MARKS if m <= common] or ([common] if common else [])
            every_run = [r for runs_at in by_step.values() for r in runs_at]
            cash_moment = min((r["times"][-1] for r in every_run if r["times"]), default=hours * 3600)
            rows = []
            for fps in steps:
                at = by_step[fps]
                figures = {}
                for m in marks:
                    figures[f"upgrade {m}"] = paired([r["times"][m - 1] if len(r["times"]) >= m else None for r in at],
                                                     [r["times"][m - 1] for r in ref])
                figures["cash earned"] = paired([earned_by(r, cash_moment) for r in at],
                                                [earned_by(r, cash_moment) for r in ref])
                speeds = [r["speed"] for r in at if r["speed"]]
                verdicts = [verdict(f) for f in figures.values()]
                rows.append({"fps": fps, "speed": statistics.median(speeds) if speeds else None,
                             "figures": figures, "verdicts": verdicts,
                             "agrees": all(agrees(f) for f in figures.values())})
            table[setting] = {"marks": marks, "cash_moment": cash_moment, "rows": rows}
        return table
    finally:
        shutil.rmtree(work, ignore_errors=True)


def verdict(figure):
    """"within", "beyond" or "unresolved" (see the module's comment); a missing figure is beyond."""
    if figure is None:
        return "beyond"
    mean, se2, _ = figure
    if abs(mean) + se2 <= TOLERANCE:
        return "within"
    return "beyond" if abs(mean) - se2 > TOLERANCE else "unresolved"


def agrees(figure):
    """Not shown beyond 1 %, and, when measured to better than 1 %, its mean within 1 % (see
    the module's comment)."""
    if verdict(figure) == "beyond":
        return False
    mean, se2, _ = figure
    return se2 >= TOLERANCE or abs(mean) <= TOLERANCE


def coarsest_agreeing(table):
    """The lowest frame rate that agrees with 60 fps in every setting, as does every finer one
    (a coarse step that passes by the seeds' luck after a finer one failed is not taken)."""
    steps = sorted({r["fps"] for t in table.values() for r in t["rows"]}, reverse=True)
    chosen = REFERENCE
    for f in steps:
        if not all(next(r for r in t["rows"] if r["fps"] == f)["agrees"] for t in table.values()):
            break
        chosen = f
    return chosen


def pct(f):
    if f is None:
        return "—"
    mean, se2, single = f
    return f"{100 * mean:+.2f}% ± {100 * se2:.2f} ({100 * single:.1f})"


def counts(verdicts):
    return [(sum(v == k for v in verdicts), k) for k in ("within", "unresolved", "beyond") if k in verdicts]


def lines(table, hours, seeds=SEEDS):
    out = [f"Each setting played {hours:g} h on seeds 1 to {seeds} at every step; each cell is the mean difference "
           "from 60 fps as a share of the 60 fps mean, ± twice its standard error, and in brackets the median "
           "difference of a single seed's pair of runs.", "",
           "| Setting | fps | speed | judged upgrades | upgrade times | cash earned (by) | against 1% | agrees |",
           "| --- | --- | --- | --- | --- | --- | --- | --- |"]
    for (strategy, ads), t in table.items():
        for r in t["rows"]:
            ups = "; ".join(f"{k.split()[1]}th {pct(v)}" for k, v in r["figures"].items() if k.startswith("upgrade"))
            speed = "—" if r["speed"] is None else f"{r['speed']:,.0f}×"
            out.append(f"| {strategy}, ads {ads} | {r['fps']} | {speed} | {', '.join(map(str, t['marks']))} | "
                       f"{ups or '—'} | {pct(r['figures']['cash earned'])} ({t['cash_moment'] / 60:.0f} min) | "
                       f"{', '.join(f'{v} {n}' for v, n in counts(r['verdicts']))} | {'yes' if r['agrees'] else 'no'} |")
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("exe")
    ap.add_argument("--hours", type=float, default=1.0)
    ap.add_argument("--fps", default="60,30,20,15,12,10")
    ap.add_argument("--seeds", type=int, default=SEEDS)
    ap.add_argument("--jobs", type=int, default=None)
    args = ap.parse_args()
    table = agreement(args.exe, args.hours, steps=[int(f) for f in args.fps.split(",")], seeds=args.seeds,
                      jobs=args.jobs)
    print("\n".join(lines(table, args.hours, args.seeds)))
    print(f"\nCoarsest step at which, and at every finer one, no judged difference from 60 fps is shown "
          f"beyond 1% and none measured to better than 1% has its mean past it: {coarsest_agreeing(table)} fps")


if __name__ == "__main__":
    main()
