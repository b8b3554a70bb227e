#!/usr/bin/env bash
# Brings up (or down) the Wine prefix and the Xvfb display of one build tree.
#   wine-env.sh up BUILD_DIR     create the prefix once (Windows 10, virtual desktop), start Xvfb, warm wineserver
#   wine-env.sh prefix BUILD_DIR create the prefix only
#   wine-env.sh down BUILD_DIR   stop Xvfb by its PID and end the prefix's wine server
#   wine-env.sh shell BUILD_DIR  print the environment lines (for eval) that wine-run.sh uses
set -uo pipefail
cmd=${1:?usage: wine-env.sh up|down|shell BUILD_DIR}
build=$(cd "${2:?build dir}" && pwd)
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
[ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver)
pidfile="$build/xvfb.pid" dispfile="$build/xvfb.display"

xvfb_alive() { [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; }

# Bump when the prefix set-up changes, so existing build trees make theirs anew.
prefix_version=3

make_prefix() {
  if [ "$(cat "$WINEPREFIX/.vantora-ready" 2>/dev/null)" != "$prefix_version" ]; then
    "$WINESERVER" -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    "$WINE" wineboot -i </dev/null >"$build/wineboot.log" 2>&1 || { cat "$build/wineboot.log"; exit 1; }
    "$WINE" winecfg -v win10 </dev/null >>"$build/wineboot.log" 2>&1
    "$WINE" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f </dev/null >>"$build/wineboot.log" 2>&1
    "$WINE" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f </dev/null >>"$build/wineboot.log" 2>&1
    # This Wine does not look in its own font folder: give the prefix Wine's fonts (Marlett draws the
    # caption buttons, Tahoma is the dialog font).
    cp -n /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    "$WINESERVER" -w
    echo "$prefix_version" >"$WINEPREFIX/.vantora-ready"
  fi
}

case "$cmd" in
prefix) make_prefix ;;
up)
  make_prefix
  if ! xvfb_alive; then
    rm -f "$dispfile"
    exec 9>"$dispfile.tmp"
    setsid Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp </dev/null >"$build/xvfb.log" 2>&1 &
    echo $! >"$pidfile"
    exec 9>&-
    for _ in $(seq 100); do [ -s "$dispfile.tmp" ] && break; sleep 0.1; done
    [ -s "$dispfile.tmp" ] || { echo "Xvfb did not start"; cat "$build/xvfb.log"; exit 1; }
    tr -d '\n' <"$dispfile.tmp" >"$dispfile" && rm -f "$dispfile.tmp"
  fi
  # Keep the wine server warm between tests; it ends by itself 30 s after its last client.
  setsid "$WINESERVER" -p30 </dev/null >/dev/null 2>&1 || true
  echo "prefix $WINEPREFIX, display :$(cat "$dispfile")"
  ;;
down)
  xvfb_alive && kill "$(cat "$pidfile")"
  rm -f "$pidfile" "$dispfile"
  "$WINESERVER" -k 2>/dev/null || true
  ;;
shell)
  echo "export WINEPREFIX='$WINEPREFIX' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='"
  [ -f "$dispfile" ] && echo "export DISPLAY=:$(cat "$dispfile")"
  ;;
*) echo "unknown command $cmd" >&2; exit 2 ;;
esac
