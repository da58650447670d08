#!/usr/bin/env bash
# The inner part of scripts/bench: the header, the machine, then every row program's rows.
set -uo pipefail
# scripts/bench --run PROGRAM: that program alone, in this environment.
if [ -n "${BENCH_RUN:-}" ]; then
  exec $BENCH_RUN
fi
report="$BREVANE_BUILD_DIR/bench-report.md"
cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')
{
  echo "$(date -u '+%Y-%m-%d %H:%M UTC'), mode $BENCH_MODE, $(nproc) × $cpu, $(. /etc/os-release; echo "$PRETTY_NAME"),"
  echo "Qt $(qtpaths6 --qt-version 2>/dev/null || echo '?'), platform xcb on Xvfb, isolation: $BENCH_ISOLATION;"
  echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo
  python3 -c 'import sys; sys.path.insert(0, "bench/lib"); import paired; print(paired.HEADER)'
} | tee "$report"
status=0
for row in bench/rows/*; do
  [ -f "$row" ] && [ -x "$row" ] || continue
  case "$(basename "$row")" in *"$BENCH_PATTERN"*) ;; *) continue ;; esac
  echo "bench: $(basename "$row") (load $(cut -d' ' -f1-3 /proc/loadavg))" >&2
  if ! "$row" | tee -a "$report"; then
    echo "| $(basename "$row") | failed (see its messages above) | | | |" | tee -a "$report"
    status=1
  fi
done
{
  echo
  echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
} | tee -a "$report"
exit $status
