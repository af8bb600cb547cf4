#!/usr/bin/env bash
# xingsuo-rec records what XTEST sends (--include-synthetic; left out without it) into the rows
# the window records: a "窗口复位" row for the target's window (found through _NET_WM_PID), a
# click, a double click, a drag, a chord, a wheel notch, a key, with delays. Ended by SIGINT and
# by F2 (grabbed, not recorded), started with both signals ignored; each row listed as it comes,
# then the file's name; the file plays back with xingsuo-play into the same target, which
# receives the same presses at the same points. Bad arguments exit 1, no display exits 2.
# shellcheck source=acceptance/x11/lib.sh source-path=SCRIPTDIR/..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
x11_scenario 11_record
REC="$X11_BIN/xingsuo-rec"
[ -x "$REC" ] || { fail "xingsuo-rec is built" "missing $REC"; exit 1; }

REC_PID=""
rec_end() {
  local rc=$?
  if [ -n "$REC_PID" ]; then kill -KILL "$REC_PID" 2>/dev/null; fi
  (exit "$rc")
  x11_scenario_end
}
trap rec_end EXIT

# rec_start <args...>: the recorder in the background with SIGINT and SIGTERM ignored (as a
# script's background job and nohup start it), until it says it records.
rec_start() {
  : >"$WORK/rec.out"
  : >"$WORK/rec.err"
  (trap '' INT TERM; exec "$REC" "$@" >"$WORK/rec.out" 2>"$WORK/rec.err") &
  REC_PID=$!
  local i
  for i in $(seq 1 200); do
    grep -q "开始录制" "$WORK/rec.err" && return 0
    kill -0 "$REC_PID" 2>/dev/null || break
    sleep 0.05
  done
  fail "the recorder starts" "$(cat "$WORK/rec.err")"
  return 1
}
rec_wait() {  # until the recorder exits (at most 15 s); REC_RC
  local i
  for i in $(seq 1 300); do
    kill -0 "$REC_PID" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$REC_PID" 2>/dev/null && { fail "the recorder ends"; kill -KILL "$REC_PID"; }
  wait "$REC_PID"
  REC_RC=$?
  REC_PID=""
}
# rec_wait_rows <n>: until the recorder has listed n rows (at most 15 s).
rec_wait_rows() {
  local i
  for i in $(seq 1 300); do
    [ "$(grep -c '^第' "$WORK/rec.out")" -ge "$1" ] && return 0
    sleep 0.05
  done
  fail "the recorder lists $1 rows" "$(cat "$WORK/rec.out")"
}
# The rows of a file as the player's dry run lists them, without the times and the delays; a
# place or wheel row by its kind alone.
rows_of() {
  "$PLAY" --dry-run "$1" | sed -n 's/^ *[0-9.]*  第[0-9]*行  //p' | grep -v '^延迟' |
    sed 's/^\(窗口复位\|鼠标滚轮\).*/\1/'
}
# Presses and releases of buttons with their points, and key presses, as the target saw them.
presses() { target_events | grep -E '^(ButtonPress|ButtonRelease|KeyPress)' | sed 's/ text=.*//'; }

target_start 100 100 400 300 || exit 1

# ---- SIGINT ----
rec_start "$WORK/r1.json" --include-synthetic --name "测试录制" || exit 1
: >"$TARGET_RECORD"
xdotool mousemove 150 160 click 1
sleep 0.3
xdotool mousemove 200 210 click --repeat 2 --delay 80 1
sleep 0.6
xdotool mousemove 220 230 mousedown 1 sleep 0.1 mousemove 300 280 sleep 0.1 mouseup 1
sleep 0.3
xdotool key ctrl+shift+a
sleep 0.2
xdotool mousemove 250 250 click 4
sleep 0.4
xdotool key b
rec_wait_rows 19
for _ in $(seq 1 200); do  # the target may still be reading the last key
  presses | grep -q 'KeyPress key=[0-9]* sym=b$' && break
  sleep 0.05
