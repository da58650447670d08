#!/usr/bin/env python3
"""Where the client's settled memory lies: one signed-in start of the client (and of the bare window), its
/proc/<pid>/smaps grouped by kind of mapping (heap and anonymous memory, the client's own libraries, Qt, other
libraries, GPU/llvmpipe buffers, fonts and other mapped files), plus the libraries only the client maps.

Run it in the rows' environment, under the benchmarks' lock:
    flock /tmp/brevane-bench.lock scripts/bench --no-build --run bench/lib/breakdown.py
BENCH_SETTLE (seconds after the marks, default 5) and BENCH_CLIENT_ENV ("NAME=value ...", added to the
client's environment) try other settings. Figures from one run: for the budgets use the paired rows."""
import collections
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clientbench as cb  # noqa: E402


def kind(path):
    name = os.path.basename(path)
    if not path:
        return "anonymous (heap arenas, thread stacks, JS heap, GPU buffers)"
    if path in ("[heap]",):
        return "[heap] (brk)"
    if path.startswith("["):
        return "other " + path
    if "/dri/" in path or "llvmpipe" in path or "swrast" in path or name.startswith("libgallium") \
            or name.startswith("libLLVM"):
        return "Mesa / llvmpipe"
    if path.startswith(cb.BUILD):
        return "own: " + name
    if "/fonts/" in path or name.endswith((".ttf", ".otf", ".ttc")):
        return "fonts"
    if "/plugins/imageformats/" in path:
        return "image-format plug-ins"
    if name.startswith("libQt6"):
        return "Qt libraries"
    if "/qt6/" in path:
        return "Qt plug-ins and QML modules"
    if ".so" in name:
        return "other libraries"
    if path.startswith("/memfd:") or path.startswith("/dev/"):
        return "shared buffers " + path.split()[0]
    return "other mapped files"


def smaps(pid):
    totals = collections.Counter()
    per_file = collections.Counter()
    path = ""
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            fields = line.split()
            if fields and "-" in fields[0] and len(fields) >= 5 and not fields[0].endswith(":"):
                path = " ".join(fields[5:]) if len(fields) > 5 else ""
            elif fields and fields[0] == "Rss:":
                kb = int(fields[1])
                totals[kind(path)] += kb
                per_file[path or "(anonymous)"] += kb
    return totals, per_file


def libs(pid):
    out = set()
    with open(f"/proc/{pid}/maps") as f:
        for line in f:
            p = line.split()
            if len(p) >= 6 and ".so" in p[-1]:
                out.add(p[-1])
    return out


def main():
    settle = float(os.environ.get("BENCH_SETTLE", "5"))
    # BENCH_CLIENT_ENV="NAME=value ..." adds to the client's environment (to try a setting).
    extra = dict(kv.split("=", 1) for kv in os.environ.get("BENCH_CLIENT_ENV", "").split())
    with cb.Service():
        cb.sign_in()
        results = {}
        for name, start, marks in (("client", lambda: cb.client(extra), ("first-frame", "home")),
                                   ("bare", cb.bare, ("first-frame",))):
            program = start()
            try:
                got = {m: program.wait_mark(m, 60) for m in marks}
                time.sleep(settle)
                totals, per_file = smaps(program.proc.pid)
                results[name] = (got, totals, per_file, libs(program.proc.pid), program.cpu_seconds())
            finally:
                program.stop()
    kinds = sorted(set(results["client"][1]) | set(results["bare"][1]),
                   key=lambda k: -results["client"][1].get(k, 0))
    print("| mapping kind | client RSS MB | bare RSS MB |\n|---|---|---|")
    for k in kinds:
        print(f"| {k} | {results['client'][1].get(k, 0) / 1024:.1f} | {results['bare'][1].get(k, 0) / 1024:.1f} |")
    print(f"| total | {sum(results['client'][1].values()) / 1024:.1f} | {sum(results['bare'][1].values()) / 1024:.1f} |")
    for name in ("client", "bare"):
        got, _, _, _, cpu = results[name]
        print(f"{name}: marks {got}, cpu {cpu:.2f} s")
    print("\nlargest mappings of the client (KiB):")
    for path, kb in results["client"][2].most_common(25):
        print(f"  {kb:8d}  {path}")
    extra = sorted(results["client"][3] - results["bare"][3])
    print(f"\nlibraries only the client maps ({len(extra)}):")
    for p in extra:
        print("  " + p)


if __name__ == "__main__":
    main()
