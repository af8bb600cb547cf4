#!/usr/bin/env bash
# A "窗口复位" row finds the target's window by its process name (given as on Windows, with
# ".exe" and in another case) through _NET_WM_PID and moves it, size kept; a process that is not
# running is skipped with the window's own line and the run goes on.
# Skipped (exit 77) while the macro-file reader does not know this row kind.
# shellcheck source=acceptance/x11/lib.sh source-path=SCRIPTDIR/..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
x11_scenario 09_place_row

target_start 100 100 400 300 || exit 1
macro "$WORK/m.json" '{"mode": "count", "count": 1}' '[
  {"kind": "place", "process": "XS_XTARGET.exe", "top": 320, "left": 250},
  {"kind": "place", "process": "no-such-program.exe", "top": 0, "left": 0},
  {"kind": "keys", "codes": [65]}]'
play "$WORK/m.json"
if [ "$PLAY_RC" -eq 1 ] && grep -q "无法识别" "$WORK/err"; then
  printf '    skip  the reader does not know "place" rows yet: %s\n' "$(head -n 1 "$WORK/err")"
  exit 77
fi
check_eq "exit code 0" 0 "$PLAY_RC"
check_eq "the log: moved, skipped, the key" "系统提示：执行窗口复位操作成功....
系统提示：未找到进程no-such-program.exe的窗口，跳过窗口复位....
系统提示：执行键盘类操作成功....
系统提示：代码执行次数为：1" "$(cat "$WORK/out")"
check_eq "the window was moved to left 250, top 320, its size kept" "Configure 250,320 400x300" \
  "$(awk '$3 == "Configure" { $1 = ""; $2 = ""; sub(/^ +/, ""); line = $0 } END { print line }' "$TARGET_RECORD")"
