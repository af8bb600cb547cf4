#!/usr/bin/env bash
# The console player: xingsuo-play.exe under wine plays a macro file into the target window (its
# place row first brings the window under the point); the target gets every row's events, in
# order, at the point, and the exit code is 0. The same file
# played by the native xingsuo-play (when the host build has it) into the native X target gives
# the same events, compared in a form both share (buttons numbered as X numbers them, keys by
# their Windows codes). F4 and Ctrl+C stop a loop of xingsuo-play.exe with exit codes 3 and 130,
# and so does a real pointer move (exit code 3) when the file asks to stop on mouse movement.
# shellcheck source=acceptance/lib.sh source-path=SCRIPTDIR/../..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
acc_scenario 09_console_player

readonly PLAY_EXE="$XS_BIN/xingsuo-play.exe"
readonly NATIVE_BIN="${XS_HOST_BUILD:-$XS_ROOT/build/host}/platform/x11"
readonly PX=320 PY=230
[ -f "$PLAY_EXE" ] || { fail "xingsuo-play.exe is built"; acc_finish; exit 1; }

macro="$ACC_WORK/m.json"
cat >"$macro" <<JSON
{"format": "xingsuo-macro", "version": 1, "name": "控制台", "settings": {"mode": "count", "count": 1},
 "rows": [
  {"kind": "place", "process": "xstarget.exe", "top": 100, "left": 200},
  {"kind": "move", "x": $PX, "y": $PY},
  {"kind": "click", "button": "left", "action": "click"},
  {"kind": "click", "button": "right", "action": "double"},
  {"kind": "keys", "codes": [17, 65]},
  {"kind": "delay", "ms": 50},
  {"kind": "keys", "codes": [13]},
  {"kind": "click", "button": "middle", "action": "down"},
  {"kind": "click", "button": "middle", "action": "up"},
  {"kind": "wheel", "notches": 2},
  {"kind": "wheel", "notches": -1},
  {"kind": "text", "text": "你好\n好"}]}
JSON

# The target's messages in the shared form; a double click's second press is a press; a wheel
# turn is a line a notch; a typed character is "char U+XXXX" (under wine the character of a
# VK_PACKET key, natively the text of a key that is none of the key rows' keys).
wine_events() {
  target_events | awk '
    /BUTTON(DOWN|DBLCLK)/ { b = substr($1, 4, 1); n = (b == "L") ? 1 : (b == "R") ? 3 : 2
                            split($3, p, "="); print "press " n " @" p[2]; next }
    /BUTTONUP/            { b = substr($1, 4, 1); n = (b == "L") ? 1 : (b == "R") ? 3 : 2; print "release " n; next }
    /WM_MOUSEWHEEL/       { split($2, d, "="); for (i = 0; i < (d[2] < 0 ? -d[2] : d[2]) / 120; i++) print "wheel " (d[2] < 0 ? "-" : "+"); next }
    /KEYDOWN/             { split($2, v, "="); packet = v[2] == 231; if (!packet) print "key+ " v[2]; next }
    /WM_CHAR/             { split($2, c, "="); if (packet) printf "char U+%04X\n", c[2]; next }
    /KEYUP/               { split($2, v, "="); if (v[2] != 231) print "key- " v[2]; next }'
}
native_events() {  # <record>
  awk '
    BEGIN { vk["Control_L"] = 17; vk["a"] = 65; vk["A"] = 65; vk["Return"] = 13 }
    $3 == "ButtonPress" && ($4 == "button=4" || $4 == "button=5") { print "wheel " ($4 == "button=4" ? "+" : "-"); next }
    $3 == "ButtonRelease" && ($4 == "button=4" || $4 == "button=5") { next }
    $3 == "ButtonPress"   { split($4, b, "="); split($5, p, "="); print "press " b[2] " @" p[2]; next }
    $3 == "ButtonRelease" { split($4, b, "="); print "release " b[2]; next }
    $3 == "KeyPress" || $3 == "KeyRelease" {
      s = ""; t = ""
      for (i = 4; i <= NF; i++) { if ($i ~ /^sym=/) s = substr($i, 5); if ($i ~ /^text=/) t = substr($i, 6) }
      if (s in vk) print ($3 == "KeyPress" ? "key+ " : "key- ") vk[s]
      else if ($3 == "KeyPress") print "char " t }' "$1"
}

want="press 1 @$PX,$PY
release 1
press 3 @$PX,$PY
release 3
press 3 @$PX,$PY
release 3
key+ 17
key+ 65
key- 17
key- 65
key+ 13
key- 13
press 2 @$PX,$PY
release 2
wheel +
wheel +
wheel -
char U+4F60
char U+597D
key+ 13
key- 13
char U+597D"

