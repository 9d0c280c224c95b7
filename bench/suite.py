#!/usr/bin/env python3
"""Runs the performance suite against one Release build folder and writes bench/RESULTS.md.

Called by scripts/bench (which builds the folder first). Standard library only. Parts:
Google Benchmark programs (medians over repetitions), the headless start-up timed end to
end over N runs, the simulator's speed and peak memory, and the window player's peak
memory under Xvfb. A part that cannot run here is reported as "not available".
"""

import argparse
import datetime
import json
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from framecost import seed_store  # noqa: E402 (bench/framecost.py)

XVFB = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"]
# The simulator's default step (src/app/sim/SimOptions.h), printed beside the measured choice.
SIM_DEFAULT_FPS = 20


def log(msg):
    print(f"[bench] {msg}", file=sys.stderr, flush=True)


def median(values):
    return statistics.median(values) if values else None


def percentile(values, p):
    if not values:
        return None
    v = sorted(values)
    return v[min(len(v) - 1, int(p * (len(v) - 1) + 0.5))]


# ---- Google Benchmark programs ----

def run_gbench(exe, reps, extra=(), env=None, wrap=()):
    """Runs one benchmark program; returns {name: {"real_ms": [...], "counters": {k: [...]}, "label": str}}."""
    with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as f:
        out = f.name
    cmd = list(wrap) + [exe, f"--benchmark_repetitions={reps}", f"--benchmark_out={out}",
                        "--benchmark_out_format=json", *extra]
    log(" ".join(cmd))
    try:
        proc = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=env,
                              timeout=600)
    except subprocess.TimeoutExpired:
        log(f"{exe} did not finish in 10 minutes")
        os.unlink(out)
        return {}
    try:
        with open(out) as fh:
            data = json.load(fh)
    except (OSError, ValueError):
        log(f"{exe} wrote no results (exit {proc.returncode}): {proc.stderr[-500:]}")
        return {}
    finally:
        os.unlink(out)
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    skip = {"name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
            "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit", "label",
            "error_occurred", "error_message", "aggregate_name", "aggregate_unit"}
    results = {}
    for b in data.get("benchmarks", []):
        if b.get("run_type") != "iteration":
            continue
        r = results.setdefault(b["run_name"], {"real_ms": [], "counters": {}, "label": "", "error": ""})
        if b.get("error_occurred"):
            r["error"] = b.get("error_message", "error")
            continue
        r["real_ms"].append(b["real_time"] * scale[b.get("time_unit", "ns")])
        r["label"] = b.get("label", r["label"])
        for k, v in b.items():
            if k not in skip and isinstance(v, (int, float)):
                r["counters"].setdefault(k, []).append(v)
    return results


def find(results, prefix):
    """The result whose run name is `prefix` or starts with `prefix/` (fixed iterations add a suffix)."""
    for name, r in results.items():
        if name == prefix or name.startswith(prefix + "/"):
            return r
    return None


def counter(r, name):
    return median(r["counters"].get(name, [])) if r else None


# ---- End-to-end runs of the winery binary ----

class Headless:
    """One `winery --headless` process spoken to line by line."""

    def __init__(self, exe, args):
        self.proc = subprocess.Popen([exe, "--headless", *args], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, bufsize=1)

    def ask(self, cmd):
        self.proc.stdin.write(json.dumps(cmd) + "\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError("winery --headless ended early")
        return json.loads(line)

    def close(self):
        try:
            self.ask({"cmd": "quit"})
        except (RuntimeError, BrokenPipeError, ValueError):
            pass
        self.proc.stdin.close()
        self.proc.wait(timeout=30)


def startup_once(exe, store):
    """Milliseconds from process start to the first frame (loading screen open) and to init."""
    t0 = time.perf_counter()
    h = Headless(exe, ["--store", store, "--log-level", "off"])
    try:
        # The session has run its first frame before it answers anything.
        first = h.ask({"cmd": "state"})
        t_first = time.perf_counter()
        if first.get("gameState") != "Loading" and not first.get("init"):
            raise RuntimeError(f"first frame is not the loading screen: {first.get('gameState')}")
        state = first
        frames = 0
        while not state.get("init"):
            if frames > 600:
                raise RuntimeError("init not reached in 600 frames")
            h.ask({"cmd": "frames", "n": 1})
            frames += 1
            state = h.ask({"cmd": "state"})
        t_init = time.perf_counter()
    finally:
        h.close()
    return (t_first - t0) * 1e3, (t_init - t0) * 1e3, frames


def startup_series(exe, workdir, kind, runs, notes):
    """Start-up times over `runs` runs: a fresh save file each time, one save file used again, or no file."""
    firsts, inits, frames = [], [], []
    again = os.path.join(workdir, "again.db")
    if kind == "existing":
        try:
            startup_once(exe, again)  # makes the file the later runs open
        except (RuntimeError, OSError, ValueError) as e:
            notes.append(f"start-up run (making the save file) failed: {e}")
            return firsts, inits, frames
    for i in range(runs):
        store = {"fresh": os.path.join(workdir, f"fresh-{i}.db"), "existing": again, "memory": ":memory:"}[kind]
        try:
            a, b, n = startup_once(exe, store)
        except (RuntimeError, OSError, ValueError) as e:
            notes.append(f"start-up run ({kind} save) failed: {e} (store {store})")
            break
        firsts.append(a)
        inits.append(b)
        frames.append(n)
    return firsts, inits, frames


def time_v(cmd, env=None, timeout=1800):
    """Runs `cmd` under /usr/bin/time -v; returns (exit code, wall seconds, peak RSS in MiB)."""
    with tempfile.NamedTemporaryFile(suffix=".txt", delete=False) as f:
        out = f.name
    t0 = time.perf_counter()
    try:
        proc = subprocess.run(["/usr/bin/time", "-v", "-o", out, *cmd], stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True, env=env, timeout=timeout)
    except subprocess.TimeoutExpired:
        os.unlink(out)
        return -1, time.perf_counter() - t0, None, f"timed out after {timeout} s"
    wall = time.perf_counter() - t0
    rss = None
    with open(out) as fh:
        m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", fh.read())
        if m:
            rss = int(m.group(1)) / 1024.0
    os.unlink(out)
    return proc.returncode, wall, rss, proc.stderr


def cpu_per_second(exe, store, seconds, env):
    """CPU seconds (user + system) and wall seconds of one window-player run of `seconds` under Xvfb."""
    with tempfile.NamedTemporaryFile(suffix=".txt", delete=False) as f:
        out = f.name
    cmd = XVFB + ["/usr/bin/time", "-f", "%U %S %e", "-o", out, exe, "--store", store, "--quit-after", str(seconds)]
    try:
        proc = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env,
                              timeout=seconds * 4 + 60)
        with open(out) as fh:
            user, system, wall = (float(v) for v in fh.read().split()[-3:])
    except (subprocess.TimeoutExpired, OSError, ValueError):
        return None, None
    finally:
        if os.path.exists(out):
            os.unlink(out)
    if proc.returncode != 0:
        return None, None
    return user + system, wall


