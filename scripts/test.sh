#!/usr/bin/env bash
# Installs what is missing, builds all three trees and runs every test: natively with sanitizers, then the
# Windows tests under wine64. The 32-bit tree is built and linked, and runs only its import check: this
# kernel cannot run 32-bit code.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" || exit 1
"$root/scripts/build.sh" native win64 win32 || exit 1
mkdir -p "$root/build/screenshots"
passed=0 failed=0 rc=0
for t in native win64 win32; do
  echo "== testing $t"
  log="$root/build/$t/ctest.log"
  (cd "$root/build/$t" && ctest --output-on-failure -j "${VANTORA_JOBS:-2}" --timeout 600) 2>&1 | tee "$log"
  r=${PIPESTATUS[0]}
  ((r == 0)) || rc=1
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
  bad=$(sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/' <<<"$line")
  if [[ "$total" =~ ^[0-9]+$ && "$bad" =~ ^[0-9]+$ ]]; then
    passed=$((passed + total - bad)); failed=$((failed + bad))
  else
    rc=1
  fi
done
echo "tests: $passed passed, $failed failed"
exit $rc
