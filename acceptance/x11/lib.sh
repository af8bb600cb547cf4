# shellcheck shell=bash
# Helpers of the native player's black-box scenarios: the real xingsuo-play on the suite's own X
# display, playing macro files into xs_xtarget, which writes down every event it receives.
# Sourced by run.sh and by every scenario; run.sh starts the display and exports what they need.

X11_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
XS_ROOT="${XS_ROOT:-$(cd "$X11_DIR/../.." && pwd)}"
XS_HOST_BUILD="${XS_HOST_BUILD:-$XS_ROOT/build/host}"
X11_BIN="$XS_HOST_BUILD/platform/x11"
PLAY="$X11_BIN/xingsuo-play"
XTARGET="$X11_BIN/xs_xtarget"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

x11_say() { printf '[x11] %s\n' "$*" >&2; }

# ---- checks ---------------------------------------------------------------------------------
SCENARIO_FAILED=""
pass() { printf '    ok    %s\n' "$1"; }
fail() {
  printf '    FAIL  %s\n' "$1"
  [ $# -ge 2 ] && printf '%s\n' "$2" | sed 's/^/          /'
  SCENARIO_FAILED=1
}
check_eq() {  # <what> <want> <got>
  if [ "$2" == "$3" ]; then pass "$1"; else fail "$1" "$(printf 'want:\n%s\ngot:\n%s' "$2" "$3")"; fi
}
check_has() {  # <what> <text> <part>
  if [[ "$2" == *"$3"* ]]; then pass "$1"; else fail "$1" "$(printf 'wanted a part: %s\nin:\n%s' "$3" "$2")"; fi
}

# ---- a scenario's own folder, target and player -----------------------------------------------
x11_scenario() {  # <name>
  WORK="$X11_RUN_DIR/$1"
  mkdir -p "$WORK"
  TARGET_PID=""
  PLAY_PID=""
  trap x11_scenario_end EXIT
}

x11_scenario_end() {
  local rc=$?
  [ -n "$PLAY_PID" ] && kill -KILL "$PLAY_PID" 2>/dev/null
  [ -n "$TARGET_PID" ] && kill "$TARGET_PID" 2>/dev/null && wait "$TARGET_PID" 2>/dev/null
  [ -n "$SCENARIO_FAILED" ] && exit 1
  exit "$rc"  # 77: skipped
}

# macro <file> <settings-json> <rows-json>: a macro file as "导出" writes it.
macro() {
  printf '{"format": "xingsuo-macro", "version": 1, "name": "测试", "settings": %s,\n "rows": %s}\n' "$2" "$3" >"$1"
}

# target_start [left top width height]: the target window, mapped and focused, recording into
# $WORK/target.rec.
target_start() {
  TARGET_RECORD="$WORK/target.rec"
  : >"$TARGET_RECORD"
  # Xlib's XKB lookups refresh the client's keymap only in part after a MappingNotify and, about
  # one time in two here, read a spare keycode bound a moment ago as NoSymbol; the target reads
  # keys through the core keymap, as the server has it when the event comes.
  XKB_DISABLE=1 "$XTARGET" "$TARGET_RECORD" "${@:-100 100 400 300}" 2>>"$WORK/target.err" &
  TARGET_PID=$!
  for _ in $(seq 1 100); do
    grep -q ' ready$' "$TARGET_RECORD" && return 0
    sleep 0.05
  done
  fail "the target window is ready"
  return 1
}

# target_events: what the target received, without the times, one event a line.
target_events() { awk '$3 != "ready" && $3 != "Configure" { $1 = ""; $2 = ""; sub(/^ +/, ""); print }' "$TARGET_RECORD"; }

# play <args...>: runs the player to its end; PLAY_RC, $WORK/out and $WORK/err.
play() {
  timeout -k 2 60 "$PLAY" "$@" >"$WORK/out" 2>"$WORK/err"
  PLAY_RC=$?
}

# play_bg <args...>: starts the player in the background; play_wait collects it.
play_bg() {
  "$PLAY" "$@" >"$WORK/out" 2>"$WORK/err" &
  PLAY_PID=$!
}
play_wait() {  # [seconds]
  local i
  for i in $(seq 1 $((${1:-10} * 20))); do
    kill -0 "$PLAY_PID" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$PLAY_PID" 2>/dev/null; then
    fail "the player ends"
    kill -KILL "$PLAY_PID"
  fi
  wait "$PLAY_PID"
  PLAY_RC=$?
  PLAY_PID=""
}

# wait_out <text> [seconds]: until the player's standard output has a line with the text.
wait_out() {
  local i
  for i in $(seq 1 $((${2:-10} * 20))); do
    grep -qF -- "$1" "$WORK/out" 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}

# Nothing held at the server: no key and no button down.
check_nothing_held() { check_eq "${1:-nothing is held afterwards}" "keys=- buttons=-" "$("$XTARGET" --held)"; }
