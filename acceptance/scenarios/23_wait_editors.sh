#!/usr/bin/env bash
# Wait rows made in the window program without typing numbers: the mouse editor's capture key
# (F6, held while the editor is open) takes the point, its colour and the picture under the pointer
# over a painted target; "添加等待颜色" and "添加等待图像" add them. Page 1 adds a window wait for
# the process chosen there. "修改" changes a colour wait in the mouse editor and a window wait on
# page 1; the list and the store show each, and one counted pass plays them.
# shellcheck source=acceptance/lib.sh source-path=SCRIPTDIR/../..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
acc_scenario 23_wait_editors

# The target sits top left, clear of the main window and the mouse editor (both centred), so
# the pointer over it shows the target's colour.
store_reset
XSTARGET_PAINT="1:#3366CC" target_start 20 20 300 200
wait_until 10 grep -q PAINTED "$TARGET_RECORD" || fail "the target paints its colour"
xs_start || fail "the main window shows"

open_editor kAddMouse "$MOUSE" || fail "the mouse editor opens"
check_eq "the capture key is shown" "捕获键：F6" "$(dc text "$MOUSE" kWaitCaptureKey)"
check_eq "no picture yet" "图像：无" "$(dc text "$MOUSE" kWaitPictureSize)"
xfocus "$MOUSE" || fail "the mouse editor has the focus"
timeout 10 xdotool mousemove 150 120
if dc wait-text "$MOUSE" kMouseLiveColor "#3366CC" 5000 >/dev/null; then
  pass "the live readout shows the colour under the pointer"
else
  fail "the live readout shows the colour under the pointer" "$(dc text "$MOUSE" kMouseLiveColor)"
fi
xkey F6
if dc wait-text "$MOUSE" kWaitColor "#3366CC" 5000 >/dev/null; then
  pass "F6 takes the colour under the pointer"
else
  fail "F6 takes the colour under the pointer" "$(dc text "$MOUSE" kWaitColor)"
fi
check_eq "and its point" "150 120" "$(dc text "$MOUSE" kWaitPointX) $(dc text "$MOUSE" kWaitPointY)"
check_eq "and the 48 × 48 picture around it" "图像：48×48" "$(dc text "$MOUSE" kWaitPictureSize)"
shot mouse-editor-waits "$MOUSE"

dc click "$MOUSE" kWaitColorAdd
dc wait-rows "$MAIN" kList 1 3000 >/dev/null || fail "添加等待颜色 adds a row"
check_no_msgbox "添加等待颜色 with the captured values"
dc set-text "$MOUSE" kWaitMinMatch 95
dc click "$MOUSE" kWaitImageAdd
dc wait-rows "$MAIN" kList 2 3000 >/dev/null || fail "添加等待图像 adds a row"
check_eq "the list: a colour wait and a picture wait" \
  $'1\t1\t等待颜色\t150\t120\t#3366CC\t±10\t出现 停止\t10000ms\n2\t2\t等待图像\t\t\t48×48 移动\t±10 95%\t出现 停止\t10000ms' \
  "$(xs_rows)"
# A bad box is refused with its message and adds nothing.
dc set-text "$MOUSE" kWaitColor "blue"
dc click "$MOUSE" kWaitColorAdd
check_msgbox "a colour that is no #RRGGBB" "颜色必须写成#RRGGBB，例如 #FF0000" icon
d close "$MOUSE"
d wait-gone "$MOUSE" 3000 >/dev/null || fail "the mouse editor closes"

# The store keeps the picture as a PNG of what was under the pointer.
check_eq "the store: two rows, one picture" "2 1" "$(sql 'SELECT count(*) FROM 数据存放') $(sql 'SELECT count(*) FROM 图像')"
rm -f "$ACC_WORK/picture.png"
sql "SELECT writefile('$ACC_WORK/picture.png', PNG) FROM 图像" >/dev/null
check_eq "the picture: 48 × 48 of the target's colour" "48x48 srgb(51,102,204)" \
  "$(identify -format '%wx%h ' "$ACC_WORK/picture.png" 2>/dev/null)$(convert "$ACC_WORK/picture.png" -format '%[pixel:p{24,24}]' info: 2>/dev/null)"

