#!/usr/bin/env bash
# Macro files: "导出" writes the first macro (rows of every kind, its own settings) through the
# system's save dialog; "导入" reads the file back through the open dialog as a new current macro
# with a unique name, the same field for field; exported again, the file is the same but for the
# name. A file that is not a macro is refused with a message and nothing is stored.
# shellcheck source=acceptance/lib.sh source-path=SCRIPTDIR/../..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
acc_scenario 12_macro_files

macro_names() { dc list-rows "$MAIN" kMacroList | cut -f1; }
macro_rows() {  # <macro id>: its stored rows, in order
  sql "SELECT 类型,坐标X,坐标Y,参数一,参数二,参数三,延迟 FROM 数据存放 WHERE 宏 = $1 ORDER BY 顺序 NULLS LAST, ID"
}
winpath() { printf 'Z:%s' "${1//\//\\}"; }
# Picks a file in the open or save dialog that the last click opened; the log line says it worked.
through_dialog() {  # <path> <log line>
  d file-dialog "$(winpath "$1")" 10000 || fail "the dialog takes $1"
  if dc wait-text "$MAIN" kStatusLog "$2" 5000 >/dev/null; then
    pass "$2"
  else
    fail "$2" "$(d msgbox-text 500)"
    d msgbox-ok 1000 >/dev/null
  fi
}

store_reset
xs_start || fail "the main window shows"
# Rows of every kind: a move, a right double click, Ctrl+V (third code empty), A alone, a delay.
add_move_row 300 160 1
pick "$MOUSE" kMouseButton 1
pick "$MOUSE" kMouseAction 1
dc click "$MOUSE" kMouseAdd
dc wait-rows "$MAIN" kList 2 3000 >/dev/null || fail "the click is added"
d close "$MOUSE"
open_editor kAddKeys "$KEYS" || fail "the key editor opens"
dc set-text "$KEYS" kKey1 17
dc set-text "$KEYS" kKey2 86
dc click "$KEYS" kKeyAdd
dc wait-rows "$MAIN" kList 3 3000 >/dev/null || fail "Ctrl+V is added"
dc set-text "$KEYS" kKey1 65
dc click "$KEYS" kKeyAdd
dc wait-rows "$MAIN" kList 4 3000 >/dev/null || fail "A is added"
d close "$KEYS"
open_editor kAddDelay "$DELAY" || fail "the delay editor opens"
dc set-text "$DELAY" kDelayValue 250
dc click "$DELAY" kDelayAdd
dc wait-rows "$MAIN" kList 5 3000 >/dev/null || fail "the delay is added"
d close "$DELAY"
# Its settings: 1500 ms, 自定义 3 passes, no pause.
select_page 1 || fail "page 1 is shown"
dc set-text "$MAIN" kLoopInterval 1500
dc click "$MAIN" kSaveInterval
check_msgbox "修改" "运行时间修改成功" none
pick "$MAIN" kRunMode 1
dc set-text "$MAIN" kRunCount 3
dc click "$MAIN" kSaveRunMode
dc wait-text "$MAIN" kStatusLog "系统提示：修改成功！" 3000 >/dev/null || fail "设置 is logged"
select_page 2 || fail "page 宏管理 is shown"
dc set-text "$MAIN" kPauseAfterMoveClick 0
dc click "$MAIN" kSaveOptions
dc wait-text "$MAIN" kStatusLog "系统提示：选项保存成功...." 3000 >/dev/null || fail "保存选项 is logged"

# Export, then import the file.
first="$ACC_WORK/first.json"
dc select-row "$MAIN" kMacroList 0
dc click "$MAIN" kExportMacro
through_dialog "$first" "系统提示：导出宏成功...."
check "the file is a macro file" grep -q '"xingsuo-macro"' "$first"
dc click "$MAIN" kImportMacro
through_dialog "$first" "系统提示：导入宏成功...."
check_eq "the import is the new current macro, its name made unique" $'默认宏\n● 默认宏 (2)' "$(macro_names)"
imported="$(sql "SELECT ID FROM 宏 WHERE 名称 = '默认宏 (2)'")"
check_eq "its rows are the first macro's, field for field" "$(macro_rows 1)" "$(macro_rows "${imported:-0}")"
check_eq "its settings are the first macro's" "1500|0|3|0" \
  "$(sql "SELECT 循环时间,是否循环,运行次数,移动点击停顿 FROM 宏 WHERE ID = ${imported:-0}")"
check_eq "page 1 shows its settings" "1500 1 3" \
  "$(dc text "$MAIN" kLoopInterval) $(dc cursel "$MAIN" kRunMode) $(dc text "$MAIN" kRunCount)"
check_eq "page 0 shows its five rows" 5 "$(dc list-count "$MAIN" kList)"

# Exported again, the same file but for the name.
again="$ACC_WORK/again.json"
dc select-row "$MAIN" kMacroList 1
dc click "$MAIN" kExportMacro
through_dialog "$again" "系统提示：导出宏成功...."
check "the second file is written" test -s "$again"
check_eq "export, import, export gives the same file" "$(sed 's/"默认宏"/"NAME"/' "$first")" \
  "$(sed 's/"默认宏 (2)"/"NAME"/' "$again")"

# A file that is not a macro file: refused whole, nothing stored.
printf 'not a macro {' >"$ACC_WORK/bad.json"
dc click "$MAIN" kImportMacro
d file-dialog "$(winpath "$ACC_WORK/bad.json")" 10000 || fail "the open dialog takes the bad file"
check_refused "a bad file"
check_has "the message says the import failed" "$MSGBOX_TEXT" "导入失败，未保存任何内容："
check_eq "nothing is stored" 2 "$(sql 'SELECT count(*) FROM 宏')"

acc_finish