def sim_missing(code, err):
    """True when the binary has no `sim` command (it takes "sim" for an unknown option)."""
    return code != 0 and "unknown option sim" in err


# ---- This build beside earlier ones ----

def parse_baseline(text):
    """(name, absolute build folder) from "NAME=DIR" or "DIR" (named by its source's commit)."""
    name, _, folder = text.rpartition("=") if "=" in text else ("", "", text)
    folder = os.path.abspath(folder)
    return name or commit_of(folder), folder


def commit_of(build):
    """The short commit of the source a build folder was configured from ("?" when unknown)."""
    try:
        with open(os.path.join(build, "CMakeCache.txt")) as fh:
            m = re.search(r"CMAKE_HOME_DIRECTORY:\w+=(.+)", fh.read())
        source = m.group(1).strip() if m else os.path.dirname(os.path.dirname(build))
        out = subprocess.run(["git", "-C", source, "log", "-1", "--format=%h"], stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True, timeout=30)
        return out.stdout.strip() or "?"
    except (OSError, subprocess.SubprocessError):
        return "?"


def window_starts(builds, runs, work, env):
    """{name: (first-frame ms list, peak RSS MiB list)}: the window player under Xvfb started on a
    fresh save and quit after its first frame, the builds taking turns; the first frame is
    the moment of the window's first swap, caught by bench/first_swap.c preloaded into it."""
    so = os.path.join(work, "first_swap.so")
    src = os.path.join(os.path.dirname(os.path.abspath(__file__)), "first_swap.c")
    if not shutil.which("cc") or subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", so, src, "-ldl"]).returncode:
        return {}
    helper = os.path.join(work, "window_starts.py")
    with open(helper, "w") as fh:
        fh.write(WINDOW_STARTS_HELPER)
    spec = json.dumps({"builds": [[name, os.path.join(folder, "winery")] for name, folder in builds], "runs": runs,
                       "so": so, "work": work})
    try:
        proc = subprocess.run(XVFB + [sys.executable, helper, spec], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              text=True, env=env, timeout=900)
        return {k: tuple(v) for k, v in json.loads(proc.stdout).items()}
    except (subprocess.SubprocessError, ValueError, OSError):
        return {}


WINDOW_STARTS_HELPER = """
import json, os, subprocess, sys, time
spec = json.loads(sys.argv[1])
out = {name: [[], []] for name, _ in spec["builds"]}
for i in range(spec["runs"]):
    for name, exe in spec["builds"]:
        stamp = os.path.join(spec["work"], "first-swap")
        if os.path.exists(stamp):
            os.unlink(stamp)
        store = os.path.join(spec["work"], f"start-{name}-{i}.db")
        env = dict(os.environ, LD_PRELOAD=spec["so"], WINERY_FIRST_SWAP_OUT=stamp)
        t0 = time.monotonic()
        p = subprocess.Popen([exe, "--store", store, "--quit-after", "0.001"], stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, env=env)
        _, status, usage = os.wait4(p.pid, 0)
        if status != 0 or not os.path.exists(stamp):
            continue
        with open(stamp) as fh:
            out[name][0].append((float(fh.read()) - t0) * 1e3)
        out[name][1].append(usage.ru_maxrss / 1024.0)
print(json.dumps(out))
"""


