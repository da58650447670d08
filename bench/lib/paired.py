#!/usr/bin/env python3
"""Paired measurements for the benchmark rows.

A row compares a program (A) against its baseline (B). Runs alternate A, B, A, B ... so that a change in the
machine's load during the run touches both sides alike; each side is then summarised by its median and its
spread, and the row states the ratio of the medians.

As a library:

    from paired import alternate, summary, table_row
    a, b = alternate(measure_client, measure_bare, rounds=7)
    print(table_row("window shown", a, b, unit="ms", budget="<= 1.2x"))

`measure_*` are callables returning one number (or None for a run that failed; failed runs are counted and
left out). As a program, for rows written in another language:

    paired.py --name "what" --unit ms --rounds 7 --budget "<= 1.2x" -- 'command A' 'command B'

runs each command through the shell in turn; each prints one number on its last line of output.
"""

import argparse
import statistics
import subprocess
import sys

HEADER = ("| row | measured: median (min–max) | baseline: median (min–max) | ratio of medians | budget |\n"
          "|---|---|---|---|---|")


def alternate(run_a, run_b, rounds, warmup=1):
    """Calls run_a and run_b in turn, `rounds` times each, after `warmup` unrecorded pairs (disk cache,
    font cache). Returns the two lists of results, failed runs (None) left out."""
    for _ in range(warmup):
        run_a()
        run_b()
    a, b = [], []
    for _ in range(rounds):
        for run, out in ((run_a, a), (run_b, b)):
            value = run()
            if value is not None:
                out.append(value)
    return a, b


def summary(values):
    """median, min, max, first and third quartile, count; None when there is no value."""
    if not values:
        return None
    ordered = sorted(values)
    if len(ordered) >= 4:
        q1, _, q3 = statistics.quantiles(ordered, n=4)
    else:
        q1, q3 = ordered[0], ordered[-1]
    return {"median": statistics.median(ordered), "min": ordered[0], "max": ordered[-1], "q1": q1, "q3": q3,
            "n": len(ordered)}


def fmt(value, unit):
    if value is None:
        return "–"
    if abs(value) >= 100:
        text = f"{value:.0f}"
    elif abs(value) >= 10:
        text = f"{value:.1f}"
    else:
        text = f"{value:.2f}"
    return f"{text} {unit}".strip()


def describe(values, unit):
    s = summary(values)
    if s is None:
        return "no run succeeded"
    return f"{fmt(s['median'], unit)} ({fmt(s['min'], '')}–{fmt(s['max'], '')}, n={s['n']})"


def ratio(a, b):
    sa, sb = summary(a), summary(b)
    if sa is None or sb is None or sb["median"] == 0:
        return None
    return sa["median"] / sb["median"]


def table_row(name, a, b, unit="", budget="", note=""):
    """One markdown row: the measured side, the baseline (None or [] for a row with a fixed bound only), the
    ratio of the medians and the budget."""
    r = ratio(a, b) if b else None
    baseline = describe(b, unit) if b else "–"
    ratio_text = f"{r:.2f}×" if r is not None else "–"
    measured = describe(a, unit)
    if note:
        measured += f"; {note}"
    return f"| {name} | {measured} | {baseline} | {ratio_text} | {budget} |"


def _shell_number(command):
    done = subprocess.run(command, shell=True, capture_output=True, text=True)
    lines = done.stdout.strip().splitlines()
    if done.returncode != 0 or not lines:
        sys.stderr.write(f"paired: {command!r} failed ({done.returncode}): {done.stderr.strip()[-500:]}\n")
        return None
    try:
        return float(lines[-1].split()[0])
    except ValueError:
        sys.stderr.write(f"paired: {command!r} printed no number: {lines[-1]!r}\n")
        return None


def main():
    parser = argparse.ArgumentParser(description="Alternate two commands and print one markdown row.")
    parser.add_argument("--name", required=True)
    parser.add_argument("--unit", default="")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--warmup", type=int, default=1)
    parser.add_argument("--budget", default="")
    parser.add_argument("--header", action="store_true", help="print the table header first")
    parser.add_argument("a")
    parser.add_argument("b")
    args = parser.parse_args()
    a, b = alternate(lambda: _shell_number(args.a), lambda: _shell_number(args.b), args.rounds, args.warmup)
    if args.header:
        print(HEADER)
    print(table_row(args.name, a, b, args.unit, args.budget))
    return 0 if a and b else 1


if __name__ == "__main__":
    sys.exit(main())
