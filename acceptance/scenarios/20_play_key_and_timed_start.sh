#!/usr/bin/env bash
# A macro's own play key and its timed start, under wine against the real clock. A macro imported
# with "hotKey": "Ctrl+Shift+F9" keeps it; with another macro current, Ctrl+Shift+F9 plays it
# into the target, and the other stays current. A macro imported with a once-start a few seconds ahead arrives switched off
# (said in the log); switched on with "启用定时启动", it starts on its second, never before, into
# the target. The tray choice "运行时隐藏到托盘" is kept in the store.
# shellcheck source=acceptance/lib.sh source-path=SCRIPTDIR/../..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
acc_scenario 20_play_key_and_timed_start

readonly PX=300 PY=160  # a point inside the target's client area
winpath() { printf 'Z:%s' "${1//\//\\}"; }
macro_file() {  # <path> <name> <extra settings>: one pass, a move onto the target and a click
  cat >"$1" <<JSON
{"format": "xingsuo-macro", "version": 1, "name": "$2",
 "settings": {"mode": "count", "count": 1, "pauseAfterMoveClickMs": 0, $3},
 "rows": [{"kind": "move", "x": $PX, "y": $PY}, {"kind": "click", "button": "left", "action": "click"}]}
JSON
}
import() {  # <path>
  dc click "$MAIN" kImportMacro
  d file-dialog "$(winpath "$1")" 25000 || fail "the open dialog takes $1" "$(d msgbox-text 500)"
  expect_log "the import of $1 is logged" "系统提示：导入宏成功...." 8000
}
clicks() { target_events | grep -c WM_LBUTTONDOWN; }

store_reset
target_start 100 60 400 200
xs_start || fail "the main window shows"
select_page 2 || fail "page 宏管理 is shown"
shot macro-page "$MAIN"

# ---- the play key ----
macro_file "$ACC_WORK/key.json" "按键宏" '"hotKey": "Ctrl+Shift+F9"'
import "$ACC_WORK/key.json"
check_eq "its key is stored (F9 with Ctrl and Shift)" "$((0x78 | (3 << 8)))" "$(sql "SELECT 播放热键 FROM 宏 WHERE 名称 = '按键宏'")"
dc select-row "$MAIN" kMacroList 0
dc click "$MAIN" kMakeCurrent
expect_log "the first macro is current again" "系统提示：当前宏：默认宏...." 5000
check_eq "the first macro is current" "● 默认宏" "$(dc list-rows "$MAIN" kMacroList | head -n1 | cut -f1)"
xfocus target
xkey ctrl+shift+F9
expect_log "the play key starts its macro" "系统提示：播放热键启动宏“按键宏”...." 15000
expect_log "which plays its one pass" "系统提示：代码执行次数为：1" 15000
check_soon "the target got its click" 1 5000 clicks
check_eq "the cursor is on its point" "$PX $PY" "$(d cursor)"
check_eq "the first macro stays current" "● 默认宏" "$(dc list-rows "$MAIN" kMacroList | head -n1 | cut -f1)"

# ---- the timed start ----
due_epoch=$(($(date +%s) + 20))
due_text="$(date -d "@$due_epoch" '+%Y-%m-%d %H:%M:%S')"
macro_file "$ACC_WORK/timed.json" "定时宏" "\"schedule\": {\"once\": \"$due_text\"}"
import "$ACC_WORK/timed.json"
expect_log "the schedule arrives switched off" "系统提示：宏“定时宏”的定时启动未启用" 3000
check_eq "stored switched off" "1|$due_text|0" "$(sql "SELECT 定时方式,定时,定时启用 FROM 宏 WHERE 名称 = '定时宏'")"
check_has "the list shows it off" "$(dc list-rows "$MAIN" kMacroList)" "一次 $due_text（关）"
# Switched on: the macro is selected on page 宏管理, the box ticked on page 定时启动.
dc select-row "$MAIN" kMacroList 2
select_page 3 || fail "page 定时启动 is shown"
check_eq "the page shows the selected macro's schedule" "1 $due_text" "$(dc cursel "$MAIN" kScheduleKind) $(dc text "$MAIN" kScheduleWhen)"
dc set-check "$MAIN" kScheduleEnabled 1
shot timed-start-page "$MAIN"
dc click "$MAIN" kSaveSchedule
expect_log "保存定时 is logged" "系统提示：定时启动保存成功...." 5000
[ "$(date +%s)" -lt "$due_epoch" ] || fail "switched on before it was due (the machine was too slow to try)"
# The target stamps its messages; its first line gives the wall clock at its stamps' 0.
check_soon "the timed start reaches the target" 2 40000 clicks
click_stamp="$(grep WM_LBUTTONDOWN "$TARGET_RECORD" | sed -n 2p | cut -d' ' -f1)"
unix0="$(sed -n 's/.* unix=\([0-9]*\).*/\1/p' "$TARGET_RECORD" | head -n1)"
if [ -n "$click_stamp" ] && [ -n "$unix0" ]; then
  late_ms="$(awk -v c="$click_stamp" -v u="$unix0" -v d="$due_epoch" 'BEGIN { printf "%.1f", u + c - d * 1000 }')"
  acc_say "the timed start's click reached the target ${late_ms} ms after its second"
  printf "FIGURE|timed start|its click at the target after its second (wine, real clock)|%s|ms|\n" "$late_ms"
  check "never before its second" awk -v l="$late_ms" 'BEGIN { exit !(l >= 0) }'
fi
expect_log "the start is logged" "系统提示：定时启动宏“定时宏”...." 3000
check_eq "a once-start is over once made" "0" "$(sql "SELECT 定时启用 FROM 宏 WHERE 名称 = '定时宏'")"

# ---- the tray choice ----
select_page 2 || fail "page 宏管理 is shown again"
dc set-check "$MAIN" kHideToTray 1
dc click "$MAIN" kHideToTray
check_soon "运行时隐藏到托盘 is kept" 1 5000 sql "SELECT 值 FROM 选项 WHERE 名称 = '运行时隐藏到托盘'"

acc_finish
