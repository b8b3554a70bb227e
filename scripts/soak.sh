#!/usr/bin/env bash
# Runs the Windows tests on a loaded machine, to catch tests that pass only while the machine is quiet.
# Builds the 64-bit tree, then runs its whole ctest suite (wine fixture included) N times in a row while two
# busy loops keep both processors occupied. The last line is "soak: P passed, F failed", counting runs; the
# log of every failed run stays in build/soak/ (the logs of passed runs are removed).
# Usage: scripts/soak.sh [N]   (N runs, default 3; VANTORA_JOBS sets ctest's parallelism, default 2)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "usage: soak.sh [N]   (N runs, default 3)" >&2; exit 2; }
build="$root/build/win64"
logs="$root/build/soak"

"$root/scripts/build.sh" win64 || exit 1
mkdir -p "$logs"
rm -f "$logs"/run-*.log

passed=0 failed=0
busy=()
stop_busy() {
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${busy[@]}"; do wait "$pid" 2>/dev/null; done
  busy=()
}
summary() { echo "soak: $passed passed, $failed failed"; }
# Ctrl+C reaches ctest and its Wine programs too; the prefix's server and display, which run in sessions of
# their own, are taken down as the run's own teardown would have done.
interrupted() {
  stop_busy
  "$root/scripts/wine-env.sh" down "$build" >/dev/null 2>&1
  echo "soak: interrupted during run $((passed + failed + 1)) of $runs"
  summary
  exit 130
}
trap stop_busy EXIT
trap interrupted INT TERM

# Started from a script, the loops ignore Ctrl+C: they end only by their process ids, above.
for _ in 1 2; do
  yes >/dev/null &
  busy+=($!)
done
echo "== busy loops: ${busy[*]}"

for ((i = 1; i <= runs; i++)); do
  log="$logs/run-$i.log"
  echo "== soak run $i of $runs"
  (cd "$build" && ctest --output-on-failure -j "${VANTORA_JOBS:-2}" --timeout 600) >"$log" 2>&1
  if [ $? -eq 0 ]; then
    passed=$((passed + 1))
    grep -E 'tests passed' "$log" | tail -n 1
    rm -f "$log"
  else
    failed=$((failed + 1))
    grep -E 'tests passed' "$log" | tail -n 1
    sed -n '/The following tests FAILED/,$p' "$log"
    echo "   log kept: $log"
  fi
done

stop_busy
((failed == 0)) || echo "logs of the failed runs: $logs"
summary
((failed == 0))
