#!/usr/bin/env bash
# Recording by doing: "录制/F2" starts a recording, real X input (a click, a double click, a drag,
# a chord, a wheel turn, with gaps of 30 to 800 ms) goes to the target, F2 ends it. The rows are a
# "窗口复位" for the target first, then the actions with the delays between them, in a new current
# macro "录制 …" played once. The target is moved away; F3 puts it back and the same events arrive,
# at the same places, in the same order.
# With XS_FIDELITY_OUT set, the gaps of the original and the replay are written there as FIGURE
# lines (bench/win32/record_fidelity.sh); timing is a figure, never a check.
# shellcheck source=acceptance/lib.sh source-path=SCRIPTDIR/../..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
acc_scenario 14_record

# The events that make up what the user did: buttons, keys and the wheel (moves and focus left out,
# and the hot keys, which the program takes).
kept_events() {  # <from-line>: the target's record from that line on, as "<ms> <event>"
  tail -n +"$1" "$TARGET_RECORD" | grep -E 'BUTTON|KEY|WHEEL' | grep -v -E 'vk=(113|114|115) ' |
    awk '{ t = $1; $1 = ""; sub(/^ /, ""); sub(/ scan=.*/, ""); print t, $0 }'
}
# A chord row lets its keys go in the order they went down, whatever order the user let them go
# in: the releases that follow one another are compared as a set. A wheel row turns all its
# notches in one event: the turns that follow one another at one point are summed.
same_order() {  # the events without their times
  cut -d' ' -f2- | awk '
    function flush() { if (n) { for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (u[j] < u[i]) { t = u[i]; u[i] = u[j]; u[j] = t }
                                 for (i = 1; i <= n; i++) print u[i]; n = 0 } }
    /^WM_KEYUP/ { u[++n] = $0; next } { flush(); print } END { flush() }' |
    awk '/^WM_MOUSEWHEEL/ { split($2, a, "="); if ($3 == at) { sum += a[2]; next } if (at != "") print "WM_MOUSEWHEEL delta=" sum " " at
                            sum = a[2]; at = $3; next }
         { if (at != "") print "WM_MOUSEWHEEL delta=" sum " " at; at = ""; print }
         END { if (at != "") print "WM_MOUSEWHEEL delta=" sum " " at }'
}
# A recorded row as the list shows it, without the ID, the store ID and a delay's value.
row_shapes() { xs_rows | awk -F'\t' '{ if ($3 == "延迟") print $3; else { $1 = ""; $2 = ""; sub(/^\t+/, ""); print } }' OFS='\t' | cut -f1-4; }

store_reset
target_start 100 60 400 300
xs_start || fail "the main window shows"
select_page 2 || fail "page 宏管理 is shown"
check_eq "the button's caption" "录制/F2" "$(dc text "$MAIN" kRecord)"

dc click "$MAIN" kRecord
if d wait-title "$MAIN" "星梭2.5.2【正在录制....】" 3000; then pass "the title says it records"; else fail "the title says it records" "$(xs_title)"; fi
check_has "the start is logged" "$(xs_log)" "系统提示：开始录制，按F2结束...."
start_line=$(($(wc -l <"$TARGET_RECORD") + 1))

# What the user does, from outside, through the X server (not injected as far as the system knows).
xdotool mousemove 200 150 sleep 0.2 click 1
sleep 0.4
xdotool mousemove 300 200 sleep 0.1 click --repeat 2 --delay 90 1
sleep 0.3
xdotool mousemove 220 230 sleep 0.1 mousedown 1 sleep 0.1 mousemove 300 250 sleep 0.05 mousemove 380 260 sleep 0.15 mouseup 1
sleep 0.2
xdotool keydown ctrl sleep 0.05 key a sleep 0.05 keyup ctrl
sleep 0.8
xdotool mousemove 250 180 sleep 0.1 click --repeat 2 --delay 30 4
sleep 0.5
xkey F2
if d wait-title "$MAIN" "$TITLE_IDLE" 3000; then pass "F2 ends it: the title is back"; else fail "F2 ends it: the title is back" "$(xs_title)"; fi
dc wait-text "$MAIN" kStatusLog "系统提示：录制结束，共录制" 3000 >/dev/null || fail "the end is logged" "$(xs_log | tail -n 3)"
original="$(kept_events "$start_line")"
end_line=$(($(wc -l <"$TARGET_RECORD") + 1))

rows="$(xs_rows)"
printf '%s\n' "$rows" >"$ACC_WORK/rows.txt"
count=$(printf '%s\n' "$rows" | grep -c .)
check_has "the end names the rows it added" "$(xs_log)" "系统提示：录制结束，共录制${count}个操作...."
# Clicks and the drag in client terms would be the same; the list shows screen points.
expected_shapes="$(printf '%s\n' \
  $'窗口复位\t60\t100\txstarget.exe' \
  $'鼠标移动\t200\t150\t0' $'鼠标点击\t0\t0\t左键' 延迟 \
  $'鼠标移动\t300\t200\t0' $'鼠标点击\t0\t0\t左键' 延迟 \
  $'鼠标移动\t220\t230\t0' $'鼠标点击\t0\t0\t左键' 延迟 $'鼠标移动\t380\t260\t0' $'鼠标点击\t0\t0\t左键' 延迟 \
  $'键盘操作\t0\t0\t17' 延迟 \
  $'鼠标移动\t250\t180\t0' $'鼠标滚轮\t0\t0\t2')"
