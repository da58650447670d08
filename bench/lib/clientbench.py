"""Running the client (brevaneVPN) and the bare window for the client rows: the local service, one profile,
the marks the programs print under BREVANE_BENCH_PROBE, and what /proc says about a running program.

Environment (set by scripts/bench): BREVANE_BUILD_DIR (the Release build), BREVANE_SOURCE_DIR, BENCH_MODE
(smoke | default | full), BENCH_WORK (a scratch folder kept for the whole run).
"""

import os
import re
import selectors
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

BUILD = os.path.abspath(os.environ.get("BREVANE_BUILD_DIR", "build-release"))
SOURCE = os.path.abspath(os.environ.get("BREVANE_SOURCE_DIR", "."))
MODE = os.environ.get("BENCH_MODE", "default")
WORK = os.environ.get("BENCH_WORK") or tempfile.mkdtemp(prefix="brevane-bench-")
CLIENT = os.path.join(BUILD, "brevaneVPN")
BARE = os.path.join(BUILD, "bench", "bare_window")
SERVICE = os.path.join(BUILD, "brevane-service")
SIGNIN = os.path.join(BUILD, "bench", "bench_signin")
CLK_TCK = os.sysconf("SC_CLK_TCK")


def log(text):
    sys.stderr.write(f"[{os.path.basename(sys.argv[0])}] {text}\n")
    sys.stderr.flush()


def answers(port):
    with socket.socket() as s:
        s.settimeout(0.5)
        try:
            s.connect(("127.0.0.1", port))
            return True
        except OSError:
            return False


class Service:
    """The local service on a free loopback port with a data folder of its own, for the whole row program;
    the client is pointed at it through its saved address list (profile_env)."""

    url = None
    data = None

    def __init__(self):
        self.proc = None

    def __enter__(self):
        data = os.path.join(WORK, "service-" + str(os.getpid()))
        os.makedirs(data, exist_ok=True)
        Service.data = data
        self.proc = subprocess.Popen([SERVICE, "--listen", "127.0.0.1:0", "--node-port-base", "0", "--data", data],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, start_new_session=True,
                                     text=True)
        line = self.proc.stdout.readline()
        match = re.search(r"listening on (http://127\.0\.0\.1:\d+)", line)
        if not match:
            raise RuntimeError(f"the local service did not start: {line!r}")
        Service.url = match.group(1)
        # Its console is not read any further: drain it so that it never blocks.
        threading.Thread(target=self.proc.stdout.read, daemon=True).start()
        return self

    def __exit__(self, *exc):
        stop(self.proc)
        Service.url = None


def sign_in(profile="client"):
    """Registers a fresh account on the running service and files its token in the session's keyring under
    the client's name (bench/bench_signin.cpp): every client started afterwards starts signed in."""
    out = subprocess.run([SIGNIN, Service.url, Service.data, SERVICE], env=profile_env(profile),
                         stdout=subprocess.PIPE, text=True, timeout=60, check=True)
    log(f"signed in as {out.stdout.strip()}")


def profile_env(name, extra=None):
    """The environment of one program: its own configuration and cache folders (kept between runs, so the
    client starts signed in after the first), the session's keyring, the platform scripts/bench chose. The
    client's saved address list names the running service first."""
    env = dict(os.environ)
    base = os.path.join(WORK, "profile-" + name)
    # Folders of its own, TMPDIR and the runtime folder included: the client's single-instance lock lies under
    # one of them, and another client running on the machine (someone else's checkout) would otherwise take
    # the start over, and the measured one would only ask it to show itself and exit.
    for var, sub in (("XDG_CONFIG_HOME", "config"), ("XDG_CACHE_HOME", "cache"), ("TMPDIR", "tmp"),
                     ("XDG_RUNTIME_DIR", "runtime")):
        path = os.path.join(base, sub)
        os.makedirs(path, mode=0o700, exist_ok=True)
        env[var] = path
    if Service.url:
        settings = os.path.join(env["XDG_CONFIG_HOME"], "Brevane")
        os.makedirs(settings, exist_ok=True)
        with open(os.path.join(settings, "brevaneVPN.ini"), "w") as f:
            f.write(f"[General]\napi_list={Service.url}\n")
    env.pop("BREVANE_E2E_SCRIPT", None)
    if extra:
        env.update(extra)
    return env


def smaps_rollup(pid, keys):
    """The named fields of /proc/<pid>/smaps_rollup, in KiB."""
    out = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in keys:
                out[key] = int(rest.split()[0])
    return out


