#!/usr/bin/env bash
# Wait rows as the user sees them, natively (xingsuo-play into xs_xtarget) or under wine
# (xingsuo-play.exe into xstarget.exe), on the display that is set:
#   bench/wait_rows_bench.sh native <host build>/platform/x11 WORK [rounds]
#   bench/wait_rows_bench.sh wine <windows build> WORK [rounds]
# 1. From the change on screen to the next row's input at the target: the target turns a colour
#    (or shows a picture) at a random moment; the click row after the wait reaches it this long
#    after the target's "PAINTED" line (both stamped by the target's own clock). Median and worst.
#    For the colour, also from the moment the colour is really on the X server's screen, seen by
#    xs_pixelwatch (host build) looking at the pixel every half millisecond: under wine a window's
#    painting reaches the screen some time after the program painted it, and that is wine's time.
# 2. The processor time of the player while a wait looks and is never met (5 s): a colour, a
#    window, a picture over an 800x600 region, as % of one core.
# Prints FIGURE| lines; never fails on time.
set -uo pipefail
exec </dev/null
mode=$1 bin=$2 work=$3 rounds=${4:-9}
mkdir -p "$work"

if [ "$mode" = native ]; then
  PLAY=("$bin/xingsuo-play") TARGET=("$bin/xs_xtarget") LEFT=100 TOP=100 BASE_MS=600
  WATCH="$bin/xs_pixelwatch"
  stamp_of() { awk -v what="$2" '$3 == what { print $1; exit }' "$1"; }
  file_arg() { printf '%s' "$1"; }
else
  PLAY=(wine "$bin/platform/win32/xingsuo-play.exe") TARGET=(wine "$bin/acceptance/xstarget.exe") LEFT=300 TOP=200
  BASE_MS=3000
  WATCH="${XS_HOST_BUILD:-}/platform/x11/xs_pixelwatch"
  stamp_of() {
    local what=$2
    [ "$what" = ButtonPress ] && what=WM_LBUTTONDOWN
    tr -d '\r' <"$1" | awk -v what="$what" '$2 == what { print $1; exit }'
  }
  file_arg() { local p=$1; printf 'Z:%s' "${p//\//\\}"; }
fi
# A point well inside the target's client area on either system.
PX=$((LEFT + 200)) PY=$((TOP + 150))

macro() {  # <file> <rows>
  printf '{"format": "xingsuo-macro", "version": 1, "name": "b", "settings": {"mode": "count", "count": 1, "pauseAfterMoveClickMs": 0},\n "rows": %s}\n' "$2" >"$1"
}
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "n/a" }'; }
worst() { sort -n | tail -n 1; }

target_up() {  # <record> [env assignment]
  : >"$1"
  env ${2:+"$2"} "${TARGET[@]}" "$1" "$LEFT" "$TOP" 400 300 >/dev/null 2>&1 &
  TARGET_PID=$!
  for _ in $(seq 1 300); do grep -q 'ready' "$1" && return 0; sleep 0.05; done
  return 1
}
target_down() { kill "$TARGET_PID" 2>/dev/null; wait "$TARGET_PID" 2>/dev/null; }

convert -size 32x32 xc:'#123456' -fill '#FEDCBA' -draw 'rectangle 8,8 23,23' "png24:$work/picture.png"
png="$(base64 -w0 "$work/picture.png")"
RX=$((LEFT - 200)) RY=$((TOP - 150))
[ "$RX" -lt 0 ] && RX=0
[ "$RY" -lt 0 ] && RY=0

# <record> <target stamp>: that stamp on the clock xs_pixelwatch's answer uses (wine: Unix ms,
# from the target's start; natively the target stamps CLOCK_MONOTONIC ms already).
on_watch_clock() {
  if [ "$mode" = native ]; then printf '%s' "$2"; return; fi
  local start
  start=$(tr -d '\r' <"$1" | sed -n 's/.* ready .*unix=\([0-9]*\).*/\1/p' | head -n 1)
  awk -v s="$start" -v t="$2" 'BEGIN { printf "%.3f", s + t }'
}

