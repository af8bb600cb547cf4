#!/usr/bin/env bash
# Several macros on page "宏管理": a second macro is made with the input box (a taken name is
# refused), made current with its own settings, pause, speed and mouse-move stop (a speed above 10
# is refused), and F3 plays it, not the first, without taking its own moves for the user's; the
# choice survives a restart. "复制宏" copies it field for field under a unique name, and "删除宏"
# asks first; deleting the current macro makes the first current. The start key chosen in group
# "热键" renames "启动/F3" and is kept.
# shellcheck source=acceptance/lib.sh source-path=SCRIPTDIR/../..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
acc_scenario 11_macros

readonly PX=300 PY=160  # a point inside the target's client area
macros() { dc list-rows "$MAIN" kMacroList | cut -f1,2; }
macro_names() { dc list-rows "$MAIN" kMacroList | cut -f1; }
current_rows() { xs_rows | cut -f3-9 | tr '\t' ' '; }
macro_rows() {  # <name>: the stored rows of a macro, in order
  sql "SELECT 类型,坐标X,坐标Y,参数一,参数二,参数三,延迟 FROM 数据存放 WHERE 宏 = (SELECT ID FROM 宏 WHERE 名称 = '$1') ORDER BY 顺序 NULLS LAST, ID"
}
macro_settings() { sql "SELECT 循环时间,是否循环,运行次数,移动点击停顿 FROM 宏 WHERE 名称 = '$1'"; }

store_reset
target_start 100 60 400 200
xs_start || fail "the main window shows"
add_move_row 20 20 1  # the first macro moves far away from the target
d close "$MOUSE"

select_page 2 || fail "page 宏管理 is shown"
check_eq "the first macro is current" $'● 默认宏\t1' "$(macros)"

# "新建": the input box offers a name; a taken name in another case is refused and asked again.
dc click "$MAIN" kNewMacro
if d wait-window "$INPUT" 5000 >/dev/null; then
  check_eq "the input box offers 新宏" "新宏" "$(dc text "$INPUT" kInputText)"
  dc set-text "$INPUT" kInputText "Second"
  dc click "$INPUT" kInputOk
  d wait-gone "$INPUT" 3000 >/dev/null || fail "the input box closes"
  dc wait-text "$MAIN" kStatusLog "系统提示：新建宏成功...." 3000 >/dev/null || fail "新建 is logged"
else
  fail "新建 opens the input box"
fi
dc click "$MAIN" kNewMacro
d wait-window "$INPUT" 5000 >/dev/null && dc set-text "$INPUT" kInputText "SECOND" && dc click "$INPUT" kInputOk
check_msgbox "a name taken in another case" "已有名为“SECOND”的宏（不区分大小写），请换一个名称" icon
if d wait-window "$INPUT" 3000 >/dev/null; then
  check_eq "asked again with what was typed" "SECOND" "$(dc text "$INPUT" kInputText)"
  dc click "$INPUT" kInputCancel
  d wait-gone "$INPUT" 3000 >/dev/null || fail "cancel closes the input box"
else
  fail "the name is asked again"
fi
check_eq "two macros" $'● 默认宏\t1\nSecond\t0' "$(macros)"

# "设为当前" on Second, with no pause after moves and clicks.
dc select-row "$MAIN" kMacroList 1
dc click "$MAIN" kMakeCurrent
dc wait-text "$MAIN" kStatusLog "系统提示：当前宏：Second...." 3000 >/dev/null || fail "the switch is logged"
check_eq "Second is marked current" $'默认宏\n● Second' "$(macro_names)"
check_eq "its pause shows the default" 500 "$(dc text "$MAIN" kPauseAfterMoveClick)"
check_eq "its speed, jitter and mouse-move stop show the defaults" "1 0 0 0" \
  "$(dc text "$MAIN" kSpeed) $(dc text "$MAIN" kJitterMs) $(dc text "$MAIN" kJitterPx) $(dc checked "$MAIN" kStopOnMouseMove)"
dc set-text "$MAIN" kSpeed 20
dc click "$MAIN" kSaveOptions
check_msgbox "a speed above 10" "速度必须是0.1到10之间的数，例如 1、2 或 0.5" icon
# Speed 2 and the mouse-move stop: the run below must not take its own moves for the user's.
dc set-text "$MAIN" kSpeed 2
dc set-check "$MAIN" kStopOnMouseMove 1
dc set-text "$MAIN" kPauseAfterMoveClick 0
dc click "$MAIN" kSaveOptions
dc wait-text "$MAIN" kStatusLog "系统提示：选项保存成功...." 3000 >/dev/null || fail "保存选项 is logged"
check_eq "Second stores speed 2, no jitter, the mouse-move stop" "2.0|0|0|1" \
  "$(sql "SELECT 速度,时间抖动,位置抖动,移动即停 FROM 宏 WHERE 名称 = 'Second'")"
shot macro-page "$MAIN"

# Its own run settings: 自定义 with one pass; the first macro's stay in the older tables.
select_page 1 || fail "page 1 is shown"
pick "$MAIN" kRunMode 1
dc set-text "$MAIN" kRunCount 1
dc click "$MAIN" kSaveRunMode
dc wait-text "$MAIN" kStatusLog "系统提示：修改成功！" 3000 >/dev/null || fail "设置 is logged"
check_eq "Second stores 自定义, 1 pass, no pause" "20001|0|1|0" "$(macro_settings Second)"
check_eq "the first macro's mode is untouched" "10|1" "$(sql 'SELECT 运行次数,是否循环 FROM 代码运行次数')"