class Program:
    """A program started for one measurement; its "BENCH <mark> <ms>" lines, relative to the start."""

    def __init__(self, argv, env):
        self.marks = {}
        self.events = []
        self.t0 = time.monotonic() * 1000.0
        self.proc = subprocess.Popen(argv, env=env, stdout=subprocess.PIPE,
                                     stderr=None if os.environ.get("BENCH_VERBOSE") else subprocess.DEVNULL,
                                     start_new_session=True)
        self._sel = selectors.DefaultSelector()
        self._sel.register(self.proc.stdout, selectors.EVENT_READ)
        self._buffer = b""

    def wait_mark(self, name, timeout):
        """Milliseconds from start to the mark (the first of several names, "a|b"); None when it did not
        come within `timeout` seconds."""
        names = name.split("|")
        deadline = time.monotonic() + timeout
        while not any(n in self.marks for n in names):
            left = deadline - time.monotonic()
            if left <= 0 or self.proc.poll() is not None and not self._sel.select(0):
                return None
            for _key, _ in self._sel.select(min(left, 0.5)):
                chunk = os.read(self.proc.stdout.fileno(), 65536)
                if not chunk:
                    self._sel.unregister(self.proc.stdout)
                    return next((self.marks[n] for n in names if n in self.marks), None)
                self._buffer += chunk
                *lines, self._buffer = self._buffer.split(b"\n")
                for line in lines:
                    parts = line.decode(errors="replace").split()
                    if len(parts) == 3 and parts[0] == "BENCH":
                        # A mark seen again (a request repeated) keeps its first time; every one is in events.
                        self.marks.setdefault(parts[1], float(parts[2]) - self.t0)
                        self.events.append((parts[1], float(parts[2]) - self.t0))
        return next(self.marks[n] for n in names if n in self.marks)

    def memory_kib(self):
        """Resident set and proportional set size in KiB, from /proc/<pid>/smaps_rollup."""
        return smaps_rollup(self.proc.pid, ("Rss", "Pss"))

    def cpu_seconds(self):
        with open(f"/proc/{self.proc.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / CLK_TCK  # utime, stime

    def libraries(self):
        seen = set()
        with open(f"/proc/{self.proc.pid}/maps") as f:
            for line in f:
                path = line.split()[-1] if len(line.split()) >= 6 else ""
                if ".so" in path:
                    seen.add(path)
        return seen

    def stop(self):
        stop(self.proc)


def stop(proc):
    if proc is None or proc.poll() is not None:
        return
    try:
        os.killpg(proc.pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait(5)


def client(env_extra=None, program=CLIENT, profile="client"):
    return Program([program], profile_env(profile, dict({"BREVANE_BENCH_PROBE": "1"}, **(env_extra or {}))))


def bare():
    """The baseline window. BENCH_BARE_ENV ("NAME=value ...") adds to its environment: e.g.
    "QT_QUICK_BACKEND=software" draws it with the renderer the client picks on a machine without a GPU."""
    extra = dict(kv.split("=", 1) for kv in os.environ.get("BENCH_BARE_ENV", "").split())
    return Program([BARE], profile_env("bare", extra))


def copy_client_without_engine(folder, hang):
    """The client program alone in `folder` (the engine locator looks next to the program): no engine at all,
    or one that hangs and ignores SIGTERM."""
    os.makedirs(folder, exist_ok=True)
    target = os.path.join(folder, "brevaneVPN")
    shutil.copy2(CLIENT, target)
    engine = os.path.join(folder, "embedded_service")
    if os.path.exists(engine):
        os.remove(engine)
    if hang:
        with open(engine, "w") as f:
            f.write("#!/bin/sh\ntrap '' TERM\nexec sleep 600\n")
        os.chmod(engine, 0o755)
    return target


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def bench_engine():
    """A copy of the engine under another file name, and a free loopback port for its control API, for a
    client started with BREVANE_BENCH_ENGINE and BREVANE_BENCH_CONTROL_PORT (host/bench_probe.h)."""
    folder = os.path.join(WORK, "engine")
    os.makedirs(folder, exist_ok=True)
    target = os.path.join(folder, "bench-engine")
    if not os.path.exists(target):
        shutil.copy2(os.path.join(BUILD, "embedded_service"), target)
    return target, free_port()


def rounds(default, smoke=1, full=None):
    return {"smoke": smoke, "full": full or default}.get(MODE, default)
