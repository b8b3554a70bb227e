#!/usr/bin/env bash
# Idle cost of the program next to the peer task manager every Wine prefix has, measured from Linux: each
# runs alone in the prefix (first with the prefix's own processes, about 10 in all, then with 200 idle
# children more) and is left 12 s to start; then its own CPU time, the wine server's CPU time over the same
# 30 s and its private memory (Private_Clean + Private_Dirty) are read from /proc. The figures are the means
# of VANTORA_IDLE_RUNS turns (2 by default); the ratio of each turn is printed too.
# Usage: idle_vs_peer.sh BUILD_DIR   (the prefix and display must be up: scripts/wine-env.sh up BUILD_DIR)
set -uo pipefail
build=$(cd "${1:?build dir}" && pwd)
eval "$("$(dirname "$0")/../scripts/wine-env.sh" shell "$build")"
wine=/usr/lib/wine/wine64
helper="$build/bench/idle_peer_helper.exe"
ours="$build/app/QRN64.exe"
peer="$WINEPREFIX/drive_c/windows/system32/taskmgr.exe"
startup_s=${VANTORA_IDLE_STARTUP_S:-12} window_s=${VANTORA_IDLE_WINDOW_S:-30}
hz=$(getconf CLK_TCK)

# Linux processes of this prefix whose name is $1 (the wine server's, or a Windows program's image name).
prefix_pids() {
  local p
  for p in $(pgrep -x "$1"); do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && echo "$p"
  done
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
private_kb() { awk '/^Private_(Clean|Dirty):/ {s += $2} END {print s + 0}' "/proc/$1/smaps_rollup" 2>/dev/null; }

# measure NAME EXE [ARGS]: prints "own_percent server_percent private_kb" of one idle run.
measure() {
  local name=$1 exe=$2; shift 2
  setsid "$wine" "$exe" "$@" </dev/null >/dev/null 2>&1 &
  sleep "$startup_s"
  [ "$name" = taskmgr.exe ] && "$wine" "$helper" peer-tab </dev/null >/dev/null 2>&1
  local pid server
  pid=$(prefix_pids "$name" | head -n 1)
  server=$(prefix_pids wineserver64 | head -n 1)
  [ -n "$server" ] || server=$(prefix_pids wineserver | head -n 1)
  if [ -z "$pid" ] || [ -z "$server" ]; then
    echo "idle.error: $name or the wine server is not running" >&2
    echo "0 0 0"
    return
  fi
  local own0 srv0 own1 srv1 t0 t1
  own0=$(cpu_ticks "$pid") srv0=$(cpu_ticks "$server") t0=$(date +%s.%N)
  sleep "$window_s"
  own1=$(cpu_ticks "$pid") srv1=$(cpu_ticks "$server") t1=$(date +%s.%N)
  local priv
  priv=$(private_kb "$pid")
  kill "$pid" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  awk -v o=$((own1 - own0)) -v s=$((srv1 - srv0)) -v hz="$hz" -v t0="$t0" -v t1="$t1" -v p="$priv" \
    'BEGIN {w = t1 - t0; printf "%.3f %.3f %d\n", o / hz / w * 100, s / hz / w * 100, p}'
}

# compare LABEL CHILDREN
compare() {
  local label=$1 children=$2 hold out
  # The hold keeps the prefix's own processes running (and warm) for both runs, with its idle children.
  out=$(mktemp "$build/idle-hold.XXXXXX")
  setsid "$wine" "$helper" hold "$children" </dev/null >"$out" 2>&1 &
  hold=$!
  for _ in $(seq 1200); do grep -q ready "$out" && break; sleep 0.1; done
  sleep 5 # let the prefix settle after the burst of starts
  # The two programs take turns, VANTORA_IDLE_RUNS times (2 by default): one 30 s window moves by a
  # third between runs of the same build, and taking turns keeps a drift of the machine out of the ratio.
  local runs=${VANTORA_IDLE_RUNS:-2} r sums="0 0 0 0 0 0" each="" a b c d e f
  for r in $(seq "$runs"); do
    read -r a b c < <(measure taskmgr.exe "$peer")
    read -r d e f < <(measure QRN64.exe "$ours")
    sums=$(awk -v s="$sums" -v a="$a" -v b="$b" -v c="$c" -v d="$d" -v e="$e" -v f="$f" \
      'BEGIN {split(s, t, " "); printf "%f %f %f %f %f %f", t[1] + a, t[2] + b, t[3] + c, t[4] + d, t[5] + e, t[6] + f}')
    each="$each $(awk -v a="$a" -v b="$b" -v d="$d" -v e="$e" 'BEGIN {printf "%.2f", (a + b > 0 ? (d + e) / (a + b) : 0)}')"
  done
  read -r peer_own peer_srv peer_priv our_own our_srv our_priv < <(awk -v s="$sums" -v n="$runs" \
    'BEGIN {split(s, t, " "); printf "%.3f %.3f %d %.3f %.3f %d\n", t[1] / n, t[2] / n, t[3] / n, t[4] / n, t[5] / n, t[6] / n}')
  "$wine" "$helper" release </dev/null >/dev/null 2>&1
  wait "$hold" 2>/dev/null
  rm -f "$out"
  echo "idle.peer_own_cpu_percent_$label: $peer_own"
  echo "idle.peer_server_cpu_percent_$label: $peer_srv"
  echo "idle.peer_private_mb_$label: $(awk -v k="$peer_priv" 'BEGIN {printf "%.1f", k / 1024}')"
  echo "idle.own_cpu_percent_$label: $our_own"
  echo "idle.server_cpu_percent_$label: $our_srv"
  echo "idle.private_mb_$label: $(awk -v k="$our_priv" 'BEGIN {printf "%.1f", k / 1024}')"
  awk -v a="$our_own" -v b="$our_srv" -v c="$peer_own" -v d="$peer_srv" -v l="$label" \
    'BEGIN {printf "idle.vs_peer_cpu_%s: %.2f\n", l, (c + d > 0 ? (a + b) / (c + d) : 0)}'
  awk -v a="$our_priv" -v c="$peer_priv" -v l="$label" \
    'BEGIN {printf "idle.vs_peer_private_%s: %.2f\n", l, (c > 0 ? a / c : 0)}'
  echo "idle.vs_peer_cpu_${label}_runs:$each"
}

for c in ${VANTORA_IDLE_CASES:-10 200}; do
  compare "$c" $((c == 10 ? 0 : c))
done
