#!/usr/bin/env bash
# "窗口复位" rows: "添加复位操作" on page 1 adds one for the chosen process and the two boxes; a
# run puts the target window back there (size kept) before going on, and logs it; with the
# program gone the row is skipped with its own line and the run goes on. "修改" on the row edits
# it on page 1.
# shellcheck source=acceptance/lib.sh source-path=SCRIPTDIR/../..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
acc_scenario 13_place_row

store_reset
target_start 100 60 400 200
xs_start || fail "the main window shows"
select_page 1 || fail "page 1 is shown"
check_eq "the button is on page 1" 1 "$(dc visible "$MAIN" kAddPlace)"
check_eq "its caption" "添加复位操作" "$(dc text "$MAIN" kAddPlace)"
dc click "$MAIN" kRefreshProcesses
sleep 0.5
pick_process xstarget.exe || fail "the list holds xstarget.exe"
dc set-text "$MAIN" kPositionX 150
dc set-text "$MAIN" kPositionY 250
dc click "$MAIN" kAddPlace
dc wait-text "$MAIN" kStatusLog "系统提示：成功添加窗口复位操作...." 3000 >/dev/null || fail "the add is logged"
check_no_msgbox "添加复位操作 with a process chosen"
check_eq "the list shows the row" "1	1	窗口复位	150	250	xstarget.exe	0	0	0" "$(xs_rows)"
check_eq "the store holds it" "窗口复位|150|250|xstarget.exe" "$(sql 'SELECT 类型,坐标X,坐标Y,参数一 FROM 数据存放')"
shot main-page1-place "$MAIN"

# Move the target away with 复位, then one counted pass puts it back.
dc set-text "$MAIN" kPositionX 300
dc set-text "$MAIN" kPositionY 20
dc click "$MAIN" kResetWindow
check_rect "复位 moved the target away" target "20 300 420 500"
pick "$MAIN" kRunMode 1
dc set-text "$MAIN" kRunCount 1
dc click "$MAIN" kStart
expect_log "the pass ends" "系统提示：代码执行次数为：1" 10000
check_eq "the row put the target back, same size" "250 150 650 350" "$(d rect target)"
check_has "the row's line" "$(xs_log)" "系统提示：执行窗口复位操作成功...."

# Without the program the row is skipped and the pass still ends.
target_stop
dc click "$MAIN" kStart
expect_log "a missing program is said" "系统提示：未找到进程xstarget.exe的窗口，跳过窗口复位...." 10000
# The pass count goes on from the run before (only a stop sets it back).
dc wait-text "$MAIN" kStatusLog "系统提示：代码执行次数为：2" 5000 >/dev/null || fail "the pass goes on to its end"
check_eq "the log ends with the skip and the count" \
  $'系统提示：未找到进程xstarget.exe的窗口，跳过窗口复位....\n系统提示：代码执行次数为：2' "$(xs_log | grep . | tail -n 2)"

# Nothing chosen in the process list: refused with a message, nothing added.
dc click "$MAIN" kRefreshProcesses
sleep 0.5
# CB_SETCURSEL with -1 empties the selection (and reports it as a failure, so the driver fails).
d select "$MAIN" "${ID[kProcessCombo]}" -1 >/dev/null || true
check_eq "no process is chosen" -1 "$(dc cursel "$MAIN" kProcessCombo)"
dc click "$MAIN" kAddPlace
check_msgbox "添加复位操作 without a process" "请先在“进程名”中选择一个进程（可先点“刷新进程表”）" icon
check_eq "nothing was added" 1 "$(sql 'SELECT count(*) FROM 数据存放')"

# "修改" on the row (a double click): page 1 shows its process and edges, the button reads
# "修改复位操作"; using it changes the row in its place, with its number kept.
select_page 0 || fail "page 0 is shown"
# shellcheck disable=SC2046
xclick $(dc row-centre "$MAIN" kList 0) 1 2
if dc wait-text "$MAIN" kAddPlace "修改复位操作" 3000 >/dev/null; then
  pass "a double click on the row shows its editor"
  check_eq "on page 1" 1 "$(dc tab-current "$MAIN" kTab)"
  check_eq "with its process" xstarget.exe "$(dc text "$MAIN" kProcessCombo)"
  check_eq "and its edges" "150 250" "$(dc text "$MAIN" kPositionX) $(dc text "$MAIN" kPositionY)"
  dc set-text "$MAIN" kPositionX 160
  dc click "$MAIN" kAddPlace
  dc wait-text "$MAIN" kStatusLog "系统提示：修改操作成功...." 3000 >/dev/null || fail "the change is logged"
  check_eq "the button reads 添加复位操作 again" "添加复位操作" "$(dc text "$MAIN" kAddPlace)"
else
  fail "a double click on the row shows its editor" "$(dc text "$MAIN" kAddPlace)"
fi
check_eq "the row changed in its place" "1	1	窗口复位	160	250	xstarget.exe	0	0	0" "$(xs_rows)"
check_eq "the store changed its record" "1|160|250" "$(sql 'SELECT ID,坐标X,坐标Y FROM 数据存放')"

acc_finish
