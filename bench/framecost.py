#!/usr/bin/env python3
"""Instructions of one logic frame, counted by callgrind: repeatable on a busy machine.

A `winery --headless` run boots a returning player's save (the default world, or the stress
world of 100 workers, 10 trucks and 10 forklifts on design tables that allow those levels,
as bench/GameScene.h builds them), plays past the loading screen and a warm-up, then runs N
more frames and quits. Two runs that differ only in N give, by their difference, the
instructions of one frame of play without the start-up, the warm-up or the exit. Works on
any build of the game that has the headless runner, so a baseline build is measured by the
same means. Standard library only; used by bench/suite.py and runnable on its own:

    bench/framecost.py build/bench/winery [--baseline OTHER/winery] [--world default|stress]
"""

import argparse
import json
import os
import re
import shutil
import sqlite3
import subprocess
import tempfile

CLOCK = 1772366400  # the benchmark world's start, as GameScene.h
WARM_UP_FRAMES = 60 * 120 + 240  # the loading screen, then two minutes of battle
STRESS_LEVELS = (("grape.txt", "WorkerCount", "0_GrapeData_WorkerCount", 98),
                 ("office.txt", "TruckCount", "0_TruckData_TruckCount", 10),
                 ("machine.txt", "ForkliftCount", "0_MachineData_ForkliftCount", 10),
                 ("machine.txt", "MachineLv", "0_MachineData_MachineLv", 3))


def resources_of(exe):
    """The resource folder a build folder's binary was made from (build/<dir>/winery → resources)."""
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(exe))))
    return os.path.join(root, "resources")


def raise_max_lv(path, stat, level):
    with open(path) as fh:
        rows = [line.rstrip("\n").split("\t") for line in fh]
    if len(rows) < 2 or "MaxLv" not in rows[1]:
        return
    col = rows[1].index("MaxLv")
    for cells in rows[2:]:
        if len(cells) > col and len(cells) > 1 and cells[1] == stat and int(cells[col]) < level:
            cells[col] = str(level)
    with open(path, "w") as fh:
        fh.write("".join("\t".join(cells) + "\n" for cells in rows))


def make_world(exe, world, work):
    """A save file (and for the stress world a copy of the resources); returns (store, resources)."""
    store = os.path.join(work, f"{world}.db")
    resources = resources_of(exe)
    values = {"TutorialID": 2, "Gold": "1000"}
    if world == "stress":
        copy = os.path.join(work, "resources")
        if not os.path.exists(copy):
            shutil.copytree(resources, copy)
            for table, stat, _, level in STRESS_LEVELS:
                raise_max_lv(os.path.join(copy, "refdata", table), stat, level)
        resources = copy
        values.update({key: level for _, _, key, level in STRESS_LEVELS})
    seed_store(store, values)
    return store, resources


def seed_store(path, values):
    """Writes a save file in the game's own store format: integers (kind 0) and texts (kind 2)."""
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
               "WITHOUT ROWID")
    for key, value in values.items():
        db.execute("INSERT OR REPLACE INTO kv(key, kind, value) VALUES(?, ?, ?)",
                   (key, 2 if isinstance(value, str) else 0, value))
    db.commit()
    db.close()


def malloc_calls(profile):
    """Calls of malloc in a callgrind profile (operator new allocates through it)."""
    names, calls, target = {}, 0, None
    with open(profile) as fh:
        for line in fh:
            # Function names are given once, on their first fn= or cfn= line, then by number.
            m = re.match(r"(c?)fn=\((\d+)\)(?: (.*))?", line)
            if m:
                if m.group(3):
                    names[m.group(2)] = m.group(3).strip()
                if m.group(1):
                    target = names.get(m.group(2))
                continue
            if line.startswith("calls="):
                if target == "malloc":
                    calls += int(line[6:].split()[0])
                target = None
    return calls


def count_run(exe, world, frames, work):
    """Instructions callgrind counts for the whole run with `frames` measured frames, and its
    heap allocations."""
    run = os.path.join(work, f"{world}-{frames}")
    os.makedirs(run, exist_ok=True)
    store, resources = make_world(exe, world, run)
    commands = "".join(json.dumps(c) + "\n" for c in (
        {"cmd": "frames", "n": WARM_UP_FRAMES}, {"cmd": "frames", "n": frames}, {"cmd": "quit"}))
    profile = os.path.join(run, "callgrind.out")
    cmd = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={profile}", exe, "--headless", "--store", store,
           "--resources", resources, "--clock", str(CLOCK), "--seed", "1", "--log-level", "off"]
    env = dict(os.environ, XDG_DATA_HOME=run)
    proc = subprocess.run(cmd, input=commands, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                          env=env, timeout=1800)
    m = re.search(r"Collected : (\d+)", proc.stderr)
    if proc.returncode != 0 or not m:
        raise RuntimeError(f"callgrind run failed ({proc.returncode}): {proc.stderr[-400:]}")
    return int(m.group(1)), malloc_calls(profile)


def frame_instructions(exe, world, short=300, long=1500):
    """(instructions, heap allocations) of one logic frame of `world`: the difference of two
    runs over the difference of their frames; None without valgrind."""
    if not shutil.which("valgrind"):
        return None
    work = tempfile.mkdtemp(prefix="winery-framecost-")
    try:
        from concurrent.futures import ThreadPoolExecutor
        with ThreadPoolExecutor(max_workers=2) as pool:
            a, b = pool.map(lambda n: count_run(exe, world, n, work), (short, long))
        return (b[0] - a[0]) / (long - short), (b[1] - a[1]) / (long - short)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("exe")
    ap.add_argument("--baseline", action="append", default=[])
    ap.add_argument("--world", action="append", choices=("default", "stress"))
    args = ap.parse_args()
    worlds = args.world or ["default", "stress"]
    for exe in [args.exe] + args.baseline:
        for world in worlds:
            ir, allocs = frame_instructions(exe, world)
            print(f"{exe}\t{world}\t{ir:,.0f} instructions\t{allocs:.1f} heap allocations a frame", flush=True)


if __name__ == "__main__":
    main()
