#!/usr/bin/env python3
"""The connected, idle client under heaptrack for a while (the connected set-up of the client_idle row),
sampling its memory from /proc every 10 s: resident anonymous and file-backed memory, and the open file
descriptors (a socket kept per request would show there). Not a row: a tool to find what grows.

    BENCH_HEAP_S=600 BENCH_HEAP_OUT=/tmp/heap scripts/bench --no-build --run bench/lib/connected_heap.py

Writes BENCH_HEAP_OUT.zst (heaptrack's data: the client is killed at the end, so what it calls leaked is
what was alive then; compare two runs of different lengths with heaptrack_print --diff) and BENCH_HEAP_OUT.samples.tsv. BENCH_HEAP_WRAP=0 runs without
heaptrack (the samples alone)."""
import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clientbench as cb  # noqa: E402

SPAN_S = int(os.environ.get("BENCH_HEAP_S", "600"))
OUT = os.environ.get("BENCH_HEAP_OUT", os.path.join(cb.WORK, "connected-heap"))
WRAP = os.environ.get("BENCH_HEAP_WRAP", "1") != "0"


def client_pid(root):
    """The client's own process under the heaptrack launcher (a shell script that starts it as a child)."""
    for _ in range(100):
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as f:
                    stat = f.read()
                exe = os.readlink(f"/proc/{entry}/exe")
            except OSError:
                continue
            fields = stat.rsplit(")", 1)[1].split()
            # Same session as the launcher (it was started in a session of its own).
            if int(fields[3]) == root and os.path.basename(exe) == "brevaneVPN":
                return int(entry)
        time.sleep(0.1)
    return root


def sample(pid):
    out = cb.smaps_rollup(pid, ("Rss", "Anonymous"))
    out["File"] = out["Rss"] - out["Anonymous"]
    out["Fds"] = len(os.listdir(f"/proc/{pid}/fd"))
    return out


def main():
    engine, port = cb.bench_engine()
    env = cb.profile_env("client", {"BREVANE_BENCH_PROBE": "connect", "BREVANE_BENCH_ENGINE": engine,
                                    "BREVANE_BENCH_CONTROL_PORT": str(port)})
    with cb.Service():
        cb.sign_in()
        argv = ["heaptrack", "-o", OUT, cb.CLIENT] if WRAP else [cb.CLIENT]
        client = cb.Program(argv, env)
        try:
            if client.wait_mark("connected", 180) is None:
                cb.log("the client did not connect")
                return 1
            pid = client_pid(client.proc.pid)
            time.sleep(10)
            start = time.monotonic()
            with open(OUT + ".samples.tsv", "w") as f:
                f.write("s\trss_kib\tanon_kib\tfile_kib\tfds\n")
                while True:
                    now = time.monotonic() - start
                    s = sample(pid)
                    f.write(f"{now:.0f}\t{s['Rss']}\t{s['Anonymous']}\t{s['File']}\t{s['Fds']}\n")
                    f.flush()
                    if now >= SPAN_S:
                        break
                    time.sleep(min(10, SPAN_S - now))
            cb.log(f"engine answered at the end: {cb.answers(port)}")
            # Only the client itself, and without its clean-up: what heaptrack then reports as leaked is what
            # was alive at this point. Its launcher finishes writing the data.
            os.kill(pid, signal.SIGKILL if WRAP else signal.SIGTERM)
            try:
                client.proc.wait(120)
            except Exception:  # noqa: BLE001
                pass
        finally:
            client.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
