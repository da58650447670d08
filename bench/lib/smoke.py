#!/usr/bin/env python3
"""A few seconds' check that the client rows' pieces work (CTest label "bench"; no figure is judged): the
pairing helper alternates and summarises, the bare window and the client print their first-frame mark, and
/proc answers for them."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
os.environ.setdefault("BENCH_WORK", tempfile.mkdtemp(prefix="brevane-bench-smoke-"))
import clientbench as cb  # noqa: E402
import paired  # noqa: E402


def check(condition, message):
    if not condition:
        print("FAIL:", message)
        sys.exit(1)
    print("ok:", message)


def pairing():
    calls = []
    a, b = paired.alternate(lambda: calls.append("A") or 3.0, lambda: calls.append("B") or None, rounds=3,
                            warmup=1)
    check(calls == ["A", "B"] * 4, "runs alternate A, B, A, B after the warm-up pair")
    check(a == [3.0] * 3 and b == [], "failed runs are left out")
    s = paired.summary([5, 1, 4, 2, 3])
    check((s["median"], s["min"], s["max"], s["n"]) == (3, 1, 5, 5), "median and spread")
    row = paired.table_row("x", [2, 4, 6], [1, 2, 3], "ms", "≤ 2×")
    check(row == "| x | 4.00 ms (2.00–6.00, n=3) | 2.00 ms (1.00–3.00, n=3) | 2.00× | ≤ 2× |", "row: " + row)


def marks(program, name):
    try:
        frame = program.wait_mark("first-frame", 60)
        check(frame is not None and frame > 0, f"{name}: first frame after {frame} ms")
        memory = program.memory_kib()
        check(memory.get("Rss", 0) > 0 and program.cpu_seconds() >= 0, f"{name}: /proc answers ({memory})")
    finally:
        program.stop()


def main():
    pairing()
    marks(cb.bare(), "bare window")
    marks(cb.client(), "client")
    return 0


if __name__ == "__main__":
    sys.exit(main())