# Away from the point: only the place row brings the target under it.
target_start 700 500 400 300
xfocus target
out="$(timeout -k 2 60 wine "$PLAY_EXE" "Z:${macro//\//\\}" 2>"$ACC_WORK/play.err" | tr -d '\r')"
rc=${PIPESTATUS[0]}
check_eq "xingsuo-play.exe: exit code 0" 0 "$rc"
check_eq "xingsuo-play.exe: the window's log lines" "系统提示：执行窗口复位操作成功....
系统提示：执行鼠标类操作成功....
系统提示：执行鼠标类操作成功....
系统提示：执行键盘类操作成功....
系统提示：执行延迟类操作成功....
系统提示：执行键盘类操作成功....
系统提示：执行鼠标类操作成功....
系统提示：执行鼠标类操作成功....
系统提示：执行鼠标滚轮操作成功....
系统提示：执行鼠标滚轮操作成功....
系统提示：执行文本输入操作成功....
系统提示：代码执行次数为：1" "$out"
check_soon "xingsuo-play.exe: the wine target got every row, in order, at the point" "$want" 5000 wine_events
check_rect "xingsuo-play.exe: the place row put the target at left 200, top 100, same size" target "200 100 600 400"

# Stops: a loop holds the left button through a long delay; F4 (the target has the focus, which
# wine's hot keys need), Ctrl+C (SIGINT) and, with "stopOnMouseMove", a real pointer move end it,
# the button released.
hold="$ACC_WORK/hold.json"
watch="$ACC_WORK/watch.json"
for file in "$hold" "$watch"; do
  printf '%s\n' '{"format": "xingsuo-macro", "version": 1, "name": "h", "settings": {"mode": "loop", "loopIntervalMs": 100,' \
    "\"stopOnMouseMove\": $([ "$file" = "$watch" ] && echo true || echo false)}," \
    ' "rows": [{"kind": "click", "button": "left", "action": "down"}, {"kind": "delay", "ms": 60000}]}' >"$file"
done
for how in F4 SIGINT MOUSE; do
  : >"$ACC_WORK/hold.out"
  mark=$(wc -l <"$TARGET_RECORD")
  file="$hold"
  [ "$how" = MOUSE ] && file="$watch"
  wine "$PLAY_EXE" "Z:${file//\//\\}" >"$ACC_WORK/hold.out" 2>"$ACC_WORK/hold.err" &
  player=$!
  # The press of the second run may fall within the double-click time of the first run's press:
  # the target then receives it as WM_LBUTTONDBLCLK, a press all the same.
  for _ in $(seq 1 100); do tail -n +"$((mark + 1))" "$TARGET_RECORD" | grep -qE 'WM_LBUTTON(DOWN|DBLCLK)' && break; sleep 0.1; done
  case "$how" in
    F4) xfocus target; xkey F4 ;;
    SIGINT) kill -INT "$player" ;;
    # Inside the target, far from where the run found the pointer: the release still reaches it.
    MOUSE)
      sleep 0.3
      kill -0 "$player" 2>/dev/null || fail "xingsuo-play.exe: its own press and waits do not count as the user's move"
      xdotool mousemove --sync 250 370 ;;
  esac
  for _ in $(seq 1 100); do kill -0 "$player" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$player" 2>/dev/null && { fail "xingsuo-play.exe: $how ends the run"; kill -KILL "$player"; }
  wait "$player"
  rc=$?
  want_rc=3
  [ "$how" = SIGINT ] && want_rc=130
  check_eq "xingsuo-play.exe: $how gives exit code $want_rc" "$want_rc" "$rc"
  [ "$how" = MOUSE ] && check_eq "xingsuo-play.exe: the pointer move is said" "系统提示：检测到鼠标移动，已自动停止运行...." \
    "$(tr -d '\r' <"$ACC_WORK/hold.out" | tail -n 2 | head -n 1)"
  check_eq "xingsuo-play.exe: $how logs the stop" "系统提示：取消运行成功...." "$(tr -d '\r' <"$ACC_WORK/hold.out" | tail -n 1)"
  check_eq "xingsuo-play.exe: $how releases the button" "WM_LBUTTONDOWN
WM_LBUTTONUP" "$(tail -n +"$((mark + 1))" "$TARGET_RECORD" | grep -o 'WM_LBUTTON[A-Z]*' | sed 's/WM_LBUTTONDBLCLK/WM_LBUTTONDOWN/')"
done
target_stop

if [ -x "$NATIVE_BIN/xingsuo-play" ] && [ -x "$NATIVE_BIN/xs_xtarget" ]; then
  record="$ACC_WORK/native.rec"
  : >"$record"
  # Named as the wine target is, so the file's place row finds it too (".exe" aside, as a name
  # given as on Windows is matched natively).
  cp "$NATIVE_BIN/xs_xtarget" "$ACC_WORK/xstarget"
  "$ACC_WORK/xstarget" "$record" 700 500 400 300 2>/dev/null &
  native_target=$!
  for _ in $(seq 1 100); do grep -q ' ready$' "$record" && break; sleep 0.05; done
  timeout -k 2 60 "$NATIVE_BIN/xingsuo-play" "$macro" >/dev/null 2>"$ACC_WORK/native.err"
  check_eq "native xingsuo-play: exit code 0" 0 "$?"
  check_eq "the native run gives the same events as the run under wine" "$want" "$(native_events "$record")"
  kill "$native_target" 2>/dev/null
  wait "$native_target" 2>/dev/null
else
  printf '    info  no native build at %s: the comparison with the native player is left out\n' "$NATIVE_BIN"
fi

acc_finish
