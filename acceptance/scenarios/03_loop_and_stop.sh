#!/usr/bin/env bash
# "无限循环" with a 1,000 ms interval: F3 starts passes one interval apart; F4 in the middle of a
# long delay row ends the run at once: the rows after the delay never reach the target, no pass
# follows, and the title returns to "星梭2.5.2".
# shellcheck source=acceptance/lib.sh source-path=SCRIPTDIR/../..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
acc_scenario 03_loop_and_stop

readonly PX=260 PY=150
store_reset
target_start 100 60 400 200
xs_start || fail "the main window shows"

# move, left click, key B, a 4 s delay, key C
add_move_row "$PX" "$PY" 1
dc click "$MOUSE" kMouseAdd
dc wait-rows "$MAIN" kList 2 3000 >/dev/null
d close "$MOUSE"
open_editor kAddKeys "$KEYS" || fail "the key editor opens"
dc set-text "$KEYS" kKey1 66
dc click "$KEYS" kKeyAdd
dc wait-rows "$MAIN" kList 3 3000 >/dev/null
open_editor kAddDelay "$DELAY" || fail "the delay editor opens"
dc set-text "$DELAY" kDelayValue 4000
dc click "$DELAY" kDelayAdd
dc wait-rows "$MAIN" kList 4 3000 >/dev/null
d close "$DELAY"
dc set-text "$KEYS" kKey1 67
dc click "$KEYS" kKeyAdd
dc wait-rows "$MAIN" kList 5 3000 >/dev/null
d close "$KEYS"
check_eq "five operations" $'鼠标移动\n鼠标点击\n键盘操作\n延迟\n键盘操作' "$(xs_rows | cut -f3)"

# Loop interval 1000 ms.
select_page 1 || fail "page 1 is shown"
dc set-text "$MAIN" kLoopInterval 1000
dc click "$MAIN" kSaveInterval
check_msgbox "修改 1000" "运行时间修改成功" none
check_eq "the store holds the interval" 1000 "$(sql 'SELECT 运行时间 FROM 运行时间 WHERE 编号=1')"
check_eq "the run mode is 无限循环" 0 "$(dc cursel "$MAIN" kRunMode)"

xfocus target
xkey F3
if d wait-title "$MAIN" "$TITLE_RUNNING" 3000; then pass "F3 marks the title"; else fail "F3 marks the title" "$(xs_title)"; fi
xkey F3
sleep 0.3
check_eq "a second F3 changes nothing" "$TITLE_RUNNING" "$(xs_title)"
check_eq "软件正在运行 logged once" 1 "$(xs_log | grep -c '^系统提示：软件正在运行....$')"

# Wait until the second pass sits in its delay: its key B is the third key line.
in_delay=""
for _ in $(seq 1 120); do
  if [ "$(xs_log | grep -c '^系统提示：执行键盘类操作成功....$')" -ge 3 ]; then in_delay=1; break; fi
  sleep 0.1
done
if [ -n "$in_delay" ]; then
  pass "the second pass reaches its delay"
else
  fail "the second pass reaches its delay" "$(xs_log | tail -n 6)"
fi
check_has "the first pass is counted" "$(xs_log)" "系统提示：代码执行次数为：1"

before_stop=$(wc -l <"$TARGET_RECORD")
# The driver already watches the title when F4 goes out, so its start-up is not in the figure.
( d wait-title "$MAIN" "$TITLE_IDLE" 10000 && date +%s%N >"$ACC_WORK/stopped" ) &
watcher=$!
sleep 0.6
t0=$(date +%s%N)
xkey F4
wait "$watcher"
if [ -s "$ACC_WORK/stopped" ]; then
  ms=$((($(cat "$ACC_WORK/stopped") - t0) / 1000000))
  pass "F4 gives back the title"
  echo "    info  F4 to title restored: ${ms} ms (xdotool, a 20 ms poll and the driver's exit included)"
  if [ "$ms" -lt 3000 ]; then pass "the stop took less than 3 s"; else fail "the stop took less than 3 s" "${ms} ms"; fi
else
  fail "F4 gives back the title" "$(xs_title)"
fi
dc wait-text "$MAIN" kStatusLog "系统提示：取消运行成功...." 3000 >/dev/null || fail "the stop is logged"
log_at_stop="$(xs_log)"

# The rest of the delay, key C and another interval would all have come by now.
sleep 5
late="$(tail -n +"$((before_stop + 1))" "$TARGET_RECORD" | grep -v 'WM_MOUSEMOVE\|FOCUS\|vk=115 ' | cut -d' ' -f2-)"
check_eq "no input reaches the target after F4" "" "$late"
check_eq "no pass and no line after the stop" "$log_at_stop" "$(xs_log)"
check_eq "the title stays 星梭2.5.2" "$TITLE_IDLE" "$(xs_title)"
check_eq "keys at the target: B C B, no C after the stop" $'66\n67\n66' \
  "$(target_events | sed -n 's/^WM_KEYDOWN vk=\([0-9]*\) .*/\1/p' | grep -v '^115$')"
check_eq "two clicks reached the target" 2 "$(target_events | grep -c "WM_LBUTTONDOWN .*screen=$PX,$PY")"
# Pass 1 ends with key C; pass 2's click comes one interval plus the 500 ms after its move later.
awk '/WM_KEYUP vk=67 / && !c {c=$1} c && /WM_LBUTTONDOWN/ && $1 > c && !n {n=$1}
     END {if (c && n) printf "    info  end of pass 1 to the click of pass 2: %.0f ms (interval 1000 + 500 after the move)\n", n - c}' \
  "$TARGET_RECORD"
buttons_down="$(target_events | grep -c 'BUTTONDOWN')"
buttons_up="$(target_events | grep -c 'BUTTONUP')"
check_eq "every button pressed was released" "$buttons_down" "$buttons_up"

acc_finish
