#!/usr/bin/env bash
# Wait rows under wine, through xingsuo-play.exe: the target turns a colour, or shows a picture, a
# moment after it is up; a macro that waits for it and then clicks clicks after the change (on
# the picture's centre when the row moves the cursor there). A wait that runs out stops the run
# with its line and exit code 4, or is skipped; a window wait for the target's process is met.
# The window program imports wait rows, shows what each waits for in the list and plays them.
# shellcheck source=acceptance/lib.sh source-path=SCRIPTDIR/../..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
acc_scenario 22_wait_rows

readonly PLAY_EXE="$XS_BIN/xingsuo-play.exe"
[ -f "$PLAY_EXE" ] || { fail "xingsuo-play.exe is built"; acc_finish; exit 1; }

json() {  # <file> <settings> <rows>
  printf '{"format": "xingsuo-macro", "version": 1, "name": "等待", "settings": %s,\n "rows": %s}\n' "$2" "$3" >"$1"
}
play() {  # <file>: PLAY_RC and $ACC_WORK/out
  timeout -k 2 60 wine "$PLAY_EXE" "Z:${1//\//\\}" 2>"$ACC_WORK/play.err" | tr -d '\r' >"$ACC_WORK/out"
  PLAY_RC=${PIPESTATUS[0]}
}
# The target's button presses after its "PAINTED" line: "client=x,y".
after_paint() {
  awk '$2 == "PAINTED" { seen = 1; next } seen && $2 == "WM_LBUTTONDOWN" { print $3 }' "$TARGET_RECORD"
}
met_lines() { grep -cE '^系统提示：等待成功，用时[0-9]+毫秒\.\.\.\.$' "$ACC_WORK/out"; }

XSTARGET_PAINT="1500:#FF0000" target_start 300 200 400 300
xfocus target
json "$ACC_WORK/colour.json" '{"mode": "count", "count": 1, "pauseAfterMoveClickMs": 0}' '[
  {"kind": "move", "x": 500, "y": 380},
  {"kind": "waitColor", "x": 500, "y": 380, "color": "#FF0000", "tolerance": 10, "state": "appears", "timeoutMs": 20000, "onTimeout": "stop"},
  {"kind": "click", "button": "left", "action": "click"}]'
play "$ACC_WORK/colour.json"
check_eq "colour: exit code 0" 0 "$PLAY_RC"
check_eq "colour: the wait's line, once" 1 "$(met_lines)"
check_eq "colour: one click, after the paint" 1 "$(after_paint | wc -l)"
target_stop

convert -size 32x32 xc:'#123456' -fill '#FEDCBA' -draw 'rectangle 8,8 23,23' "png24:$ACC_WORK/picture.png"
png="$(base64 -w0 "$ACC_WORK/picture.png")"
XSTARGET_PICTURE="1500:150,100" target_start 300 200 400 300
xfocus target
json "$ACC_WORK/picture.json" '{"mode": "count", "count": 1, "pauseAfterMoveClickMs": 0}' '[
  {"kind": "move", "x": 320, "y": 240},
  {"kind": "waitImage", "png": "'"$png"'", "tolerance": 0, "minMatch": 100, "state": "appears", "moveTo": true, "timeoutMs": 20000, "onTimeout": "stop"},
  {"kind": "click", "button": "left", "action": "click"}]'
play "$ACC_WORK/picture.json"
check_eq "picture: exit code 0" 0 "$PLAY_RC"
check_eq "picture: the wait's line, once" 1 "$(met_lines)"
# The picture's corner is at client 150,100: its centre is 166,116.
check_eq "picture: the click came after the paint, on the picture's centre" "client=166,116" "$(after_paint)"

json "$ACC_WORK/stop.json" '{"mode": "count", "count": 1}' '[
  {"kind": "waitColor", "x": 500, "y": 380, "color": "#00FF00", "tolerance": 0, "state": "appears", "timeoutMs": 400, "onTimeout": "stop"},
  {"kind": "keys", "codes": [65]}]'
keys_before="$(target_keys)"
play "$ACC_WORK/stop.json"
check_eq "runs out, stop: exit code 4" 4 "$PLAY_RC"
check_eq "runs out, stop: its line" 1 "$(grep -cE '^系统提示：等待超时（[0-9]+毫秒），已停止运行\.\.\.\.$' "$ACC_WORK/out")"
check_eq "runs out, stop: the key row was not played" "$keys_before" "$(target_keys)"

json "$ACC_WORK/window.json" '{"mode": "count", "count": 1}' '[
  {"kind": "waitWindow", "process": "xstarget.exe", "title": "xstarget", "state": "exists", "timeoutMs": 5000, "onTimeout": "stop"},
  {"kind": "waitWindow", "process": "no_such_program.exe", "title": "", "state": "gone", "timeoutMs": 5000, "onTimeout": "skip"}]'
play "$ACC_WORK/window.json"
check_eq "windows: exit code 0" 0 "$PLAY_RC"
check_eq "windows: both waits met" 2 "$(met_lines)"

# The window program: "导入" of a file with the three kinds, the list's reading of them, a run.
# Its window may cover the target: the picture waited for to be gone is one nothing shows.
convert -size 32x32 xc:'#010203' -fill '#FDFEFC' -draw 'rectangle 4,4 27,27' "png24:$ACC_WORK/nowhere.png"
nowhere="$(base64 -w0 "$ACC_WORK/nowhere.png")"
json "$ACC_WORK/gui.json" '{"mode": "count", "count": 1, "pauseAfterMoveClickMs": 0}' '[
  {"kind": "waitWindow", "process": "xstarget.exe", "title": "", "state": "exists", "timeoutMs": 5000, "onTimeout": "stop"},
  {"kind": "waitColor", "x": 500, "y": 380, "color": "#00FF00", "tolerance": 10, "state": "appears", "timeoutMs": 300, "onTimeout": "skip"},
  {"kind": "waitImage", "png": "'"$nowhere"'", "region": {"x": 0, "y": 0, "w": 800, "h": 600}, "tolerance": 0, "minMatch": 100, "state": "disappears", "moveTo": false, "timeoutMs": 5000, "onTimeout": "stop"}]'
store_reset
xs_start || fail "the main window shows"
select_page 2 || fail "page 宏管理 is shown"
dc click "$MAIN" kImportMacro
d file-dialog "Z:${ACC_WORK//\//\\}\\gui.json" 10000 || fail "the dialog takes the file"
if dc wait-text "$MAIN" kStatusLog "系统提示：导入宏成功...." 5000 >/dev/null; then
  pass "the file with wait rows is imported"
else
  fail "the file with wait rows is imported" "$(d msgbox-text 500)"
  d msgbox-ok 1000 >/dev/null
fi
select_page 0 || fail "page 0 is shown"
rows="$(xs_rows)"
check_has "the list: a window wait" "$rows" "等待窗口"
check_has "the list: a colour wait, its colour and tolerance" "$rows" "#00FF00"
check_has "the list: a picture wait as its size" "$rows" "32×32"
check_has "the list: state and outcome" "$rows" "出现 跳过"
check_has "the list: a picture waited for to be gone" "$rows" "消失 停止"
shot main-wait-rows "$MAIN"
dc click "$MAIN" kStart
expect_log "the run ends" "系统提示：代码执行次数为：1" 20000
log="$(xs_log)"
check_eq "the run: two waits met, one skipped" "2 1" \
  "$(grep -cE '^系统提示：等待成功，用时[0-9]+毫秒' <<<"$log") $(grep -cE '^系统提示：等待超时（[0-9]+毫秒），跳过' <<<"$log")"
xs_stop
target_stop
acc_finish