done
recorded="$(presses)"
kill -INT "$REC_PID"
rec_wait
check_eq "SIGINT: exit code 0" 0 "$REC_RC"
check_eq "SIGINT: the file's name is the last line" "$WORK/r1.json" "$(tail -n 1 "$WORK/rec.out")"
want_rows='窗口复位
鼠标移动  x=150 y=160
鼠标点击  button="left" action="click"
鼠标移动  x=200 y=210
鼠标点击  button="left" action="double"
鼠标移动  x=220 y=230
鼠标点击  button="left" action="down"
鼠标移动  x=300 y=280
鼠标点击  button="left" action="up"
键盘操作  codes=[17,16,65]
鼠标移动  x=250 y=250
鼠标滚轮
键盘操作  codes=[66]'
check_eq "SIGINT: the rows, delays between them" "$want_rows" "$(rows_of "$WORK/r1.json")"
check_eq "SIGINT: each row was listed as it came" "$("$PLAY" --dry-run "$WORK/r1.json" | sed -n 's/^ *[0-9.]*  //p')" \
  "$(grep '^第' "$WORK/rec.out")"
check_has "SIGINT: the name, count mode, one pass, no pause" "$(tr -d ' \n' <"$WORK/r1.json")" \
  '"name":"测试录制","settings":{"loopIntervalMs":20001,"mode":"count","count":1,"pauseAfterMoveClickMs":0'
check_has "SIGINT: the place row names the target and its place" "$(tr -d ' \n' <"$WORK/r1.json")" \
  '{"kind":"place","process":"xs_xtarget","top":100,"left":100}'
check_has "SIGINT: a notch away from the user" "$(tr -d ' \n' <"$WORK/r1.json")" '{"kind":"wheel","notches":1}'

# The file plays back into the same target: the same presses at the same points.
: >"$TARGET_RECORD"
play "$WORK/r1.json"
check_eq "replay: exit code 0" 0 "$PLAY_RC"
for _ in $(seq 1 200); do  # the target may still be reading the last events
  [ "$(presses | wc -l)" -ge "$(wc -l <<<"$recorded")" ] && break
  sleep 0.05
done
check_eq "replay: the target receives what it received while recording" "$recorded" "$(presses)"
check_nothing_held "replay: nothing held afterwards"

# ---- F2 ----
rec_start "$WORK/r2.json" --include-synthetic || exit 1
xdotool mousemove 160 170 click 3
sleep 0.2
xdotool key c
rec_wait_rows 5
xdotool key F2
rec_wait
check_eq "F2: exit code 0" 0 "$REC_RC"
check_eq "F2: the rows, F2 not among them" '鼠标移动  x=160 y=170
鼠标点击  button="right" action="click"
键盘操作  codes=[67]' "$(rows_of "$WORK/r2.json" | grep -v 窗口复位)"
check_has "F2: the default name is the time" "$(cat "$WORK/r2.json")" '"name": "录制 20'

# ---- synthetic input left out by default; SIGTERM ----
rec_start "$WORK/r3.json" || exit 1
xdotool mousemove 170 180 click 1 key d
sleep 0.5
kill -TERM "$REC_PID"
rec_wait
check_eq "SIGTERM: exit code 0" 0 "$REC_RC"
check_eq "without --include-synthetic XTEST's input is left out" "" "$(rows_of "$WORK/r3.json")"

# ---- kill -9 leaves the last whole file ----
rec_start "$WORK/r4.json" --include-synthetic || exit 1
xdotool key e
sleep 0.2
xdotool key f
rec_wait_rows 3
# Until the file on disk holds them (it is written again a second after rows came).
for _ in $(seq 1 200); do
  [ "$(rows_of "$WORK/r4.json" 2>/dev/null | wc -l)" -ge 2 ] && break
  sleep 0.05
done
{ kill -KILL "$REC_PID"; wait "$REC_PID"; } 2>/dev/null
REC_PID=""
"$PLAY" --dry-run "$WORK/r4.json" >"$WORK/r4.dry" 2>&1
check_eq "kill -9: the file left behind imports" 0 "$?"
check_eq "kill -9: with the rows recorded" "键盘操作  codes=[69]
键盘操作  codes=[70]" "$(rows_of "$WORK/r4.json")"

# ---- refusals ----
"$REC" >/dev/null 2>"$WORK/err1"
check_eq "no file: exit code 1" 1 "$?"
"$REC" "$WORK/missing-folder/x.json" --include-synthetic >/dev/null 2>"$WORK/err2"
check_eq "a file that cannot be written: exit code 1" 1 "$?"
check_has "a file that cannot be written: the reason" "$(cat "$WORK/err2")" "missing-folder"
env -u DISPLAY -u WAYLAND_DISPLAY "$REC" "$WORK/x.json" >/dev/null 2>"$WORK/err3"
check_eq "no display: exit code 2" 2 "$?"
check_nothing_held
