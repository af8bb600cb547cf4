#!/usr/bin/env bash
# A macro whose key rows send the program's own hot keys (F3, F4, F2) into a target: the target
# gets every key, the run goes on to its end (no "取消运行成功"), and the hot keys still work after.
# shellcheck source=acceptance/lib.sh source-path=SCRIPTDIR/../..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
acc_scenario 16_key_rows_and_hot_keys

store_reset
target_start 100 60 400 200
xs_start || fail "the main window shows"

n=0
for k in 114 115 113; do
  n=$((n + 1))
  add_key_row "$k" "$n"
done
select_page 1 || fail "page 1 is shown"
pick "$MAIN" kRunMode 1
dc set-text "$MAIN" kRunCount 2

# "启动" with the target focused: the rows' F3, F4 and F2 go to the target.
xfocus target || fail "the target has the focus"
dc click "$MAIN" kStart
if wait_until 15 log_count_at_least "系统提示：代码执行次数为：2" 1; then pass "the run goes on to its end"; else fail "the run goes on to its end" "$(xs_log | tail -n 5)"; fi
check_lacks "no row stopped the run" "$(xs_log)" "取消运行成功"
check_lacks "no row started a recording" "$(xs_log)" "开始录制"
wait_until 10 target_key_count_at_least 113 2
check_eq "the target got F3, F4 and F2 on each pass" "114 115 113 114 115 113 " "$(target_keys)"

# The program's keys are its own again: F3 from the keyboard starts the next run.
xfocus target || fail "the target has the focus again"
xkey F3
# A counted run does not reset the pass count: its two passes are the 3rd and 4th.
if wait_until 15 log_count_at_least "系统提示：代码执行次数为：4" 1; then pass "F3 still starts a run"; else fail "F3 still starts a run" "$(xs_log | tail -n 5)"; fi
wait_until 10 target_key_count_at_least 113 4
check_eq "the second run's keys reached the target too" "114 115 113 114 115 113 114 115 113 114 115 113 " \
  "$(target_keys)"

acc_finish
