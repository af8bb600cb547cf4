#!/usr/bin/env bash
# "等待窗口" rows in the native player: a wait for the target's window (its process given as on
# Windows, its title's text in another case) is met once the target shows, a wait for it to be
# gone once it has closed; a wait for a program that never runs stops the run with its line and
# exit code 4.
# shellcheck source=acceptance/x11/lib.sh source-path=SCRIPTDIR/..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
x11_scenario 13_wait_window

macro "$WORK/m.json" '{"mode": "count", "count": 1}' '[
  {"kind": "delay", "ms": 1},
  {"kind": "waitWindow", "process": "XS_XTARGET.exe", "title": "XTARGET", "state": "exists", "timeoutMs": 30000, "onTimeout": "stop"},
  {"kind": "delay", "ms": 1},
  {"kind": "waitWindow", "process": "xs_xtarget", "title": "", "state": "gone", "timeoutMs": 30000, "onTimeout": "stop"},
  {"kind": "delay", "ms": 1}]'
play_bg "$WORK/m.json"
# The first delay's line: the player is in the wait (or about to be) and no target runs yet.
wait_out "系统提示：执行延迟类操作成功...." 10 || fail "the player starts" "$(cat "$WORK/out" "$WORK/err")"
target_start 100 100 400 300 || exit 1
if wait_out "等待成功" 10; then
  pass "the wait for the window is met once it shows"
else
  fail "the wait for the window is met once it shows" "$(cat "$WORK/out" "$WORK/err")"
fi
kill "$TARGET_PID" && wait "$TARGET_PID" 2>/dev/null
TARGET_PID=""
play_wait 10
check_eq "exit code 0" 0 "$PLAY_RC"
shown="$(sed -E 's/用时[0-9]+毫秒/用时N毫秒/' "$WORK/out")"
check_eq "the log: each wait met, then the next row" "系统提示：执行延迟类操作成功....
系统提示：等待成功，用时N毫秒....
系统提示：执行延迟类操作成功....
系统提示：等待成功，用时N毫秒....
系统提示：执行延迟类操作成功....
系统提示：代码执行次数为：1" "$shown"

macro "$WORK/never.json" '{"mode": "count", "count": 1}' '[
  {"kind": "waitWindow", "process": "no-such-program.exe", "title": "", "state": "exists", "timeoutMs": 300, "onTimeout": "stop"},
  {"kind": "keys", "codes": [65]}]'
play "$WORK/never.json"
check_eq "a wait that runs out and stops: exit code 4" 4 "$PLAY_RC"
# The time the wait took: its limit, or a little more when the last look ended late.
shown="$(sed -E 's/超时（3[0-9]{2}毫秒）/超时（300+毫秒）/' "$WORK/out")"
check_eq "the log: ran out, then the stop's own line" "系统提示：等待超时（300+毫秒），已停止运行....
系统提示：取消运行成功...." "$shown"
check_nothing_held
