#!/usr/bin/env bash
# Ctrl+C (SIGINT) and SIGTERM stop a run cleanly: the run's stop line, the held button released,
# exit codes 130 and 143; a signal during a counted run stops it as well.
# shellcheck source=acceptance/x11/lib.sh source-path=SCRIPTDIR/..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
x11_scenario 05_stop_by_signal

target_start 100 100 400 300 || exit 1
macro "$WORK/m.json" '{"mode": "loop", "loopIntervalMs": 100}' '[
  {"kind": "move", "x": 220, "y": 230},
  {"kind": "click", "button": "right", "action": "down"},
  {"kind": "delay", "ms": 60000}]'

for sig in INT TERM; do
  : >"$TARGET_RECORD"
  play_bg "$WORK/m.json"
  wait_out "系统提示：执行鼠标类操作成功...." 10 || fail "SIG$sig: the loop runs" "$(cat "$WORK/err")"
  sleep 0.2
  kill -"$sig" "$PLAY_PID"
  play_wait 5
  want=130
  [ "$sig" = TERM ] && want=143
  check_eq "SIG$sig: exit code $want" "$want" "$PLAY_RC"
  check_eq "SIG$sig: the stop is logged last" "系统提示：取消运行成功...." "$(tail -n 1 "$WORK/out")"
  check_eq "SIG$sig: the right button was released" "ButtonPress button=3 root=220,230
ButtonRelease button=3 root=220,230" "$(target_events | grep Button)"
  check_nothing_held "SIG$sig: nothing is held afterwards"
done

# A counted run of key rows only (no wait at all) is stopped too, between two rows.
macro "$WORK/keys.json" '{"mode": "count", "count": 100000}' '[{"kind": "keys", "codes": [17, 88]}]'
play_bg "$WORK/keys.json"
sleep 0.5
kill -INT "$PLAY_PID"
play_wait 5
check_eq "a counted run of key rows: exit code 130" 130 "$PLAY_RC"
check_nothing_held "a counted run of key rows: nothing held"
