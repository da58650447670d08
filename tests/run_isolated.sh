#!/usr/bin/env bash
# Runs one test with its own configuration, cache, data and temporary folders, removed afterwards.
set -u
root=$(mktemp -d "${TMPDIR:-/tmp}/brevane-test.XXXXXX")
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/config" "$root/cache" "$root/data" "$root/tmp" "$root/runtime"
chmod 700 "$root/runtime"
export XDG_CONFIG_HOME="$root/config" XDG_CACHE_HOME="$root/cache" XDG_DATA_HOME="$root/data"
export XDG_RUNTIME_DIR="$root/runtime" TMPDIR="$root/tmp" BREVANE_TEST_ROOT="$root"
# Services a test starts end with it, even when the test crashes or times out.
export BREVANE_EXIT_WITH_PARENT=1
"$@"