# Page 0 shows Second's rows: a move onto the target and a left click.
select_page 0 || fail "page 0 is shown"
check_eq "Second has no rows yet" 0 "$(dc list-count "$MAIN" kList)"
add_move_row "$PX" "$PY" 1
dc click "$MOUSE" kMouseAdd
dc wait-rows "$MAIN" kList 2 3000 >/dev/null || fail "the click is added"
d close "$MOUSE"
d wait-gone "$MOUSE" 3000 >/dev/null

# F3 plays the current macro.
xfocus target
xkey F3
dc wait-text "$MAIN" kStatusLog "系统提示：代码执行次数为：1" 15000 >/dev/null || fail "one pass is logged"
buttons() { target_events | grep BUTTON | cut -d' ' -f1; }
check_soon "the target got Second's click" $'WM_LBUTTONDOWN\nWM_LBUTTONUP' 5000 buttons
check_eq "the cursor is on Second's point, never the first macro's" "$PX $PY" "$(d cursor)"

# The choice survives a restart, with Second's settings.
d close "$MAIN"
xs_wait_exit 10 >/dev/null || xs_kill
xs_start || fail "the main window shows after the restart"
check_eq "Second's rows after the restart" $'鼠标移动 300 160 0 0 0 0\n鼠标点击 0 0 左键 单击 0 0' "$(current_rows)"
check_eq "Second's run mode after the restart" "1 1" "$(dc cursel "$MAIN" kRunMode) $(dc text "$MAIN" kRunCount)"
check_eq "Second's speed and mouse-move stop after the restart" "2 1" \
  "$(dc text "$MAIN" kSpeed) $(dc checked "$MAIN" kStopOnMouseMove)"

# "复制宏" makes "Second (2)" with the same rows and settings; made current, then deleted: "删除宏"
# asks first, and the first macro becomes current.
select_page 2 || fail "page 宏管理 is shown again"
dc select-row "$MAIN" kMacroList 1
dc click "$MAIN" kCopyMacro
dc wait-text "$MAIN" kStatusLog "系统提示：复制宏成功...." 3000 >/dev/null || fail "复制宏 is logged"
check_eq "the copy has a unique name" $'默认宏\n● Second\nSecond (2)' "$(macro_names)"
check_eq "the copy's rows are Second's, field for field" "$(macro_rows Second)" "$(macro_rows 'Second (2)')"
check_eq "the copy's settings are Second's" "$(macro_settings Second)" "$(macro_settings 'Second (2)')"
dc select-row "$MAIN" kMacroList 2
dc click "$MAIN" kMakeCurrent
dc wait-text "$MAIN" kStatusLog "系统提示：当前宏：Second (2)...." 3000 >/dev/null || fail "the switch to the copy is logged"
dc click "$MAIN" kDeleteMacro
out="$(d msgbox-read 5000)"
check_eq "删除宏 asks first" "确定删除宏“Second (2)”及其全部操作吗？" "${out#*$'\n'}"
d msgbox-press 7 3000 || fail "No closes the question"
check_eq "No keeps it" 3 "$(dc list-count "$MAIN" kMacroList)"
dc click "$MAIN" kDeleteMacro
d msgbox-press 6 5000 || fail "Yes closes the question"
dc wait-text "$MAIN" kStatusLog "系统提示：删除宏成功...." 3000 >/dev/null || fail "the delete is logged"
check_eq "the first macro is current again" $'● 默认宏\nSecond' "$(macro_names)"
check_eq "the deleted macro's rows are gone" "" "$(macro_rows 'Second (2)')"
check_eq "page 0 shows the first macro" "鼠标移动 20 20 0 0 0 0" "$(current_rows)"

# Group "热键": a key pressed in the start key's control, then "保存热键": "启动/F3" names the new
# key at once, the choice is stored and comes back after a restart.
select_page 2 || fail "page 宏管理 is shown for the hot keys"
# shellcheck disable=SC2046
xclick $(dc ctl-centre "$MAIN" kStartKey)
xkey F9
dc click "$MAIN" kSaveHotKeys
dc wait-text "$MAIN" kStatusLog "系统提示：热键保存成功...." 3000 >/dev/null || fail "保存热键 is logged" "$(xs_log | tail -n 3)"
check_no_msgbox "保存热键 with three different keys"
check_eq "the start button names the new key" "启动/F9" "$(dc text "$MAIN" kStart)"
check_eq "the others keep theirs" "取消/F4 录制/F2" "$(dc text "$MAIN" kStop) $(dc text "$MAIN" kRecord)"
check_eq "the choice is stored" 120 "$(sql "SELECT 值 FROM 选项 WHERE 名称 = '启动热键'")"
d close "$MAIN"
xs_wait_exit 10 >/dev/null || xs_kill
xs_start || fail "the main window shows after the restart"
check_eq "the start button names it after the restart" "启动/F9" "$(dc text "$MAIN" kStart)"

acc_finish
