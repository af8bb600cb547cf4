#!/usr/bin/env bash
# Labels, jumps and calls in the native player: a counted loop plays its row three times, a wait
# for a program that never runs jumps past a row when its time runs out, and a call plays the
# file NAME.json beside the macro. A jump to a label no row has is refused before anything is
# sent: exit code 1 and the window's log line on standard error.
# shellcheck source=acceptance/x11/lib.sh source-path=SCRIPTDIR/..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
x11_scenario 14_jumps_and_calls

target_start 100 100 400 300 || exit 1
macro "$WORK/m.json" '{"mode": "count", "count": 1}' '[
  {"kind": "keys", "codes": [65], "label": "again"},
  {"kind": "jump", "to": "AGAIN", "times": 2},
  {"kind": "waitWindow", "process": "no_such_program", "title": "", "state": "exists", "timeoutMs": 100, "onTimeout": "jump", "to": "after"},
  {"kind": "keys", "codes": [66]},
  {"kind": "call", "macro": "helper", "label": "after"}]'
printf '{"format": "xingsuo-macro", "version": 1, "name": "helper", "rows": [{"kind": "keys", "codes": [67]}]}\n' \
  >"$WORK/helper.json"
play "$WORK/m.json"
check_eq "exit code 0" 0 "$PLAY_RC"
check_eq "a three times, b jumped over, c from the called file" "KeyPress sym=a text=U+0061
KeyRelease sym=a
KeyPress sym=a text=U+0061
KeyRelease sym=a
KeyPress sym=a text=U+0061
KeyRelease sym=a
KeyPress sym=c text=U+0063
KeyRelease sym=c" "$(target_events | sed -E 's/ key=[0-9]+//')"
shown="$(sed -E 's/超时（[0-9]+毫秒）/超时（N毫秒）/' "$WORK/out")"
check_eq "the log: each jump, the wait's jump and the call" "系统提示：执行键盘类操作成功....
系统提示：跳转到标签“AGAIN”....
系统提示：执行键盘类操作成功....
系统提示：跳转到标签“AGAIN”....
系统提示：执行键盘类操作成功....
系统提示：等待超时（N毫秒），跳转到标签“after”....
系统提示：运行宏“helper”....
系统提示：执行键盘类操作成功....
系统提示：代码执行次数为：1" "$shown"
check_nothing_held

before="$(target_events)"
macro "$WORK/bad.json" '{"mode": "count", "count": 1}' '[
  {"kind": "keys", "codes": [65]},
  {"kind": "call", "macro": "missing"}]'
play "$WORK/bad.json"
check_eq "a call to a file that is not there: exit code 1" 1 "$PLAY_RC"
check_eq "the log line on standard error" "系统提示：第2行运行的宏“missing”不存在，无法运行...." "$(cat "$WORK/err")"
check_eq "nothing sent" "$before" "$(target_events)"