# Page 1: a window wait for the target's process, made beside the process list.
select_page 1 || fail "page 1 is shown"
dc click "$MAIN" kRefreshProcesses
wait_until 10 pick_process xstarget.exe || fail "the process list holds xstarget.exe"
dc set-text "$MAIN" kWindowWaitTitle "xstarget"
pick "$MAIN" kWindowWaitState 1
dc set-text "$MAIN" kWindowWaitTimeoutMs 3000
pick "$MAIN" kWindowWaitOnTimeout 1
dc click "$MAIN" kWindowWaitAdd
dc wait-rows "$MAIN" kList 3 3000 >/dev/null || fail "添加等待窗口 adds a row"
check_no_msgbox "添加等待窗口 with a process chosen"
check_eq "the store: the window wait" "等待窗口|xstarget.exe|xstarget|激活 跳过|3000" \
  "$(sql "SELECT 类型,参数一,参数二,参数三,延迟 FROM 数据存放 WHERE 类型 = '等待窗口'")"
shot main-page1-window-wait "$MAIN"

# "修改" of the colour wait: a double click opens the mouse editor with its values.
select_page 0 || fail "page 0 is shown"
edit_row 0 "$MOUSE" || fail "修改 opens the mouse editor"
dc wait-text "$MOUSE" kWaitColorAdd "修改" 3000 >/dev/null || fail "its button reads 修改"
check_eq "the editor shows the row" "150 120 #3366CC" \
  "$(dc text "$MOUSE" kWaitPointX) $(dc text "$MOUSE" kWaitPointY) $(dc text "$MOUSE" kWaitColor)"
dc set-text "$MOUSE" kWaitTolerance 25
dc click "$MOUSE" kWaitColorAdd
dc wait-text "$MAIN" kStatusLog "系统提示：修改操作成功...." 3000 >/dev/null || fail "the edit is logged"
check_eq "the colour wait changed in place" "3 1|等待颜色|±25" \
  "$(sql 'SELECT count(*) FROM 数据存放') $(sql "SELECT ID,类型,参数二 FROM 数据存放 WHERE 类型 = '等待颜色'")"
check_eq "the button adds again" "添加等待颜色" "$(dc text "$MOUSE" kWaitColorAdd)"
d close "$MOUSE"
d wait-gone "$MOUSE" 3000 >/dev/null || fail "the mouse editor closes"

# "修改" of the window wait: page 1 shows it; made to wait for the window to be there.
# shellcheck disable=SC2046
xclick $(dc row-centre "$MAIN" kList 2) 1 2
if wait_until 5 test "$(dc tab-current "$MAIN" kTab)" = 1; then pass "修改 of a window wait shows page 1"; else fail "修改 of a window wait shows page 1"; fi
check_eq "its button reads 修改等待窗口" "修改等待窗口" "$(dc text "$MAIN" kWindowWaitAdd)"
check_eq "page 1 shows the row" "xstarget.exe xstarget 3000" \
  "$(dc text "$MAIN" kProcessCombo) $(dc text "$MAIN" kWindowWaitTitle) $(dc text "$MAIN" kWindowWaitTimeoutMs)"
pick "$MAIN" kWindowWaitState 0
dc click "$MAIN" kWindowWaitAdd
if wait_until 5 test "$(sql "SELECT 参数三 FROM 数据存放 WHERE 类型 = '等待窗口'")" = "出现 跳过"; then
  pass "the window wait changed in place"
else
  fail "the window wait changed in place" "$(sql 'SELECT * FROM 数据存放')"
fi
check_eq "still three rows" 3 "$(sql 'SELECT count(*) FROM 数据存放')"

# One counted pass plays what the editors made: the colour, the picture and the window are there.
pick "$MAIN" kRunMode 1
dc set-text "$MAIN" kRunCount 1
dc click "$MAIN" kSaveRunMode
dc click "$MAIN" kStart
expect_log "the pass ends" "系统提示：代码执行次数为：1" 20000
check_eq "the three waits were met" 3 "$(xs_log | grep -cE '^系统提示：等待成功，用时[0-9]+毫秒')"
xs_stop
target_stop
acc_finish