def sim_speeds(builds, runs, work, env):
    """{name: [play-seconds per wall-second]} of `winery sim --hours 1 --seed 1` at each build's own
    default step, the builds taking turns."""
    speeds = {name: [] for name, _ in builds}
    for i in range(runs):
        for name, folder in builds:
            code, wall, _, err = time_v([os.path.join(folder, "winery"), "sim", "--hours", "1", "--seed", "1", "--out",
                                         os.path.join(work, f"sim-{name}")], env=env, timeout=300)
            if code == 0 and wall > 0:
                speeds[name].append(3600.0 / wall)
    return speeds


def logic_frames(builds, rounds, reps):
    """{name: {benchmark: [medians in µs]}} of the SQLite logic frames, the builds taking turns."""
    out = {name: {} for name, _ in builds}
    for _ in range(rounds):
        for name, folder in builds:
            results = run_gbench(os.path.join(folder, "GameBench"), reps,
                                 extra=["--benchmark_filter=BM_GameLogicFrame_(Default|Stress)$"])
            for bench in ("BM_GameLogicFrame_Default", "BM_GameLogicFrame_Stress"):
                r = find(results, bench)
                if r and r["real_ms"]:
                    out[name].setdefault(bench, []).append(median(r["real_ms"]) * 1e3)
    return out


def compare_lines(builds, table):
    """The section's table: each measure for every build, the ratios to each baseline, target and result."""
    names = [n for n, _ in builds]
    head = ["Measure"] + [f"{n}" for n in names] + [f"ratio to {n}" for n in names[1:]] + ["Target", "Result"]
    lines = ["| " + " | ".join(head) + " |", "|" + " --- |" * len(head)]
    for measure, unit, values, target, check in table:
        cells = [measure] + [fmt(values.get(n), unit) for n in names]
        mine = values.get(names[0])
        for n in names[1:]:
            other = values.get(n)
            cells.append(f"{mine / other:.2f}" if mine is not None and other else "—")
        cells += [target, check(values) if check else "—"]
        lines.append("| " + " | ".join(cells) + " |")
    return lines


# ---- The machine ----

def machine(build):
    info = {}
    cpu = ""
    try:
        with open("/proc/cpuinfo") as fh:
            m = re.search(r"model name\s*:\s*(.+)", fh.read())
            cpu = m.group(1).strip() if m else platform.processor()
    except OSError:
        cpu = platform.processor()
    info["CPU"] = cpu
    info["Cores"] = str(os.cpu_count())
    try:
        with open("/proc/meminfo") as fh:
            kb = int(re.search(r"MemTotal:\s*(\d+)", fh.read()).group(1))
            info["RAM"] = f"{kb / 1024 / 1024:.1f} GiB"
    except (OSError, AttributeError):
        info["RAM"] = "?"
    os_name = platform.platform()
    try:
        with open("/etc/os-release") as fh:
            m = re.search(r'PRETTY_NAME="(.+)"', fh.read())
            if m:
                os_name = f"{m.group(1)} (kernel {platform.release()})"
    except OSError:
        pass
    info["OS"] = os_name
    compiler = "?"
    try:
        with open(os.path.join(build, "CMakeCache.txt")) as fh:
            m = re.search(r"CMAKE_CXX_COMPILER:\w+=(.+)", fh.read())
            if m:
                compiler = subprocess.run([m.group(1).strip(), "--version"], stdout=subprocess.PIPE,
                                          text=True).stdout.splitlines()[0]
    except (OSError, IndexError):
        pass
    info["Compiler"] = compiler + ", Release (-O3)"
    try:
        load = os.getloadavg()
        info["Load at start"] = f"{load[0]:.1f} (1 min), {load[1]:.1f} (5 min)"
    except OSError:
        pass
    return info


# ---- The report ----

def fmt(v, unit, digits=None):
    if v is None:
        return "not available"
    if digits is None:
        digits = 0 if abs(v) >= 100 else 1 if abs(v) >= 10 else 2 if abs(v) >= 1 else 3
    return f"{v:,.{digits}f} {unit}".strip()


def verdict(value, target, higher_is_better=False, at_most=False):
    if value is None or target is None:
        return "—" if target is None else "not measured"
    ok = value >= target if higher_is_better else value <= target if at_most else value < target
    return "pass" if ok else "**FAIL**"


