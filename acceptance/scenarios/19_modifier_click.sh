#!/usr/bin/env bash
# Modifiers held over a click or a drag, recorded by doing: Ctrl+click, Shift+click and Ctrl+drag
# through real X input become "键盘按下" / "键盘放开" rows around the clicks' rows (a chord stays a
# "键盘操作" row); F3 replays them and the target gets each key down before its click and up after
# it; a "键盘按下" of Ctrl made in the key editor as the last row is let go when the count is done.
# shellcheck source=acceptance/lib.sh source-path=SCRIPTDIR/../..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
acc_scenario 19_modifier_click

# The target's button and key messages from a line on, without times and scan codes.
events_from() {  # <line>
  tail -n +"$1" "$TARGET_RECORD" | grep -E 'BUTTON|KEY' | grep -v -E 'vk=(113|114|115) ' |
    cut -d' ' -f2- | sed -E 's/ client=[^ ]*//; s/ scan=.*//'
}

store_reset
target_start 100 60 400 300
xs_start || fail "the main window shows"
select_page 2 || fail "page 宏管理 is shown"

# The user works in the target: a key pressed while our own window has the focus is not recorded.
xfocus target || fail "the target has the focus"
dc click "$MAIN" kRecord
if d wait-title "$MAIN" "星梭2.5.2【正在录制....】" 3000; then pass "the title says it records"; else fail "the title says it records" "$(xs_title)"; fi
start_line=$(($(wc -l <"$TARGET_RECORD") + 1))

xdotool mousemove 200 150 sleep 0.2 keydown ctrl sleep 0.1 click 1 sleep 0.1 keyup ctrl
sleep 0.7
xdotool mousemove 260 170 sleep 0.1 keydown shift sleep 0.1 click 1 sleep 0.1 keyup shift
sleep 0.7
xdotool mousemove 220 230 sleep 0.1 keydown ctrl sleep 0.1 mousedown 1 sleep 0.1 mousemove 300 250 sleep 0.05 \
  mousemove 380 260 sleep 0.15 mouseup 1 sleep 0.1 keyup ctrl
sleep 0.3
xdotool keydown ctrl sleep 0.05 key a sleep 0.05 keyup ctrl
sleep 0.5
xkey F2
if d wait-title "$MAIN" "$TITLE_IDLE" 3000; then pass "F2 ends it"; else fail "F2 ends it" "$(xs_title)"; fi
dc wait-text "$MAIN" kStatusLog "系统提示：录制结束，共录制" 3000 >/dev/null || fail "the end is logged" "$(xs_log | tail -n 3)"
original="$(events_from "$start_line")"
printf '%s\n' "$original" >"$ACC_WORK/original.txt"

rows="$(xs_rows)"
printf '%s\n' "$rows" >"$ACC_WORK/rows.txt"
check_eq "the rows: Ctrl and Shift held around their clicks, Ctrl around the drag, the chord as a chord" \
  "$(printf '%s\n' 键盘按下 鼠标点击 键盘放开 键盘按下 鼠标点击 键盘放开 键盘按下 鼠标点击 鼠标点击 键盘放开 键盘操作)" \
  "$(printf '%s\n' "$rows" | awk -F'\t' '$3 != "延迟" && $3 != "鼠标移动" && $3 != "窗口复位" { print $3 }')"
check_eq "one key code each: Ctrl, Shift, Ctrl" "$(printf '%s\n' 17 17 16 16 17 17)" \
  "$(printf '%s\n' "$rows" | awk -F'\t' '$3 == "键盘按下" || $3 == "键盘放开" { print $6 }')"
check_has "the original clicks came with Ctrl" "$original" "WM_LBUTTONDOWN screen=200,150 mk=ctrl"

# The replay: the same clicks, with the same keys held, in the same order.
replay_line=$(($(wc -l <"$TARGET_RECORD") + 1))
xkey F3
expect_log "the replay ends" "系统提示：代码执行次数为：1" 20000
sleep 0.3
replay="$(events_from "$replay_line")"
printf '%s\n' "$replay" >"$ACC_WORK/replay.txt"
# Wine on Xvfb keeps an injected Ctrl in its key state only until it next takes the modifiers from
# the X server (which never saw it): whether a replayed button message carries MK_CONTROL comes and
# goes between runs, so the flags are shown, not checked. What is checked is what the program
# sends: each key down before its click, up after it, in the recorded order.
in_order() { grep -v 'vk=65' | sed 's/ mk=.*//'; }
check_eq "the keys and buttons in the recorded order: each key down before its click, up after it" \
  "$(in_order <<<"$original")" "$(in_order <<<"$replay")"
printf '    info  replayed presses: %s\n' "$(grep BUTTONDOWN <<<"$replay" | tr '\n' ';')"

# The key editor adds a "键盘按下" of Ctrl after the recorded rows: the run ends with Ctrl down,
# and the end of the count lets it go.
if open_editor kAddKeys "$KEYS"; then
  check_eq "its button for a key held down" "添加按下" "$(dc text "$KEYS" kKeyDownAdd)"
  check_eq "its button for a key let go" "添加放开" "$(dc text "$KEYS" kKeyUpAdd)"
  dc set-text "$KEYS" kKey1 17
  shot editor-keys-hold "$KEYS"
  dc click "$KEYS" kKeyDownAdd
  expect_log "the row is added" "系统提示：成功添加键盘按下操作...." 3000
  d close "$KEYS"
else
  fail "the key editor opens"
fi
check_eq "the last row holds Ctrl down" "键盘按下	0	0	17" "$(xs_rows | tail -n 1 | cut -f3-6)"
held_line=$(($(wc -l <"$TARGET_RECORD") + 1))
xkey F3
# Wait for the replay's last click to land and for Ctrl's release after it (events, not time).
for _ in $(seq 1 100); do
  events_from "$held_line" | tail -n 1 | grep -q 'WM_KEYUP vk=17' &&
    [ "$(events_from "$held_line" | grep -c 'WM_LBUTTONUP')" -ge 3 ] && break
  sleep 0.2
done
# Wine may hand the last row's Ctrl down to the target before the previous row's button up (the
# two come through different paths), and it passes on a key message only when its own key state
# changes (which the X server's modifiers reset now and then), so neither the order nor the number
# of Ctrl messages is checked: the last event lets Ctrl go.
check_eq "the run ends with Ctrl down, then let go" "WM_KEYUP vk=17" "$(events_from "$held_line" | tail -n 1)"

acc_finish
