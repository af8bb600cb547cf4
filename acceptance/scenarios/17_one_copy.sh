#!/usr/bin/env bash
# One copy at a time: a second start brings the first window to the front and ends with 0, with no
# second window and no box; when the first copy does not answer (stopped), the second start says
# so in a message box after 5 s and ends with 1.
# shellcheck source=acceptance/lib.sh source-path=SCRIPTDIR/../..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
acc_scenario 17_one_copy

store_reset
target_start 100 60 400 200
xs_start || fail "the main window shows"

# A second start with no arguments: the first window comes to the front, the start ends with 0.
xfocus target || fail "the target has the focus"
# shellcheck disable=SC2119  # no arguments: the window is asked for
second_start
check_eq "a second start ends with 0" 0 "$SECOND_RC"
check_eq "one main window" 1 "$(d count "$MAIN")"
check "the first window comes to the front" d wait-foreground "$MAIN" 5000
check_no_msgbox "no message box"

# A first copy that does not answer (stopped): the second start says so in a message box.
# The wine process of the first copy: the child of the timeout that xs_launch started.
unix_pid="$(pgrep -P "$(cat "$XS_PID_FILE")" | head -n 1)"
if [ -n "$unix_pid" ] && kill -STOP "$unix_pid" 2>/dev/null; then
  (timeout -k 2 30 wine "$XS_EXE" </dev/null >/dev/null 2>&1; echo $? >"$ACC_WORK/hung.rc") &
  # The box comes after the 5 s the second start waits for an answer.
  d wait-window msgbox 20000 >/dev/null || fail "a message box shows within 20 s"
  check_msgbox "a first copy that does not answer" \
    "星梭已经在运行，但它在5秒内没有应答（可能正在关闭，或没有响应）。请稍后再试，或在任务管理器中结束它。" icon
  wait_until 10 test -s "$ACC_WORK/hung.rc"
  check_eq "and ends with 1" 1 "$(cat "$ACC_WORK/hung.rc" 2>/dev/null)"
  kill -CONT "$unix_pid"
else
  fail "the first copy's process is found and stopped"
fi
check "the first copy goes on" dc wait-text "$MAIN" kStatusLog "系统提示：软件初始化成功..." 5000

acc_finish
