#!/usr/bin/env bash
# Every row kind of a macro file, played twice ("自定义", count 2): the target gets each move,
# button, delay-separated key, in order, at the point; the log lines are the window's, one per
# line; the run ends by itself with exit code 0 and nothing held.
# shellcheck source=acceptance/x11/lib.sh source-path=SCRIPTDIR/..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
x11_scenario 01_row_kinds

target_start 100 100 400 300 || exit 1
macro "$WORK/m.json" '{"mode": "count", "count": 2}' '[
  {"kind": "move", "x": 150, "y": 160},
  {"kind": "click", "button": "left", "action": "click"},
  {"kind": "click", "button": "right", "action": "double"},
  {"kind": "click", "button": "middle", "action": "down"},
  {"kind": "click", "button": "middle", "action": "up"},
  {"kind": "delay", "ms": 50},
  {"kind": "keys", "codes": [65]},
  {"kind": "keys", "codes": [13]}]'
play "$WORK/m.json"
check_eq "the run ends by itself: exit code 0" 0 "$PLAY_RC"
check_eq "nothing on standard error" "" "$(cat "$WORK/err")"

pass_log="系统提示：执行鼠标类操作成功....
系统提示：执行鼠标类操作成功....
系统提示：执行鼠标类操作成功....
系统提示：执行鼠标类操作成功....
系统提示：执行延迟类操作成功....
系统提示：执行键盘类操作成功....
系统提示：执行键盘类操作成功...."
check_eq "the window's log lines, one per line, UTF-8" "$pass_log
系统提示：代码执行次数为：1
$pass_log
系统提示：代码执行次数为：2" "$(cat "$WORK/out")"
check_eq "no carriage returns in the output" 0 "$(tr -cd '\r' <"$WORK/out" | wc -c)"

pass_events="ButtonPress button=1 root=150,160
ButtonRelease button=1 root=150,160
ButtonPress button=3 root=150,160
ButtonRelease button=3 root=150,160
ButtonPress button=3 root=150,160
ButtonRelease button=3 root=150,160
ButtonPress button=2 root=150,160
ButtonRelease button=2 root=150,160
KeyPress sym=a text=U+0061
KeyRelease sym=a
KeyPress sym=Return text=U+000D
KeyRelease sym=Return"
check_eq "the target got two passes of events, in order, at the point" \
  "Motion root=150,160
$pass_events
$pass_events" "$(target_events | sed -E 's/ key=[0-9]+//')"
check_nothing_held