latency() {  # <what> <env name> <rows json>
  local what=$1 var=$2 rows=$3 i gaps=() seen_gaps=() late=() painted pressed watch_pid seen
  macro "$work/m.json" "$rows"
  for ((i = 0; i < rounds; i++)); do
    # Late enough that the player is waiting when the change comes (wine starts a program slowly).
    local after=$((BASE_MS + RANDOM % 1000)) spec waited
    if [ "$var" = XSTARGET_PAINT ]; then spec="$after:#FF0000"; else spec="$after:150,100"; fi
    target_up "$work/t.rec" "$var=$spec" || { echo "target did not start"; continue; }
    watch_pid=""
    if [ "$var" = XSTARGET_PAINT ] && [ -x "$WATCH" ]; then
      "$WATCH" "$PX" "$PY" '#FF0000' $((after + 30000)) >"$work/seen" 2>/dev/null &
      watch_pid=$!
    fi
    timeout -k 2 60 "${PLAY[@]}" "$(file_arg "$work/m.json")" 2>/dev/null | tr -d '\r' >"$work/out"
    sleep 0.3
    waited=$(sed -n 's/^系统提示：等待成功，用时\([0-9]*\)毫秒.*/\1/p' "$work/out")
    painted=$(stamp_of "$work/t.rec" PAINTED)
    pressed=$(stamp_of "$work/t.rec" ButtonPress)
    seen=""
    if [ -n "$watch_pid" ]; then
      wait "$watch_pid" && seen=$(awk -v native="$([ "$mode" = native ] && echo 1)" '{ print native ? $2 : $1 }' "$work/seen")
    fi
    if [ -n "$seen" ] && [ -n "$painted" ] && [ -n "$pressed" ]; then
      seen_gaps+=("$(awk -v a="$seen" -v b="$(on_watch_clock "$work/t.rec" "$pressed")" 'BEGIN { printf "%.3f", b - a }')")
      late+=("$(awk -v a="$(on_watch_clock "$work/t.rec" "$painted")" -v b="$seen" 'BEGIN { printf "%.3f", b - a }')")
    fi
    target_down
    if [ -z "$waited" ] || [ "$waited" -lt 100 ]; then
      echo "($what: round $i left out: the change came before the wait began or was not met: ${waited:-no line})"
      continue
    fi
    [ -n "$painted" ] && [ -n "$pressed" ] && gaps+=("$(awk -v a="$painted" -v b="$pressed" 'BEGIN { printf "%.3f", b - a }')")
  done
  local med wst
  med=$(printf '%s\n' "${gaps[@]}" | median)
  wst=$(printf '%s\n' "${gaps[@]}" | worst)
  echo "$what: change on screen -> click at the target, ${#gaps[@]} rounds: median $med ms, worst $wst ms (${gaps[*]})"
  echo "FIGURE|waits|$mode: $what, change -> click at the target, median / worst of ${#gaps[@]}|$med / $wst|ms|"
  [ ${#seen_gaps[@]} -gt 0 ] || return 0
  med=$(printf '%s\n' "${seen_gaps[@]}" | median)
  wst=$(printf '%s\n' "${seen_gaps[@]}" | worst)
  echo "$what: on the screen -> click at the target: median $med ms, worst $wst ms (${seen_gaps[*]});" \
    "PAINTED -> on the screen: ${late[*]} ms"
  echo "FIGURE|waits|$mode: $what, on the screen -> click at the target, median / worst of ${#seen_gaps[@]}|$med / $wst|ms|"
}

cpu() {  # <what> <rows json>
  local what=$1 pid t0 t1 c0 c1 hz
  hz=$(getconf CLK_TCK)
  macro "$work/c.json" "$2"
  "${PLAY[@]}" "$(file_arg "$work/c.json")" >/dev/null 2>&1 &
  pid=$!
  sleep 1
  c0=$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null)
  t0=$(date +%s%N)
  sleep 3
  c1=$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null)
  t1=$(date +%s%N)
  wait "$pid"
  if [ -n "$c0" ] && [ -n "$c1" ]; then
    local pct
    pct=$(awk -v c="$((c1 - c0))" -v hz="$hz" -v ns="$((t1 - t0))" 'BEGIN { printf "%.1f", c / hz / (ns / 1e9) * 100 }')
    echo "$what: the player's processor time while the wait looks: $pct % of one core"
    echo "FIGURE|waits|$mode: CPU while $what looks|$pct|% core|"
  fi
}

target_up "$work/t.rec" || { echo "target did not start"; exit 1; }
cpu "a colour wait" '[{"kind": "waitColor", "x": '$PX', "y": '$PY', "color": "#00FF00", "tolerance": 0, "state": "appears", "timeoutMs": 5000, "onTimeout": "skip"}]'
cpu "a window wait" '[{"kind": "waitWindow", "process": "no_such_program", "title": "", "state": "exists", "timeoutMs": 5000, "onTimeout": "skip"}]'
cpu "a picture wait over 800x600" '[{"kind": "waitImage", "png": "'"$png"'", "region": {"x": '$RX', "y": '$RY', "w": 800, "h": 600}, "tolerance": 16, "minMatch": 95, "state": "appears", "moveTo": false, "timeoutMs": 5000, "onTimeout": "skip"}]'
target_down

latency "colour" XSTARGET_PAINT '[{"kind": "move", "x": '$PX', "y": '$PY'},
  {"kind": "waitColor", "x": '$PX', "y": '$PY', "color": "#FF0000", "tolerance": 0, "state": "appears", "timeoutMs": 20000, "onTimeout": "stop"},
  {"kind": "click", "button": "left", "action": "click"}]'
latency "picture in 800x600" XSTARGET_PICTURE '[{"kind": "move", "x": '$PX', "y": '$PY'},
  {"kind": "waitImage", "png": "'"$png"'", "region": {"x": '$RX', "y": '$RY', "w": 800, "h": 600}, "tolerance": 0, "minMatch": 100, "state": "appears", "moveTo": true, "timeoutMs": 20000, "onTimeout": "stop"},
  {"kind": "click", "button": "left", "action": "click"}]'