got_shapes="$(row_shapes)"
check_eq "the rows, in order (delay values aside)" "$expected_shapes" "$got_shapes"
check_eq "the clicks: 单击, 双击, 按下, 放开" $'单击\n双击\n按下\n放开' \
  "$(printf '%s\n' "$rows" | awk -F'\t' '$3 == "鼠标点击" { print $7 }')"
check_eq "the chord: Ctrl, A" "17	65	0" "$(printf '%s\n' "$rows" | awk -F'\t' '$3 == "键盘操作" { print $6 "\t" $7 "\t" $8 }')"
macro="$(sql 'SELECT 名称 FROM 宏 ORDER BY ID DESC LIMIT 1')"
check "a new macro named after the time" grep -qE '^录制 [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}$' <<<"$macro"
check_eq "自定义, played once, no pause after moves and clicks" "0|1|0" \
  "$(sql "SELECT 是否循环,运行次数,移动点击停顿 FROM 宏 WHERE 名称 = '$macro'")"
check_has "it is current" "$(dc list-rows "$MAIN" kMacroList | cut -f1)" "● $macro"

# Move the target away with 复位; F3 plays the recording once: the window comes back, the events
# land.
select_page 1 || fail "page 1 is shown"
dc click "$MAIN" kRefreshProcesses
sleep 0.5
pick_process xstarget.exe || fail "the list holds xstarget.exe"
dc set-text "$MAIN" kPositionX 300
dc set-text "$MAIN" kPositionY 20
dc click "$MAIN" kResetWindow
check_rect "复位 moved the target away" target "20 300 420 600"
end_line=$(($(wc -l <"$TARGET_RECORD") + 1))
xkey F3
expect_log "the replay ends" "系统提示：代码执行次数为：1" 20000
check_rect "the target is back where it was recorded, same size" target "100 60 500 360"
replay="$(kept_events "$end_line")"
check_eq "the same events at the same places, in the same order" \
  "$(same_order <<<"$original")" "$(same_order <<<"$replay")"

# The gaps between one action and the next, original against replay: an action begins with a
# button going down, a button let go somewhere else than it went down (a drag's end), the first
# key of a run of keys going down, the first notch of a turn. Inside a row the replay sends its
# events at once (the two clicks of a 双击, the keys of a chord): those gaps are listed apart.
action_starts() {
  awk '{ e = $2; at = $NF }
       e ~ /BUTTONDOWN$/ { print; down = at; prev = e; next }
       e ~ /BUTTONUP$/ { if (at != down) print; prev = e; next }
       e == "WM_KEYDOWN" { if (prev != e) print; prev = e; next }
       e == "WM_MOUSEWHEEL" { if (prev != e) print; prev = e; next }
       { prev = e }'
}
if [ -n "${XS_FIDELITY_OUT:-}" ]; then
  paste -d' ' <(action_starts <<<"$original" | cut -d' ' -f1) <(action_starts <<<"$replay" | cut -d' ' -f1) \
    <(action_starts <<<"$original" | cut -d' ' -f2-) |
    awk -v out="$XS_FIDELITY_OUT" '
      { o = $1; r = $2 }
      NR > 1 && o != "" && r != "" {
        go = o - po; gr = r - pr; e = gr - go; if (e < 0) e = -e
        n++; err[n] = e; $1 = ""; $2 = ""; sub(/^ +/, "")
        printf "    info  gap %2d: original %7.1f ms, replay %7.1f ms, off by %5.1f ms (to %s)\n", n, go, gr, e, $0 }
      { po = o; pr = r }
      END {
        if (n == 0) exit
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (err[j] < err[i]) { t = err[i]; err[i] = err[j]; err[j] = t }
        med = (n % 2) ? err[(n + 1) / 2] : (err[n / 2] + err[n / 2 + 1]) / 2
        within = 0; for (i = 1; i <= n; i++) if (err[i] <= 5) within++
        printf "FIGURE|record|gap between actions, replay against original: median / worst of %d|%.1f / %.1f|ms|<= 2 / <= 5\n", n, med, err[n] >>out
        printf "FIGURE|record|gaps between actions within 5 ms of the original|%d of %d||all\n", within, n >>out
      }'
  # Inside rows: the double click's second press and the chord's key, after their first event.
  for which in original replay; do
    awk -v w="$which" '$2 == "WM_LBUTTONDOWN" { d = $1 } $2 == "WM_LBUTTONDBLCLK" && d != "" { printf "    info  %s: 双击 second press %.1f ms after the first\n", w, $1 - d }
         $2 == "WM_KEYDOWN" && $3 == "vk=17" { c = $1 } $2 == "WM_KEYDOWN" && $3 == "vk=65" && c != "" { printf "    info  %s: chord key %.1f ms after Ctrl\n", w, $1 - c }' \
      <<<"${!which}"
  done
fi

acc_finish
