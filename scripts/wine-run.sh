#!/usr/bin/env bash
# Runs one Windows program of a build tree under wine64: wine-run.sh BUILD_DIR PROGRAM [ARGS...]
# Output goes through a file, so that a wine process left behind (the server, the desktop) never holds the
# caller's pipe open.
set -uo pipefail
build=$(cd "${1:?build dir}" && pwd); shift
export WINEPREFIX="$build/wineprefix" WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
[ -f "$build/xvfb.display" ] && export DISPLAY=":$(cat "$build/xvfb.display")"
ws=/usr/lib/wine/wineserver64
[ -x "$ws" ] || ws=$(command -v wineserver)
setsid "$ws" -p30 </dev/null >/dev/null 2>&1 || true
out=$(mktemp "$build/wine-run.XXXXXX")
# A program that ran writes something (every test prints its summary); a failure with no output at all is
# wine failing to start it while a server of the prefix comes or goes, so it is started once more.
for attempt in 1 2; do
    /usr/lib/wine/wine64 "$@" </dev/null >"$out" 2>&1
    rc=$?
    [ $rc -ne 0 ] && [ ! -s "$out" ] && [ $attempt -eq 1 ] || break
    echo "wine-run: $1 ended with $rc and no output; starting it again" >&2
    sleep 1
done
cat "$out"
rm -f "$out"
exit $rc
