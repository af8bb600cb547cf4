#!/usr/bin/env bash
# `xingsuo.exe --play NAME [--count N]` into the running copy: played without taking the
# foreground or opening a box, the current macro left as it is, exit 0; an unknown name or a run
# already on: exit 1, the running copy's log and standard error say why. With no copy running,
# --play starts the program, which plays once its window is up.
# The program's own texts quote names with “ and ”.
# shellcheck disable=SC1111
# shellcheck source=acceptance/lib.sh source-path=SCRIPTDIR/../..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
acc_scenario 18_play_command

store_reset
target_start 100 60 400 200
xs_start || fail "the main window shows"

# A macro "Demo": a key A and a 1.5 s delay, counted, 2 passes.
dc click "$MAIN" kNewMacro
if d wait-window "$INPUT" 5000 >/dev/null; then
  dc set-text "$INPUT" kInputText "Demo"
  dc click "$INPUT" kInputOk
  dc wait-text "$MAIN" kStatusLog "系统提示：新建宏成功...." 3000 >/dev/null || fail "新建 is logged"
else
  fail "the input box opens"
fi
dc click "$MAIN" kMakeCurrent  # the new macro is the one selected
dc wait-text "$MAIN" kStatusLog "系统提示：当前宏：Demo...." 3000 >/dev/null || fail "Demo is current"
add_key_row 65 1
add_delay_row 1500 2
select_page 1 || fail "page 1 is shown"
pick "$MAIN" kRunMode 1
dc set-text "$MAIN" kRunCount 2
dc click "$MAIN" kSaveRunMode
expect_log "the run mode is saved" "系统提示：修改成功！" 3000
# 默认宏 is current again: --play plays Demo and leaves it so.
dc select-row "$MAIN" kMacroList 0
dc click "$MAIN" kMakeCurrent
dc wait-text "$MAIN" kStatusLog "系统提示：当前宏：默认宏...." 3000 >/dev/null || fail "默认宏 is current again"

# A run is on (默认宏's loop, until it is stopped): a request is refused.
dc click "$MAIN" kStart
d wait-title "$MAIN" "$TITLE_RUNNING" 5000 >/dev/null || fail "the loop runs"
second_start --play Demo
check_eq "--play during a run ends with 1" 1 "$SECOND_RC"
check_has "standard error says why" "$SECOND_ERR" "正在运行或录制，宏“Demo”未启动"
expect_log "the running copy's log says why" "系统提示：命令行请求：正在运行或录制，宏“Demo”未启动...." 5000
check_eq "默认宏 stays current" "● 默认宏" "$(dc list-rows "$MAIN" kMacroList | cut -f1 | grep '●')"
dc click "$MAIN" kStop
expect_log "the loop is stopped" "系统提示：取消运行成功...." 5000

# --play into the running copy, the target focused: keys to the target, no foreground taken.
xfocus target || fail "the target has the focus"
second_start --play demo
check_eq "--play into the running copy ends with 0" 0 "$SECOND_RC"
check_eq "and says nothing" "" "$SECOND_ERR"
expect_log "the running copy logs the start" "系统提示：命令行启动宏“Demo”...." 5000
check_eq "默认宏 is still current" "● 默认宏" "$(dc list-rows "$MAIN" kMacroList | cut -f1 | grep '●')"
expect_log "the requested run ends" "系统提示：代码执行次数为：2" 15000
check "the target keeps the foreground" d wait-foreground target 1000
check_no_msgbox "no message box for --play"
wait_until 10 target_key_count_at_least 65 2
check_eq "the target got A on each pass" "65 65 " "$(target_keys)"

second_start --play DEMO --count 3
check_eq "--play --count ends with 0" 0 "$SECOND_RC"
if wait_until 15 target_key_count_at_least 65 5; then pass "--count 3 plays three passes"; else fail "--count 3 plays three passes" "$(target_keys)"; fi
wait_until 15 log_count_at_least "系统提示：代码执行次数为：5" 1 || fail "the counted run ends" "$(xs_log | tail -n 5)"

second_start --play Nobody
check_eq "an unknown name ends with 1" 1 "$SECOND_RC"
check_has "standard error names it" "$SECOND_ERR" "没有这个名称的宏：“Nobody”"
expect_log "the running copy's log names it" "系统提示：命令行请求：没有这个名称的宏：“Nobody”...." 5000
second_start --play
check_eq "--play without a name ends with 1" 1 "$SECOND_RC"
check_has "and shows the usage" "$SECOND_ERR" "用法：xingsuo.exe"
check_no_msgbox "no message box for a refused request"

# No copy running: --play starts the program, which plays once its window is up.
xs_stop
check_eq "the first copy has ended" 0 "$(d count "$MAIN")"
xfocus target || fail "the target has the focus"
before="$(target_keys | tr ' ' '\n' | grep -c -x 65)"
XS_RUNS=$((XS_RUNS + 1))
XS_RC_FILE="$ACC_WORK/xingsuo.$XS_RUNS.rc"
XS_PID_FILE="$ACC_WORK/xingsuo.$XS_RUNS.pid"
(
  timeout -k 2 150 wine "$XS_EXE" --play demo --count 1 </dev/null >>"$ACC_WORK/xingsuo.out" 2>&1 &
  echo $! >"$XS_PID_FILE"
  wait $!
  echo $? >"$XS_RC_FILE"
) &
d wait-window "$MAIN" 15000 >/dev/null || fail "the window shows"
expect_log "the new copy plays the macro" "系统提示：代码执行次数为：1" 15000
if wait_until 15 target_key_count_at_least 65 $((before + 1)); then pass "its key reached the target"; else fail "its key reached the target"; fi

acc_finish
