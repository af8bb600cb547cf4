#!/usr/bin/env bash
# Recording driven from outside: "录制/F2" starts it (title and log say so); a click and a key
# into the target, made through X as a user's, become rows of a new current macro, with a
# "窗口复位" row for the target first; F2 ends it and the log counts the rows. With the target
# moved away, F3 replays the macro once: the target is put back and the click lands where it did.
# shellcheck source=acceptance/lib.sh source-path=SCRIPTDIR/../..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
acc_scenario 14_record

# Kind, 坐标X, 坐标Y, 参数一, 参数二 of the rows (the delays vary with the machine).
rows() { xs_rows | cut -f3-7 | tr '\t' ' '; }
# Passes when the log comes to hold <part> within <ms>, else fails showing its last lines.
expect_log() {  # <name> <part> <ms>
  if dc wait-text "$MAIN" kStatusLog "$2" "$3" >/dev/null; then pass "$1"; else fail "$1" "$(xs_log | tail -n 5)"; fi
}
# What the target received after line BASE of its record.
replayed() { tail -n +$((BASE + 1)) "$TARGET_RECORD" | grep -v 'WM_MOUSEMOVE\|ready\|FOCUS' | cut -d' ' -f2-; }

store_reset
target_start 100 60 400 200
xs_start || fail "the main window shows"
read -r TL TT _ <<<"$(d rect target)"

dc click "$MAIN" kRecord
d wait-title "$MAIN" "星梭2.5.2【正在录制....】" 5000 >/dev/null || fail "the title says a recording is on" "$(xs_title)"
dc wait-text "$MAIN" kStatusLog "系统提示：开始录制，按F2结束...." 3000 >/dev/null || fail "the start is logged"
xclick 300 160
sleep 0.7
xkey a
sleep 0.3
xkey F2
expect_log "F2 ends the recording" "系统提示：录制结束，共录制" 5000
check_eq "the title is restored" "$TITLE_IDLE" "$(xs_title)"
check_eq "the rows" "$(printf '%s\n' "窗口复位 $TT $TL xstarget.exe 0" "鼠标移动 300 160 0 0" "鼠标点击 0 0 左键 单击" \
  "延迟 0 0 0 0" "键盘操作 0 0 65 0")" "$(rows)"
check_has "the count line" "$(xs_log)" "系统提示：录制结束，共录制5个操作...."
check_eq "the store holds them in the new macro" 5 \
  "$(sql "SELECT count(*) FROM 数据存放 WHERE 宏 = (SELECT ID FROM 宏 WHERE 名称 LIKE '录制 %')")"

# The target moves away; F3 plays the recording once: the target comes back, the click lands.
select_page 1 || fail "page 1 is shown"
dc click "$MAIN" kRefreshProcesses
sleep 0.5
pick_process xstarget.exe || fail "the list holds xstarget.exe"
dc set-text "$MAIN" kPositionX 400
dc set-text "$MAIN" kPositionY 600
dc click "$MAIN" kResetWindow
sleep 1
check_eq "复位 moved the target away" "600 400" "$(d rect target | cut -d' ' -f1-2)"
BASE="$(wc -l <"$TARGET_RECORD")"
xfocus "$MAIN" || fail "the main window has the focus"
xkey F3
expect_log "F3 replays the recording" "系统提示：代码执行次数为：1" 10000
check_eq "the target is back" "$TL $TT" "$(d rect target | cut -d' ' -f1-2)"
check_eq "the click landed where it was recorded" 1 "$(replayed | grep -c 'WM_LBUTTONDOWN .*screen=300,160')"
check_eq "and the key" 1 "$(replayed | grep -c 'WM_KEYDOWN vk=65 ')"

acc_finish
