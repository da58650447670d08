#!/usr/bin/env python3
"""The client's start, step by step: signed-in starts with BREVANE_START_TRACE set (app/src/platform/start_trace.h),
each step's time from the process start (the row's clock just before it started the program) up to the home
mark, as medians over the runs with their min–max; then the dynamic loader's own figures of one start
(LD_DEBUG=statistics: relocation time and libraries loaded).

Run it in the rows' environment, under the benchmarks' lock:
    flock /tmp/brevane-bench.lock scripts/bench --no-build --run bench/lib/timeline.py
BENCH_TIMELINE_RUNS (default 5) sets the number of starts. Figures for the budgets come from the paired rows."""
import os
import re
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clientbench as cb  # noqa: E402

RUNS = int(os.environ.get("BENCH_TIMELINE_RUNS", "5"))


def one_start(extra=None):
    env = cb.profile_env("client", dict({"BREVANE_BENCH_PROBE": "1", "BREVANE_START_TRACE": "1"}, **(extra or {})))
    # BENCH_TIMELINE_WRAP: a command put before the client (a profiler: perf record -k CLOCK_MONOTONIC ... --);
    # the row's clock at the start is printed with the raw marks, so a profile's times can be matched to them.
    wrap = os.environ.get("BENCH_TIMELINE_WRAP", "").split()
    program = cb.Program(wrap + [cb.CLIENT], env)
    try:
        if program.wait_mark("home", 60) is None:
            cb.log("no home mark within 60 s")
            return None
        return [(name, t, program.t0) for name, t in program.events]
    finally:
        program.stop()


def loader_statistics():
    out = os.path.join(cb.WORK, "ld-statistics")
    for name in os.listdir(cb.WORK):
        if name.startswith("ld-statistics"):
            os.remove(os.path.join(cb.WORK, name))
    one_start({"LD_DEBUG": "statistics", "LD_DEBUG_OUTPUT": out})
    lines = []
    for name in sorted(os.listdir(cb.WORK)):
        if not name.startswith("ld-statistics"):
            continue
        with open(os.path.join(cb.WORK, name)) as f:
            text = f.read()
        # The client's own file is the one with the most objects loaded; children (the engine clean-up) are short.
        if "number of relocations" in text:
            lines.append(text)
    return max(lines, key=len) if lines else ""


def main():
    with cb.Service():
        cb.sign_in()
        one_start()  # warm-up: page cache, font cache, the service's first answers
        runs = [r for r in (one_start() for _ in range(RUNS)) if r]
        # Under a profiler the last start is the one profiled: the loader's figures are left out.
        stats = "" if os.environ.get("BENCH_TIMELINE_WRAP") else loader_statistics()
    if os.environ.get("BENCH_TIMELINE_RAW") and runs:
        print(f"Every mark of one start (ms from process start; process start at CLOCK_MONOTONIC {runs[0][0][2]:.1f} ms):")
        for name, t, *_ in runs[0]:
            print(f"    {t:7.1f}  {name}")
        print()
    order = []
    for events in runs:
        for name, *_ in events:
            if name not in order:
                order.append(name)
    per_step = {name: [] for name in order}
    for events in runs:
        seen = set()
        for name, t, *_ in events:
            if name in seen:
                continue
            seen.add(name)
            per_step[name].append(t)
    rows = sorted(order, key=lambda n: statistics.median(per_step[n]))
    print(f"| step (first time seen) | median ms from process start (min–max, n) | since previous step |")
    print("|---|---|---|")
    previous = 0.0
    for name in rows:
        values = per_step[name]
        m = statistics.median(values)
        print(f"| `{name}` | {m:.0f} ({min(values):.0f}–{max(values):.0f}, n={len(values)}) | +{m - previous:.0f} |")
        previous = m
    print()
    keep = [line.strip() for line in stats.splitlines()
            if re.search(r"total startup time|time needed for relocation|number of (relocations|loaded objects)"
                         r"|final number", line)]
    print("Dynamic loader, one start (LD_DEBUG=statistics):")
    for line in keep:
        print("    " + re.sub(r"^\d+:\s*", "", line))


if __name__ == "__main__":
    main()
