#!/usr/bin/env bash
# Whole runs of the example groups through the runner, with the wall time,
# the processor time (user and system, every thread) and the peak resident
# memory of each:
#   bench/run_timing.sh [RUNNER]
# RUNNER defaults to build/release/korva (built by scripts/korva when missing).
# The 2 x 2 and 400-pile examples are copied into a temporary directory, and a
# 2500-pile group is written there by examples/make_large_group.py, so the
# tree's examples stay untouched.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
runner="${1:-$top/build/release/korva}"
if [ ! -x "$runner" ]; then
  cmake -S "$top" -B "$top/build/release" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$top/build/release" --target korva -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
  runner="$top/build/release/korva"
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/korva-timing-XXXXXX")"
trap 'rm -rf "$work"' EXIT
cp "$top/examples/group-2x2-clay-over-sand.inp" "$top/examples/group-400.inp" "$work/"
python3 "$top/examples/make_large_group.py" --piles 2500 -o "$work/group-2500.inp" >/dev/null

echo "machine: $(nproc) processors; load average: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-34s %8s %10s %10s %14s   %s\n' "input" "status" "wall (s)" "cpu (s)" "peak RSS (MB)" "threads/processors"

# Runs one input and prints its line; the peak resident set size comes from
# /usr/bin/time -v when present, else from python's resource module (the
# children's maximum RSS of a python parent that runs only this one child).
run_one() {
  local inp="$1" name status wall cpu rss
  name="$(basename "$inp")"
  if [ -x /usr/bin/time ]; then
    set +e
    /usr/bin/time -v -o "$work/time.txt" "$runner" "$inp" >"$work/out.txt" 2>&1
    status=$?
    set -e
    wall="$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/time.txt" |
            awk -F: '{ s = 0; for (i = 1; i <= NF; ++i) s = s * 60 + $i; printf "%.2f", s }')"
    cpu="$(awk -F': ' '/User time|System time/ { s += $2 } END { printf "%.2f", s }' "$work/time.txt")"
    rss="$(awk -F': ' '/Maximum resident set size/ {printf "%.1f", $2 / 1024}' "$work/time.txt")"
  else
    read -r status wall cpu rss < <(python3 - "$runner" "$inp" "$work/out.txt" <<'PY'
import resource, subprocess, sys, time
t0 = time.monotonic()
with open(sys.argv[3], "w") as out:
    rc = subprocess.call([sys.argv[1], sys.argv[2]], stdout=out, stderr=subprocess.STDOUT)
wall = time.monotonic() - t0
use = resource.getrusage(resource.RUSAGE_CHILDREN)
print(rc, "%.2f" % wall, "%.2f" % (use.ru_utime + use.ru_stime), "%.1f" % (use.ru_maxrss / 1024.0))
PY
)
  fi
  # The thread use the runtime log reports at its end (threads used / processors).
  local threads
  threads="$(grep -h 'Number Processors' "${inp%.inp}.run" 2>/dev/null | tail -1 | sed 's/.*: *//' || true)"
  printf '%-34s %8s %10s %10s %14s   %s\n' "$name" "$status" "$wall" "$cpu" "$rss" "${threads:--}"
}

for inp in "$work/group-2x2-clay-over-sand.inp" "$work/group-400.inp" "$work/group-2500.inp"; do
  run_one "$inp"
done
