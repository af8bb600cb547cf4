#!/usr/bin/env bash
# "输入文本" rows: the key editor's text box and its own button "添加文本" add one (an empty box is
# refused); the list shows the text cut after 20 characters, the store keeps it whole; a counted
# pass types it into the focused target as WM_CHARs, the emoji as its surrogate pair; "修改"
# fills the box and turns only "添加文本" into "修改"; after a restart the row reads back whole.
# shellcheck source=acceptance/lib.sh source-path=SCRIPTDIR/../..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
acc_scenario 15_text_row

readonly TEXT="你好😀ABCDEFGHIJKLMNOPQRSTUVWXYZ"  # 29 characters, the emoji one of them
readonly SHOWN="你好😀ABCDEFGHIJKLMNOPQ…"
EDITED="改😀$(printf 'z%.0s' {1..58})"  # 60 characters: more than any other row's 参数一 holds
EDITED_SHOWN="改😀$(printf 'z%.0s' {1..18})…"
readonly EDITED EDITED_SHOWN
store_reset
target_start 100 60 400 200
xs_start || fail "the main window shows"

if open_editor kAddKeys "$KEYS"; then
  pass "the key editor opens"
  check_eq "its text button" "添加文本" "$(dc text "$KEYS" kKeyTextAdd)"
  check_eq "the key button is still 添加" "添加" "$(dc text "$KEYS" kKeyAdd)"
  dc click "$KEYS" kKeyTextAdd
  check_msgbox "an empty text" "输入文本不能为空" icon
  dc set-text "$KEYS" kKeyText "$TEXT"
  shot editor-keys-text "$KEYS"
  dc click "$KEYS" kKeyTextAdd
  dc wait-text "$MAIN" kStatusLog "系统提示：成功添加文本输入操作...." 3000 >/dev/null || fail "the add is logged"
  check_no_msgbox "a text of 29 characters"
  check_eq "the box is emptied" "" "$(dc text "$KEYS" kKeyText)"
  d close "$KEYS"
else
  fail "the key editor opens"
fi
check_eq "the list shows the text cut after 20 characters" "1	1	输入文本	0	0	$SHOWN	0	0	0" "$(xs_rows)"
check_eq "the store keeps the whole text" "输入文本|$TEXT|29" "$(sql 'SELECT 类型,参数一,length(参数一) FROM 数据存放')"
shot main-text-row "$MAIN"

# One counted pass with the target focused.
select_page 1 || fail "page 1 is shown"
pick "$MAIN" kRunMode 1
dc set-text "$MAIN" kRunCount 1
xfocus target
xkey F3
if dc wait-text "$MAIN" kStatusLog "系统提示：代码执行次数为：1" 10000 >/dev/null; then
  pass "the pass ends"
else
  fail "the pass ends" "$(xs_log | tail -n 5)"
fi
check_has "the row's line" "$(xs_log)" "系统提示：执行文本输入操作成功...."
sleep 0.5
want="20320 22909 55357 56832"
for c in {65..90}; do want+=" $c"; done
check_eq "the target got every character, the emoji as a surrogate pair" "$want" \
  "$(target_events | awk '/^WM_CHAR/ { sub(/ch=/, "", $2); printf "%s%s", (n++ ? " " : ""), $2 }')"

# "修改" from the row menu: the key editor with the text in the box.
select_page 0 || fail "page 0 is shown"
if edit_row 0 "$KEYS"; then
  pass "a double click opens the key editor"
  check_eq "the box holds the whole text" "$TEXT" "$(dc text "$KEYS" kKeyText)"
  check_eq "添加文本 reads 修改" "修改" "$(dc text "$KEYS" kKeyTextAdd)"
  check_eq "添加 stays" "添加" "$(dc text "$KEYS" kKeyAdd)"
  dc set-text "$KEYS" kKeyText "$EDITED"
  dc click "$KEYS" kKeyTextAdd
  dc wait-text "$MAIN" kStatusLog "系统提示：修改操作成功...." 3000 >/dev/null || fail "the change is logged"
  check_eq "the button reads 添加文本 again" "添加文本" "$(dc text "$KEYS" kKeyTextAdd)"
  d close "$KEYS"
else
  fail "a double click opens the key editor"
fi
check_eq "the row changed in its place" "1	1	输入文本	0	0	$EDITED_SHOWN	0	0	0" "$(xs_rows)"

d close "$MAIN"
xs_wait_exit 10 >/dev/null || xs_kill
xs_start || fail "the main window shows after the restart"
check_eq "after the restart the row is the same" "1	1	输入文本	0	0	$EDITED_SHOWN	0	0	0" "$(xs_rows)"
# The row as read back from the store, whole, in the editor's box.
if edit_row 0 "$KEYS"; then
  check_eq "修改 after the restart shows all 60 characters" "$EDITED" "$(dc text "$KEYS" kKeyText)"
  d close "$KEYS"
else
  fail "a double click opens the key editor after the restart"
fi

acc_finish
