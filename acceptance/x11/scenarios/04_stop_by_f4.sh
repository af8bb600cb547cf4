#!/usr/bin/env bash
# A loop stopped by F4 (a real key press through XTEST, while the player waits in a long delay
# with the left button held by a "按下" row): the player logs the stop, releases the button,
# exits with 3, and nothing stays held.
# shellcheck source=acceptance/x11/lib.sh source-path=SCRIPTDIR/..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
x11_scenario 04_stop_by_f4

target_start 100 100 400 300 || exit 1
macro "$WORK/m.json" '{"mode": "count", "count": 3}' '[
  {"kind": "move", "x": 200, "y": 200},
  {"kind": "click", "button": "left", "action": "down"},
  {"kind": "delay", "ms": 60000},
  {"kind": "click", "button": "left", "action": "up"}]'
# The command line makes it a loop: the first pass one interval (100 ms) after the start.
play_bg "$WORK/m.json" --loop 100
if wait_out "系统提示：执行鼠标类操作成功...." 10; then
  pass "the loop runs and holds the button"
else
  fail "the loop runs and holds the button" "$(cat "$WORK/out" "$WORK/err")"
fi
sleep 0.2
check_eq "the left button is down during the delay" "keys=- buttons=1" "$("$XTARGET" --held)"
xdotool key F4
play_wait 5
check_eq "stopped by F4: exit code 3" 3 "$PLAY_RC"
check_eq "the log: start, the press, the stop" "系统提示：软件正在运行....
系统提示：执行鼠标类操作成功....
系统提示：取消运行成功...." "$(cat "$WORK/out")"
check_eq "the target saw the press and the release of the stop" "Motion root=200,200
ButtonPress button=1 root=200,200
ButtonRelease button=1 root=200,200" "$(target_events | grep -v '^Key')"
check_nothing_held
