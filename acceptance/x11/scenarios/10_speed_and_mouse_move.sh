#!/usr/bin/env bash
# The file's playback options: --speed divides the delay (the command line over the file's own
# speed); with random offsets the seed comes first in the log; "鼠标移动时停止运行" stops a loop
# when the pointer is moved for real (xdotool, not the player), releasing the button it holds,
# with exit code 3.
# shellcheck source=acceptance/x11/lib.sh source-path=SCRIPTDIR/..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
x11_scenario 10_speed_and_mouse_move

target_start 100 100 400 300 || exit 1
# The server times of the target's key presses, one a line.
press_times() { awk '$3 == "KeyPress" { print $2 }' "$TARGET_RECORD"; }

macro "$WORK/speed.json" '{"mode": "count", "count": 1, "speed": 0.5}' '[
  {"kind": "keys", "codes": [65]},
  {"kind": "delay", "ms": 1200},
  {"kind": "keys", "codes": [66]}]'
play "$WORK/speed.json" --speed 4
check_eq "played at 4x: exit code 0" 0 "$PLAY_RC"
gap="$(press_times | awk 'NR == 1 { a = $1 } NR == 2 { print $1 - a }')"
# 1200 / 4 = 300 ms; the file's 0.5 would make 2400 and 1x 1200: a wide margin tells them apart.
if [ -n "$gap" ] && [ "$gap" -ge 250 ] && [ "$gap" -le 700 ]; then
  pass "the delay is divided by the command line's speed ($gap ms)"
else
  fail "the delay is divided by the command line's speed" "gap: ${gap:-none}"
fi
check_eq "no random offsets, no seed line" "" "$(grep -F '随机种子' "$WORK/out")"

macro "$WORK/seed.json" '{"mode": "count", "count": 1, "jitterMs": 5, "seed": 20261212}' '[
  {"kind": "delay", "ms": 10}]'
play "$WORK/seed.json"
check_eq "with random offsets: exit code 0" 0 "$PLAY_RC"
check_eq "the seed is the first line" "系统提示：随机种子：20261212...." "$(head -n 1 "$WORK/out")"

macro "$WORK/watch.json" '{"mode": "loop", "loopIntervalMs": 100, "stopOnMouseMove": true, "pauseAfterMoveClickMs": 0}' '[
  {"kind": "move", "x": 200, "y": 200},
  {"kind": "click", "button": "left", "action": "down"},
  {"kind": "delay", "ms": 60000}]'
play_bg "$WORK/watch.json"
if wait_out "系统提示：执行鼠标类操作成功...." 10; then
  pass "the loop runs and holds the button"
else
  fail "the loop runs and holds the button" "$(cat "$WORK/out" "$WORK/err")"
fi
sleep 0.3
check_eq "its own move does not stop it" "" "$(grep -F '检测到鼠标移动' "$WORK/out")"
xdotool mousemove 320 260
play_wait 5
check_eq "stopped by the mouse-move option: exit code 3" 3 "$PLAY_RC"
check_eq "the log: start, the press, the mouse-move stop, the stop" "系统提示：软件正在运行....
系统提示：执行鼠标类操作成功....
系统提示：检测到鼠标移动，已自动停止运行....
系统提示：取消运行成功...." "$(cat "$WORK/out")"
check_nothing_held
