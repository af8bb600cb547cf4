#!/usr/bin/env bash
# No way to send input: no display, a Wayland session without X, a display that refuses the
# connection: exit code 2 with a message that says which. A dry run needs no display.
# shellcheck source=acceptance/x11/lib.sh source-path=SCRIPTDIR/..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
x11_scenario 07_no_display

macro "$WORK/m.json" '{"mode": "count", "count": 2}' '[
  {"kind": "move", "x": 5, "y": 6}, {"kind": "delay", "ms": 250}, {"kind": "keys", "codes": [17, 65]}]'

env -u DISPLAY -u WAYLAND_DISPLAY "$PLAY" "$WORK/m.json" >"$WORK/out" 2>"$WORK/err"
check_eq "no display: exit code 2" 2 "$?"
check_has "no display: said" "$(cat "$WORK/err")" "DISPLAY 未设置"

env -u DISPLAY WAYLAND_DISPLAY=wayland-0 "$PLAY" "$WORK/m.json" >"$WORK/out" 2>"$WORK/err"
check_eq "Wayland without X: exit code 2" 2 "$?"
check_has "Wayland without X: needs X11 or XWayland" "$(cat "$WORK/err")" "需要 X11（或 XWayland）"

DISPLAY=:9999 "$PLAY" "$WORK/m.json" >"$WORK/out" 2>"$WORK/err"
check_eq "a display that is not there: exit code 2" 2 "$?"
check_has "a display that is not there: named" "$(cat "$WORK/err")" "“:9999”"

env -u DISPLAY "$PLAY" "$WORK/m.json" --dry-run >"$WORK/out" 2>"$WORK/err"
check_eq "a dry run without a display: exit code 0" 0 "$?"
check_eq "a dry run lists each row with its time" "试运行：不发送任何输入。时间从启动算起（毫秒）：
       0.0  第1行  鼠标移动  x=5 y=6
     500.0  第2行  延迟  ms=250
     750.0  第3行  键盘操作  codes=[17,65]
一遍用时 750.0 毫秒；共 2 遍，一遍接一遍，预计 1500.0 毫秒播完" "$(cat "$WORK/out")"