WEB_SECTION = "## Browser build"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--reps", type=int, default=5)
    ap.add_argument("--startup-runs", type=int, default=21)
    ap.add_argument("--quick", action="store_true", help="fewer repetitions and no long runs (a smoke check)")
    ap.add_argument("--baseline", action="append", default=[],
                    help="[NAME=]DIR: a Release build folder of an earlier version, measured in the same run "
                         "beside this one (logic frame, instructions, simulator, window start and memory; the "
                         "first one given also for the rendered frames and the battery proxy); repeatable. "
                         "NAME labels it (default: its commit); a baseline named main is the one the ratio "
                         "targets refer to")
    args = ap.parse_args()
    baselines = [parse_baseline(b) for b in args.baseline]
    args.baseline = baselines[0][1] if baselines else None
    build = os.path.abspath(args.build)
    exe = os.path.join(build, "winery")
    reps = 2 if args.quick else args.reps
    started = time.perf_counter()
    info = machine(build)
    rows = []  # (measure, median, p95, target text, result)
    compare_text, compare_notes, step_text = [], [], []
    pieces = []  # (program, benchmark, median, extra)
    notes = []
    work = tempfile.mkdtemp(prefix="winery-bench-")
    env = dict(os.environ)
    env["XDG_DATA_HOME"] = work  # nothing the suite runs touches the player's own save

    try:
        # 1. Logic frame of the whole game.
        game = run_gbench(os.path.join(build, "GameBench"), reps)
        for name, label, target_us in (
                ("BM_GameLogicFrame_Default", "Logic frame, default game scene (SQLite save)", 2.0),
                ("BM_GameLogicFrame_DefaultMemoryStore", "Logic frame, default game scene (memory store)", 50),
                ("BM_GameLogicFrame_Stress", "Logic frame, stress scene (SQLite save)", 22),
                ("BM_GameLogicFrame_StressMemoryStore", "Logic frame, stress scene (memory store)", 1000)):
            r = find(game, name)
            med = median(r["real_ms"]) * 1e3 if r and r["real_ms"] else None
            p95 = counter(r, "p95_us")
            if r and r["counters"]:
                label += (f" (counted: workers {counter(r, 'workers'):.0f}, trucks {counter(r, 'trucks'):.0f}, "
                          f"forklifts {counter(r, 'forklifts'):.0f})")
            if r and r.get("error"):
                notes.append(f"{name}: {r['error']}")
            rows.append((label, fmt(med, "µs"), fmt(p95, "µs"), f"≤ {target_us:,} µs",
                         verdict(med, target_us, at_most=True)))
        # The slowest frames of ten minutes of play from the boot on the real save file.
        ten = find(run_gbench(os.path.join(build, "GameBench"), 1,
                              extra=["--benchmark_filter=BM_TenMinutesHeadless_FileStore"]), "BM_TenMinutesHeadless_FileStore")
        if ten and ten["counters"]:
            rows.append(("Slowest logic frame of 10 minutes of headless play from the boot, SQLite save file "
                         f"(frames over 1 ms / over 3 ms: {counter(ten, 'over_1ms'):.0f} / "
                         f"{counter(ten, 'over_3ms'):.0f} of {counter(ten, 'frames'):,.0f}; p99.9 in the p95 column)",
                         fmt(counter(ten, "max_us") / 1e3, "ms"), fmt(counter(ten, "p999_us"), "µs"), "printed", "—"))
        else:
            notes.append("The ten-minute headless play (GameBench BM_TenMinutesHeadless_FileStore) gave no figures.")

        # 2. Start-up, end to end.
        runs = 5 if args.quick else args.startup_runs
        for kind, what, target in (("fresh", "first start, fresh save file", 50),
                                   ("existing", "returning start, existing save file", None),
                                   ("memory", "`--store :memory:`, no file", None)):
            log(f"start-up: {runs} runs of winery --headless ({kind} save)")
            firsts, inits, frames = startup_series(exe, work, kind, runs, notes)
            rows.append((f"Start-up to the first frame (loading screen open), {what}",
                         fmt(median(firsts), "ms"), fmt(percentile(firsts, 0.95), "ms"), "—", "—"))
            rows.append((f"Start-up to `init` (`state` answers \"init\":true), {what}",
                         fmt(median(inits), "ms"), fmt(percentile(inits, 0.95), "ms"),
                         "< 50 ms" if target else "—", verdict(median(inits), target) if target else "—"))
        if frames:
            notes.append(f"Start-up: `winery --headless` timed from process start, median of {runs} runs; `init` "
                         f"comes {median(frames):.0f} frame(s) after the first. The times include the protocol "
                         "round trips (one `state` snapshot a frame) and, for a fresh save, creating the SQLite "
                         "file (its syncs wait for the disk).")

        # 3. Store write.
        core = run_gbench(os.path.join(build, "CoreBench"), reps,
                          extra=["--benchmark_filter=^BM_(StoreWrite|BusDispatchTenHandlers)$"])
        r = find(core, "BM_StoreWrite")
        rows.append(("Save-store write (SQLite, WAL, one transaction)",
                     fmt(median(r["real_ms"]) * 1e3 if r else None, "µs"), "", "—", "—"))
        # Writes at play's pace (three per 16 ms frame, 3,000 of them): what a frame waits for.
        paced = find(run_gbench(os.path.join(build, "CoreBench"), 1 if args.quick else 3,
                                extra=["--benchmark_filter=^BM_StoreWritePaced"]), "BM_StoreWritePaced")
        if paced and paced["counters"]:
            rows.append(("Save-store write at play's pace, 3 per 16 ms frame, 3,000 writes (p50 / p99 / max; "
                         f"writes over 1 ms per 1,000: {counter(paced, 'over_1ms_per_1000'):.2f}, of them blocked "
                         f"{counter(paced, 'slow_blocked'):.0f}, only pre-empted {counter(paced, 'slow_preempted'):.0f}, "
                         f"at the thread's restart of the log {counter(paced, 'slow_at_a_restart'):.0f}; p99 in the "
                         "p95 column)",
                         f"{counter(paced, 'p50_us'):.1f} µs / {counter(paced, 'p99_us'):.0f} µs / "
                         f"{counter(paced, 'max_us'):.0f} µs", fmt(counter(paced, "p99_us"), "µs"),
                         "none over 1 ms", verdict(counter(paced, "over_1ms_per_1000"), 0, at_most=True)))
        else:
            notes.append("The paced store writes (CoreBench BM_StoreWritePaced) gave no figures.")

        # 4. Rendered frame under Xvfb: the batched draw, and in the same run the streamed and
        # the per-mesh paths; with --baseline also the baseline build's own RenderBench.
        gl = "not available"
        render_reps = max(3, reps // 2 + 1)
        if shutil.which("xvfb-run"):
            render = run_gbench(os.path.join(build, "RenderBench"), render_reps, wrap=XVFB, env=env)
        else:
            render = {}
            notes.append("xvfb-run is not installed: no rendered-frame figures")
        base_render = {}
        if args.baseline and shutil.which("xvfb-run"):
            base_exe = os.path.join(os.path.abspath(args.baseline), "RenderBench")
            if os.path.exists(base_exe):
                base_render = run_gbench(base_exe, render_reps, wrap=XVFB, env=env)
        for name, label, p95_target in (("BM_RenderedFrame/GameDefault", "default game scene", 16.7),
                                        ("BM_RenderedFrame/GameStress", "stress scene", 8.0)):
            r = find(render, name)
            if r and r["label"]:
                gl = r["label"]
            if r and r.get("error"):
                notes.append(f"{name}: {r['error']}")
            b = find(base_render, name)
            if b:
                rows.append((f"Before (baseline build): rendered frame 540×960, {label}",
                             fmt(counter(b, "frame_p50_ms"), "ms"), fmt(counter(b, "frame_p95_ms"), "ms"), "—", "—"))
                rows.append((f"Before (baseline build): … building and submitting the draw, {label}",
                             fmt(counter(b, "draw_p50_ms"), "ms"), "", "—", "—"))
            rows.append((f"Rendered frame 540×960 (logic + draw + swap), {label}",
                         fmt(counter(r, "frame_p50_ms"), "ms"), fmt(counter(r, "frame_p95_ms"), "ms"),
                         f"p95 ≤ {p95_target:g} ms", verdict(counter(r, "frame_p95_ms"), p95_target, at_most=True)))
            rows.append((f"… of which game logic, {label}", fmt(counter(r, "logic_p50_ms"), "ms"),
                         fmt(counter(r, "logic_p95_ms"), "ms"), "< 1 ms", verdict(counter(r, "logic_p50_ms"), 1.0)))
            stress = name.endswith("Stress")
            rows.append((f"… building and submitting the draw, {label}", fmt(counter(r, "draw_p50_ms"), "ms"), "",
                         "≤ 1 ms" if stress else "—",
                         verdict(counter(r, "draw_p50_ms"), 1.0, at_most=True) if stress else "—"))
            if r and "drawcall_p50_ms" in r.get("counters", {}):
                rows.append((f"… of the submit, inside the draw calls (the software rasteriser's geometry work; "
                             f"a GPU driver only queues there), {label}", fmt(counter(r, "drawcall_p50_ms"), "ms"), "",
                             "—", "—"))
                rows.append((f"… of the submit, the game's own work (gathering, batching, uploads, state, issuing), "
                             f"{label}", fmt(counter(r, "own_p50_ms"), "ms"), "", "—", "—"))
            rows.append((f"Draw calls a frame, {label}", fmt(counter(r, "draw_calls"), "", 1), "",
                         "≤ 80" if stress else "≤ 40",
                         verdict(counter(r, "draw_calls"), 80 if stress else 40, at_most=True)))
            for suffix, path in (("PerMesh", "per-mesh path (one draw per mesh), same run"),
                                 ("Streamed", "moving meshes streamed (no instancing), same run")):
                o = find(render, name + suffix)
                if not o:
                    continue
                rows.append((f"… {path}: frame / submit / draw calls, {label}",
                             f"{fmt(counter(o, 'frame_p50_ms'), 'ms')} / {fmt(counter(o, 'draw_p50_ms'), 'ms')} / "
                             f"{fmt(counter(o, 'draw_calls'), '', 0)}",
                             fmt(counter(o, "frame_p95_ms"), "ms"), "—", "—"))
            if b and b["counters"]:
                notes.append(f"Before, rendered {label} (baseline build, same run): {counter(b, 'meshes'):.0f} meshes "
                             f"drawn one call each, {counter(b, 'vertices'):,.0f} vertices, "
                             f"{counter(b, 'quads'):.0f} UI quads; submit {counter(b, 'draw_p50_ms'):.1f} ms, swap "
                             f"{counter(b, 'swap_p50_ms'):.1f} ms (medians).")
            if r and r["counters"]:
                notes.append(f"Rendered {label}: {counter(r, 'meshes'):.0f} meshes ({counter(r, 'spheres'):.0f} "
                             f"spheres; {counter(r, 'settled_meshes'):.0f} settled in static chunks, "
                             f"{counter(r, 'moving_meshes'):.0f} moving, {counter(r, 'culled_meshes'):.0f} outside the view, "
                             f"{'instanced' if counter(r, 'instanced') else 'streamed'}), {counter(r, 'quads'):.0f} UI "
                             f"quads covering {counter(r, 'ui_screens'):.2f} screens; a frame is "
                             f"{counter(r, 'draw_calls'):.1f} draw calls, {counter(r, 'vertices'):,.0f} vertices shaded, "
                             f"{counter(r, 'state_changes'):.1f} state changes, {counter(r, 'uploads'):.1f} buffer uploads "
                             f"({counter(r, 'upload_kib'):,.1f} KiB); logic is {counter(r, 'logic_share_pct'):.1f}% of the "
                             f"frame time, building and submitting the draw {counter(r, 'draw_p50_ms'):.2f} ms (of which "
                             f"gathering the frame from the scene {counter(r, 'build_p50_ms'):.2f} ms, the rest "
                             f"batching and the GL calls, inside which the software rasteriser shades the vertices) and the swap "
                             f"(waiting for the software rasteriser) {counter(r, 'swap_p50_ms'):.1f} ms (medians).")
        h = find(render, "BM_HiddenWindow")
        if h and h["counters"]:
            rows.append(("Minimised window, 5 s of the window player's loop: frames drawn",
                         fmt(counter(h, "hidden_frames_drawn"), "", 0), "", "0",
                         verdict(counter(h, "hidden_frames_drawn"), 0, at_most=True)))
            rows.append(("… its game time kept / logic frames / CPU seconds per second",
                         f"{fmt(counter(h, 'hidden_game_s'), 's')} / {fmt(counter(h, 'hidden_logic_frames'), '', 0)} / "
                         f"{fmt(counter(h, 'hidden_cpu_per_s'), '', 4)}", "", "—", "—"))
        info["GL renderer (Xvfb)"] = gl

        # 4b. Battery proxy: the window player under Xvfb plays the default scene (a returning
        # player's save) for a while; CPU seconds (user + system, the process's own accounting
        # by the kernel, so without the X server) per second of its life, at the display's rate
        # and with the battery saver; with --baseline also the baseline build at its only rate.
        if shutil.which("xvfb-run"):
            seconds = 10 if args.quick else 60
            runs = [("default rate", exe, False), ("battery saver", exe, True)]
            if args.baseline and os.path.exists(os.path.join(os.path.abspath(args.baseline), "winery")):
                runs.insert(0, ("before (baseline build)", os.path.join(os.path.abspath(args.baseline), "winery"),
                                False))
            cpu = {}
            for what, binary, saver in runs:
                store = os.path.join(work, f"battery-{len(cpu)}.db")
                seed_store(store, {"TutorialID": 2, "Gold": "1000", **({"BatterySaver": 1} if saver else {})})
                log(f"battery proxy: {what}, {seconds} s")
                used, wall = cpu_per_second(binary, store, seconds, env)
                cpu[what] = used / wall if used is not None and wall else None
                if used is None:
                    notes.append(f"battery proxy run ({what}) failed")
            default = cpu.get("default rate")
            for what, value in cpu.items():
                target, result = "—", "—"
                if what == "battery saver":
                    target = "≤ 60% of the default rate"
                    result = verdict(value, 0.6 * default, at_most=True) if value is not None and default else "not measured"
                share = f" ({100 * value / default:.0f}% of the default rate)" if value is not None and default else ""
                rows.append((f"Battery proxy: CPU seconds per second, window player {seconds} s, default scene, {what}"
                             f"{share}", fmt(value, "", 3), "", target, result))
            notes.append("Battery proxy: `winery --quit-after S` under Xvfb on a returning player's save, timed by "
                         "`/usr/bin/time` inside `xvfb-run` (user + system CPU of the winery process and its "
                         "threads, the software rasteriser's included, the X server's not), over the process's wall "
                         "time.")

        # 5 and 6. Simulator speed and memory.
        # A run takes about a second, so one run is at the mercy of whatever else the machine
        # does in that second: the median of five (and the slowest of them as the p95 column).
        out1 = os.path.join(work, "sim1")
        walls = []
        for _ in range(1 if args.quick else 5):
            code, wall, rss1, err = time_v([exe, "sim", "--hours", "1", "--seed", "1", "--out", out1], env=env,
                                           timeout=300)
            if code != 0:
                break
            walls.append(wall)
        if not sim_missing(code, err):
            wall = median(walls) if code == 0 and walls else wall
            speed = 3600.0 / wall if code == 0 and wall > 0 else None
            slowest = 3600.0 / max(walls) if code == 0 and walls else None
            if code != 0:
                notes.append(f"`winery sim --hours 1` failed ({code}): {err.strip()[-300:]}")
            rows.append((f"Simulator: `winery sim --hours 1 --seed 1`, play-seconds per wall-second "
                         f"(median of {len(walls)} runs; the slowest run in the p95 column)",
                         fmt(speed, "×", 0), fmt(slowest, "×", 0), "≥ 20,000×", verdict(speed, 20000, True)))
            rows.append(("… its wall time", fmt(wall if code == 0 else None, "s"), "", "—", "—"))
            if args.quick:
                rows.append(("Peak memory, `winery sim --hours 24`", "skipped (--quick)", "", "—", "—"))
            else:
                out24 = os.path.join(work, "sim24")
                code, wall24, rss24, err = time_v([exe, "sim", "--hours", "24", "--seed", "1", "--out", out24],
                                                  env=env, timeout=300)
                if code != 0:
                    notes.append(f"`winery sim --hours 24` failed ({code}): {err.strip()[-300:]}")
                    rss24 = None
                rows.append(("Peak memory (max RSS), `winery sim --hours 24 --seed 1`", fmt(rss24, "MiB"), "",
                             "—", "—"))
                rows.append(("… its wall time", fmt(wall24 if code == 0 else None, "s"), "", "< 5 s",
                             verdict(wall24 if code == 0 else None, 5.0)))
        else:
            rows.append(("Simulator: `winery sim --hours 1 --seed 1`, play-seconds per wall-second",
                         "not available", "", "≥ 20,000×", "not measured"))
            rows.append(("Peak memory, `winery sim --hours 24`", "not available", "", "—", "—"))
            notes.append("`winery sim` is not in this build (it answers \"unknown option sim\").")

        # 6. Window player's peak memory: a run of play, and one that writes a screenshot at its end
        # (which shows it drew; reading the frame back and encoding the PNG add their own buffers).
        quit_after = "5" if args.quick else "30"
        if shutil.which("xvfb-run"):
            code, wall, rss, err = time_v(XVFB + [exe, "--store", os.path.join(work, "window.db"),
                                                  "--quit-after", quit_after], env=env)
            if code != 0:
                notes.append(f"window run failed ({code}): {err.strip()[-300:]}")
                rss = None
            rows.append((f"Peak memory (max RSS), window player under Xvfb, `--quit-after {quit_after}`",
                         fmt(rss, "MiB"), "", "≤ 115 MiB", verdict(rss, 115, at_most=True)))
            shot = os.path.join(work, "x.png")
            code, wall, rss, err = time_v(XVFB + [exe, "--store", os.path.join(work, "window-shot.db"),
                                                  "--screenshot", shot, "--quit-after", quit_after], env=env)
            if code != 0 or not os.path.exists(shot):
                notes.append(f"window run with a screenshot failed ({code}): {err.strip()[-300:]}")
                rss = None
            rows.append((f"… the same run writing `--screenshot` at its end", fmt(rss, "MiB"), "", "—", "—"))

        # This build beside the baselines, the builds taking turns where a figure is timed.
        builds = [("this build", build)] + baselines
        log("beside the baselines: " + ", ".join(f"{n} ({f})" for n, f in builds))
        compare = []
        import framecost  # bench/framecost.py
        counts = {}
        if shutil.which("valgrind"):
            for name, folder in builds:
                for world in ("default", "stress"):
                    log(f"callgrind: a logic frame of {name}, {world} world")
                    try:
                        counts[(name, world)] = framecost.frame_instructions(os.path.join(folder, "winery"), world)
                    except (RuntimeError, OSError, subprocess.SubprocessError) as e:
                        notes.append(f"callgrind count of {name} ({world}) failed: {e}")
        else:
            notes.append("valgrind is not installed: no instruction counts")
        frames = logic_frames(builds, 2 if args.quick else 3, 2)
        speeds = sim_speeds(builds, 1 if args.quick else 5, work, env)
        starts = window_starts(builds, 3 if args.quick else 15, work, env) if shutil.which("xvfb-run") else {}
        main_name = "main" if any(n == "main" for n, _ in baselines) else None

        def per_build(get):
            return {n: get(n) for n, _ in builds}

        def ratio_check(limit_abs, limit_ratio=None, higher=False):
            def check(values):
                mine = values.get("this build")
                ok = verdict(mine, limit_abs, higher_is_better=higher, at_most=not higher)
                if limit_ratio is not None and main_name and values.get(main_name) and mine is not None:
                    ok_ratio = mine / values[main_name] <= limit_ratio
                    ok = ok if ok_ratio else "**FAIL**"
                return ok
            return check

        for world, bench_name, target, limit in (("default", "BM_GameLogicFrame_Default", "≤ 2.0 µs", 2.0),
                                                   ("stress", "BM_GameLogicFrame_Stress", "≤ 22 µs", 22.0)):
            ratio_text = f"{target}, ≤ 0.65 × main" if main_name else target
            compare.append((f"Logic frame, {world} scene (SQLite save), median of the runs' medians", "µs",
                            per_build(lambda n: median(frames[n].get(bench_name, []))), ratio_text,
                            ratio_check(limit, 0.65)))
            compare.append((f"… instructions of one logic frame ({world}; callgrind, headless)", "",
                            per_build(lambda n: counts[(n, world)][0] if counts.get((n, world)) else None), "—", None))
            compare.append((f"… heap allocations of one logic frame ({world})", "",
                            per_build(lambda n: counts[(n, world)][1] if counts.get((n, world)) else None), "—", None))
        compare.append(("Simulator `sim --hours 1 --seed 1` at its default step, play-seconds per wall-second "
                        "(median)", "×", per_build(lambda n: median(speeds.get(n, []))), "≥ 20,000×",
                        ratio_check(20000, higher=True)))
        compare.append(("Window player, start to its first frame shown (Xvfb, fresh save; median)", "ms",
                        per_build(lambda n: median(starts.get(n, ([], []))[0])), "≤ 80 ms", ratio_check(80)))
        compare.append(("… peak memory (max RSS) of that run (median)", "MiB",
                        per_build(lambda n: median(starts.get(n, ([], []))[1])), "≤ 115 MiB", ratio_check(115)))
        compare_text[:] = compare_lines(builds, compare)
        compare_notes[:] = [f"- {n}: `{f}` (source commit {commit_of(f)})" for n, f in builds]
        compare_notes.append(f"- Timed figures are medians over the builds taking turns ({2 if args.quick else 3} "
                             f"rounds of Google Benchmark runs, {1 if args.quick else 5} simulator runs, "
                             f"{3 if args.quick else 15} window starts each); instruction and allocation counts come "
                             "from callgrind (bench/framecost.py) and do not depend on the machine's load. The "
                             "first frame is the window's first swap (bench/first_swap.c preloaded).")

        # The simulator's step against 60 fps.
        if not args.quick:
            import simstep  # bench/simstep.py
            log("simulator step agreement with 60 fps")
            try:
                table = simstep.agreement(exe, 1.0)
                step_text[:] = simstep.lines(table, 1.0) + [
                    "", f"Coarsest candidate step at which, and at every finer one, no judged difference from "
                        f"60 fps is shown beyond 1% and none measured to better than 1% has its mean past it: "
                        f"{simstep.coarsest_agreeing(table)} fps (the simulator's default is {SIM_DEFAULT_FPS})."]
            except (RuntimeError, OSError, subprocess.SubprocessError) as e:
                notes.append(f"simulator step agreement failed: {e}")

        # The pieces.
        if not args.quick:
            for prog in ("VineyardBench", "ChainBench", "WineryBench", "WineryViewsBench", "HudBench", "UiBench",
                         "MotionBench", "AcNumBench", "TablesBench", "TemplateBench", "CoreBench"):
                path = os.path.join(build, prog)
                if not os.path.exists(path):
                    continue
                results = core if prog == "CoreBench" else run_gbench(path, 3)
                for name, r in results.items():
                    if not r["real_ms"]:
                        continue
                    pieces.append((prog, name, median(r["real_ms"])))
    finally:
        shutil.rmtree(work, ignore_errors=True)

    elapsed = time.perf_counter() - started
    try:
        load = os.getloadavg()
        info["Load at end"] = f"{load[0]:.1f} (1 min), {load[1]:.1f} (5 min)"
    except OSError:
        pass
    lines = ["# Benchmark results", "",
             "Written by `scripts/bench` (do not edit by hand; run the script again). Medians over "
             f"{reps} Google Benchmark repetitions unless said otherwise; p95 is the 95th percentile of the "
             "single frames (or runs) behind each figure, as a median over the repetitions.", "",
             f"Date: {datetime.datetime.now(datetime.timezone.utc).strftime('%Y-%m-%d %H:%M UTC')}; "
             f"suite time {elapsed / 60:.1f} min{' (--quick)' if args.quick else ''}.", "",
             "## Machine", "", "| | |", "| --- | --- |"]
    cell = lambda text: str(text).replace("|", "\\|")
    lines += [f"| {k} | {cell(v)} |" for k, v in info.items()]
    lines += ["", "## Figures", "", "| Measure | Median | p95 | Target | Result |", "| --- | --- | --- | --- | --- |"]
    lines += [f"| {cell(m)} | {a} | {b} | {t} | {v} |" for m, a, b, t, v in rows]
    if notes:
        lines += ["", "Notes:", ""] + [f"- {n}" for n in notes]
    lines += ["", "## This build beside the baselines", "",
              "Measured in this run, with the load average at its start and end in the machine table above."]
    lines += [""] + compare_text + [""] + compare_notes
    if step_text:
        lines += ["", "## The simulator's step", "",
                  "`bench/simstep.py`: every strategy and ads setting played on many seeds at 60 fps and at "
                  "coarser steps, each seed's runs paired; the judged figures are the play time of the 50th, 100th "
                  "and 200th upgrade (the last one every 60 fps run reaches, for a setting that buys fewer) and the "
                  "cash earned.", ""] + step_text
    if pieces:
        lines += ["", "## Pieces", "", "Median time of one iteration of the piece benchmarks (no targets).", "",
                  "| Program | Benchmark | Median |", "| --- | --- | --- |"]
        lines += [f"| {p} | `{n}` | {fmt(ms * 1e3, 'µs') if ms < 1 else fmt(ms, 'ms')} |" for p, n, ms in pieces]
    # The browser build's section is measured by bench/web.mjs (scripts/bench-web) and kept.
    if os.path.exists(args.out):
        with open(args.out) as fh:
            old = fh.read()
        at = old.find("\n" + WEB_SECTION)
        if at >= 0:
            lines += [""] + old[at + 1:].rstrip("\n").split("\n")
    with open(args.out, "w") as fh:
        fh.write("\n".join(lines) + "\n")
    log(f"wrote {args.out} in {elapsed:.0f} s")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
