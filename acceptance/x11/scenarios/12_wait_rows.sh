#!/usr/bin/env bash
# Wait rows: the target turns a colour, or shows a picture, a moment after it is up; a macro that
# waits for it and then clicks clicks after the change (on the picture's centre when the row moves
# the cursor there). A wait that runs out stops the run with its line and exit code 4, or is
# skipped; a wait for a window of a running or a missing process is met at once.
# shellcheck source=acceptance/x11/lib.sh source-path=SCRIPTDIR/..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
x11_scenario 12_wait_rows

# The target's lines from its change on: "PAINTED" must come before the press.
after_paint() { awk '$3 == "PAINTED" { seen = 1; next } seen && $3 == "ButtonPress" { print $4, $5 }' "$TARGET_RECORD"; }
met_line() { grep -cE '^系统提示：等待成功，用时[0-9]+毫秒\.\.\.\.$' "$WORK/out"; }

XSTARGET_PAINT="700:#FF0000" target_start 100 100 400 300 || exit 1
macro "$WORK/colour.json" '{"mode": "count", "count": 1, "pauseAfterMoveClickMs": 0}' '[
  {"kind": "move", "x": 300, "y": 250},
  {"kind": "waitColor", "x": 300, "y": 250, "color": "#FF0000", "tolerance": 10, "state": "appears", "timeoutMs": 10000, "onTimeout": "stop"},
  {"kind": "click", "button": "left", "action": "click"}]'
play "$WORK/colour.json"
check_eq "colour: exit code 0" 0 "$PLAY_RC"
check_eq "colour: the wait's line, once" 1 "$(met_line)"
check_eq "colour: the click came after the paint, at the point" "button=1 root=300,250" "$(after_paint)"
kill "$TARGET_PID" 2>/dev/null; wait "$TARGET_PID" 2>/dev/null

# The picture, as the target draws it, and as a file holds it.
convert -size 32x32 xc:'#123456' -fill '#FEDCBA' -draw 'rectangle 8,8 23,23' "png24:$WORK/picture.png"
png="$(base64 -w0 "$WORK/picture.png")"
XSTARGET_PICTURE="700:150,100" target_start 100 100 400 300 || exit 1
macro "$WORK/picture.json" '{"mode": "count", "count": 1, "pauseAfterMoveClickMs": 0}' '[
  {"kind": "move", "x": 120, "y": 120},
  {"kind": "waitImage", "png": "'"$png"'", "region": {"x": 100, "y": 100, "w": 400, "h": 300}, "tolerance": 0, "minMatch": 100, "state": "appears", "moveTo": true, "timeoutMs": 10000, "onTimeout": "stop"},
  {"kind": "click", "button": "left", "action": "click"}]'
play "$WORK/picture.json"
check_eq "picture: exit code 0" 0 "$PLAY_RC"
check_eq "picture: the wait's line, once" 1 "$(met_line)"
# The picture's corner is at 250,200 on the screen: its centre is 266,216.
check_eq "picture: the click came after the paint, on the picture's centre" "button=1 root=266,216" "$(after_paint)"

: >"$TARGET_RECORD"
macro "$WORK/stop.json" '{"mode": "count", "count": 1}' '[
  {"kind": "waitColor", "x": 300, "y": 250, "color": "#00FF00", "tolerance": 0, "state": "appears", "timeoutMs": 400, "onTimeout": "stop"},
  {"kind": "keys", "codes": [65]}]'
play "$WORK/stop.json"
check_eq "runs out, stop: exit code 4" 4 "$PLAY_RC"
check_eq "runs out, stop: its line, then nothing more is played" "1" \
  "$(grep -cE '^系统提示：等待超时（[0-9]+毫秒），已停止运行\.\.\.\.$' "$WORK/out")"
check_eq "runs out, stop: the key row was not played" "" "$(grep -F 'KeyPress' "$TARGET_RECORD")"

macro "$WORK/skip.json" '{"mode": "count", "count": 1}' '[
  {"kind": "waitColor", "x": 300, "y": 250, "color": "#00FF00", "tolerance": 0, "state": "appears", "timeoutMs": 300, "onTimeout": "skip"},
  {"kind": "keys", "codes": [65]}]'
play "$WORK/skip.json"
check_eq "runs out, skip: exit code 0" 0 "$PLAY_RC"
check_eq "runs out, skip: its line" "1" "$(grep -cE '^系统提示：等待超时（[0-9]+毫秒），跳过\.\.\.\.$' "$WORK/out")"
check_has "runs out, skip: the key row was played" "$(cat "$TARGET_RECORD")" "KeyPress"

macro "$WORK/window.json" '{"mode": "count", "count": 1}' '[
  {"kind": "waitWindow", "process": "xs_xtarget", "title": "XTARGET", "state": "exists", "timeoutMs": 5000, "onTimeout": "stop"},
  {"kind": "waitWindow", "process": "no_such_program", "title": "", "state": "gone", "timeoutMs": 5000, "onTimeout": "stop"}]'
play "$WORK/window.json"
check_eq "windows: exit code 0" 0 "$PLAY_RC"
check_eq "windows: both waits met" 2 "$(met_line)"
check_nothing_held
