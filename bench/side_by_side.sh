#!/usr/bin/env bash
# Many runs on one machine: RUNS runs of the 2 x 2 example, each in a folder
# of its own, first one after the other, then AT_ONCE at a time; prints the
# wall time of each way and their ratio (side by side over one after the
# other), with the load average before each:
#   bench/side_by_side.sh [RUNNER] [RUNS] [AT_ONCE]
# RUNNER defaults to build/release/korva, RUNS to 32 and AT_ONCE to 8. Every
# run must end with status 0.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
runner="${1:-$top/build/release/korva}"
runs="${2:-32}"
at_once="${3:-8}"
[ -x "$runner" ] || { echo "side_by_side: $runner is not built (scripts/test release)" >&2; exit 2; }
case "$runner" in /*) ;; *) runner="$PWD/$runner" ;; esac

work="$(mktemp -d "${TMPDIR:-/tmp}/korva-side-XXXXXX")"
trap 'rm -rf "$work"' EXIT
for i in $(seq 1 "$runs"); do
  mkdir -p "$work/run$i"
  cp "$top/examples/group-2x2-clay-over-sand.inp" "$work/run$i/"
done

# One run in its folder; a status other than 0 is noted.
run_in() {
  (cd "$work/run$1" && "$runner" group-2x2-clay-over-sand.inp >console.txt 2>&1) ||
    echo "run$1: status $?" >>"$work/failed"
}

now() { python3 -c 'import time; print(time.monotonic())'; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

echo "machine: $(nproc) processors; $runs runs of the 2 x 2 example, $at_once at a time"
echo "load average before the runs one after the other: $(load)"
t0="$(now)"
for i in $(seq 1 "$runs"); do run_in "$i"; done
t1="$(now)"
echo "load average before the runs side by side: $(load)"
# A new run starts as soon as one of the AT_ONCE running ends.
seq 1 "$runs" | xargs -P "$at_once" -I{} bash -c \
  'cd "$1/run$2" && "$3" group-2x2-clay-over-sand.inp >console.txt 2>&1 || echo "run$2: status $?" >>"$1/failed"' \
  _ "$work" {} "$runner"
t2="$(now)"
[ ! -s "$work/failed" ] || { cat "$work/failed" >&2; exit 1; }
python3 - "$t0" "$t1" "$t2" <<'PY'
import sys
t0, t1, t2 = map(float, sys.argv[1:])
one, side = t1 - t0, t2 - t1
print("one after the other: %.2f s" % one)
print("side by side:        %.2f s (%.2f of one after the other)" % (side, side / one))
PY
