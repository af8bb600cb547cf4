#!/usr/bin/env bash
# The row being played: while a counted run of slow delay rows plays, the list draws that row
# drop-highlighted and follows the pass row by row; the row the user selected stays selected; the
# mark goes when the run ends.
# shellcheck source=acceptance/lib.sh source-path=SCRIPTDIR/../..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
acc_scenario 21_playing_row

store_reset
xs_start || fail "the main window shows"

if open_editor kAddDelay "$DELAY"; then
  for n in 1 2 3; do
    dc set-text "$DELAY" kDelayValue 2000
    dc click "$DELAY" kDelayAdd
    dc wait-rows "$MAIN" kList "$n" 3000 >/dev/null || fail "delay row $n is added"
  done
  d close "$DELAY"
  d wait-gone "$DELAY" 3000 >/dev/null
else
  fail "the delay editor opens"
fi
dc select-row "$MAIN" kList 2 >/dev/null
check_eq "no row is marked before a run" -1 "$(dc list-marked "$MAIN" kList)"

select_page 1 || fail "page 1 is shown"
pick "$MAIN" kRunMode 1
dc set-text "$MAIN" kRunCount 1
select_page 0 || fail "page 0 is shown"
dc click "$MAIN" kStart

# wait_marked <row> <ms>: until the list marks that row.
wait_marked() {
  local end=$(($(date +%s%N) / 1000000 + $2))
  while [ "$(($(date +%s%N) / 1000000))" -lt "$end" ]; do
    [ "$(dc list-marked "$MAIN" kList)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
wait_marked 0 5000 && pass "the first row is marked while it plays" || fail "the first row is marked while it plays"
wait_marked 1 5000 && pass "the mark follows the pass to the second row" || fail "the mark follows the pass to the second row"
shot main-playing-row "$MAIN"
check_eq "the user's selection stays on its row" 2 "$(dc list-selected "$MAIN" kList)"
expect_log "the pass ends" "系统提示：代码执行次数为：1" 15000
wait_marked -1 5000 && pass "the mark goes when the run ends" || fail "the mark goes when the run ends"
check_eq "the selection is still the user's" 2 "$(dc list-selected "$MAIN" kList)"

acc_finish
