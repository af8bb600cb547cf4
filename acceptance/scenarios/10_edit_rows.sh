#!/usr/bin/env bash
# Rows edited in place: a double click opens the row's editor with its values and its button
# reading "修改"; the change keeps the row's place and store ID. Ctrl+Up moves a row, the row
# menu copies one, a drag with the left button moves one, Delete removes one; after a restart the
# order is the stored one.
# shellcheck source=acceptance/lib.sh source-path=SCRIPTDIR/../..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
acc_scenario 10_edit_rows

add_delay_row() {  # <ms> <n>: through the delay editor, which stays open
  open_editor kAddDelay "$DELAY" || { fail "the delay editor opens"; return; }
  dc set-text "$DELAY" kDelayValue "$1"
  dc click "$DELAY" kDelayAdd
  dc wait-rows "$MAIN" kList "$2" 3000 >/dev/null || fail "delay $1 is added"
}
row_point() { dc row-centre "$MAIN" kList "$1"; }
fields() { xs_rows | cut -f1-5,9 | tr '\t' ' '; }
store_order() { sql 'SELECT ID FROM 数据存放 ORDER BY 顺序 NULLS LAST, ID' | tr '\n' ' '; }

store_reset
xs_start || fail "the main window shows"
add_delay_row 100 1
d close "$DELAY"
add_move_row 300 400 2
d close "$MOUSE"
add_delay_row 300 3
d close "$DELAY"
d wait-gone "$DELAY" 3000 >/dev/null
check_eq "three rows" $'1 1 延迟 0 0 100\n2 2 鼠标移动 300 400 0\n3 3 延迟 0 0 300' "$(fields)"

# A double click on the move: the mouse editor in "修改" mode, filled from the row.
# shellcheck disable=SC2046
xclick $(row_point 1) 1 2
if d wait-window "$MOUSE" 5000 >/dev/null; then
  pass "a double click opens the mouse editor"
  check_eq "its button reads 修改" "修改" "$(dc text "$MOUSE" kMouseAdd)"
  check_eq "it shows a move" 1 "$(dc cursel "$MOUSE" kMouseType)"
  check_eq "with the row's X and Y" "300 400" "$(dc text "$MOUSE" kMouseX) $(dc text "$MOUSE" kMouseY)"
  dc set-text "$MOUSE" kMouseX 350
  shot editor-mouse-edit "$MOUSE"
  dc click "$MOUSE" kMouseAdd
  dc wait-text "$MAIN" kStatusLog "系统提示：修改操作成功...." 3000 >/dev/null || fail "the change is logged"
  check_eq "the button reads 添加 again" "添加" "$(dc text "$MOUSE" kMouseAdd)"
  d close "$MOUSE"
else
  fail "a double click opens the mouse editor"
fi
check_eq "the row changed in its place, its numbers kept" $'1 1 延迟 0 0 100\n2 2 鼠标移动 350 400 0\n3 3 延迟 0 0 300' "$(fields)"
check_eq "the store changed record 2" "2|350|400" "$(sql 'SELECT ID,坐标X,坐标Y FROM 数据存放 WHERE 类型 = "鼠标移动"')"

# Ctrl+Up on the third row. The editor has just been closed: a click that lands while the main
# window is taking the activation back may select nothing, so the click is made again until the
# row is selected (the check is on the selection, not on a time).
row3_selected() { [ "$(dc list-selected "$MAIN" kList)" = 2 ]; }
for _ in 1 2 3; do
  # shellcheck disable=SC2046
  xclick $(row_point 2) 1
  wait_until 3 row3_selected && break
done
check_eq "row 3 selected" 2 "$(dc list-selected "$MAIN" kList)"
xkey ctrl+Up
dc wait-text "$MAIN" kStatusLog "系统提示：移动操作成功...." 3000 >/dev/null || fail "the move up is logged"
check_eq "Ctrl+Up moved it above the move" $'1 1 延迟 0 0 100\n2 3 延迟 0 0 300\n3 2 鼠标移动 350 400 0' "$(fields)"
check_eq "it stays selected" 1 "$(dc list-selected "$MAIN" kList)"

# "复制" from the row menu (its second item) on the first row.
# shellcheck disable=SC2046
xclick $(row_point 0) 1
# shellcheck disable=SC2046
xclick $(row_point 0) 3
if d wait-window menu 1500 >/dev/null; then
  menu_choose 1 "$ROW_MENU_ITEMS"
  d wait-gone menu 3000 >/dev/null
  dc wait-text "$MAIN" kStatusLog "系统提示：复制操作成功...." 3000 >/dev/null || fail "the copy is logged"
else
  fail "the row menu opens"
fi
check_eq "the copy is right below, with a new record" \
  $'1 1 延迟 0 0 100\n2 4 延迟 0 0 100\n3 3 延迟 0 0 300\n4 2 鼠标移动 350 400 0' "$(fields)"

# The move row dragged with the left button to the top.
read -r fx fy <<<"$(row_point 3)"
read -r _ ty <<<"$(row_point 0)"
timeout 10 xdotool mousemove "$fx" "$fy" sleep 0.1 mousedown 1 sleep 0.1 \
  mousemove "$fx" $((fy - 6)) sleep 0.1 mousemove "$fx" $((ty - 6)) sleep 0.2 mousemove "$fx" $((ty - 5)) sleep 0.2 mouseup 1
moves() { xs_log | grep -c '^系统提示：移动操作成功....$'; }
for _ in $(seq 30); do [ "$(moves)" -ge 2 ] && break; sleep 0.1; done
check_eq "the drag is logged as a move" 2 "$(moves)"
check_eq "the dragged row is first" \
  $'1 2 鼠标移动 350 400 0\n2 1 延迟 0 0 100\n3 4 延迟 0 0 100\n4 3 延迟 0 0 300' "$(fields)"

# Delete on the selected copy.
# shellcheck disable=SC2046
xclick $(row_point 2) 1
xkey Delete
dc wait-rows "$MAIN" kList 3 3000 >/dev/null || fail "Delete removes the row"
check_eq "the store keeps its order" "2 1 3 " "$(store_order)"

d close "$MAIN"
xs_wait_exit 10 >/dev/null || xs_kill
xs_start || fail "the main window shows after the restart"
check_eq "after the restart the order is the stored one" \
  $'1 2 鼠标移动 350 400 0\n2 1 延迟 0 0 100\n3 3 延迟 0 0 300' "$(fields)"

acc_finish
