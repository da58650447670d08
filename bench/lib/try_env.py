#!/usr/bin/env python3
"""Two settings of the client side by side: single signed-in starts alternated A, B, A, B ..., each read
5 s after its home mark (first frame, home, resident and proportional memory, anonymous memory, CPU to
settle). For trying a setting from outside before making it the program's default.

    BENCH_ENV_A="LP_NUM_THREADS=2" BENCH_ENV_B="" BENCH_ROUNDS=4 \
      flock /tmp/brevane-bench.lock scripts/bench --no-build --run bench/lib/try_env.py

BENCH_ENV_A / BENCH_ENV_B: "NAME=value ..." added to the client's environment (empty: as it is);
BENCH_ROUNDS (default 4) pairs after one warm-up pair; BENCH_SETTLE seconds after the home mark (default 5).
Figures from a few single starts: the budgets' figures come from the paired rows."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clientbench as cb  # noqa: E402
import paired  # noqa: E402


def env(name):
    return dict(kv.split("=", 1) for kv in os.environ.get(name, "").split())


def anonymous_kib(pid):
    total, anonymous = 0, False
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            fields = line.split()
            if fields and "-" in fields[0] and not fields[0].endswith(":"):
                anonymous = len(fields) == 5 or fields[5] == "[heap]"
            elif anonymous and fields and fields[0] == "Rss:":
                total += int(fields[1])
    return total


def main():
    settle = float(os.environ.get("BENCH_SETTLE", "5"))
    rounds = int(os.environ.get("BENCH_ROUNDS", "4"))
    sides = {"A": env("BENCH_ENV_A"), "B": env("BENCH_ENV_B")}
    results = {"A": [], "B": []}
    starts = {"A": 0, "B": 0}

    def run(side):
        starts[side] += 1
        program = cb.client(sides[side])
        try:
            first = program.wait_mark("first-frame", 60)
            home = program.wait_mark("home|home-signed-out", 60)
            if home is None or "home" not in program.marks:
                cb.log(f"{side}: no signed-in home mark")
                return None
            time.sleep(settle)
            memory = program.memory_kib()
            if starts[side] == 1:  # the warm-up pair is not kept
                return 1
            results[side].append({"first": first, "home": home, "rss": memory["Rss"] / 1024,
                                  "pss": memory["Pss"] / 1024, "anon": anonymous_kib(program.proc.pid) / 1024,
                                  "cpu": program.cpu_seconds()})
            cb.log(f"{side}: {results[side][-1]}")
            return 1
        finally:
            program.stop()

    with cb.Service():
        cb.sign_in()
        paired.alternate(lambda: run("A"), lambda: run("B"), rounds)
    print(f"A: {os.environ.get('BENCH_ENV_A', '')!r}, B: {os.environ.get('BENCH_ENV_B', '')!r}, "
          f"load {open('/proc/loadavg').read().split()[:3]}")
    print(paired.HEADER)
    for key, name, unit in (("first", "first frame", "ms"), ("home", "home", "ms"), ("rss", "RSS", "MB"),
                            ("pss", "PSS", "MB"), ("anon", "anonymous + heap", "MB"), ("cpu", "CPU to settle", "s")):
        print(paired.table_row(name, [r[key] for r in results["A"]], [r[key] for r in results["B"]], unit))


if __name__ == "__main__":
    main()
