#!/usr/bin/env bash
# Wheel rows as buttons 4 and 5 (one press and release a notch, away from the user is 4), and a
# text row with Chinese, an emoji and a newline typed exactly, the keymap as it was afterwards.
# shellcheck source=acceptance/x11/lib.sh source-path=SCRIPTDIR/..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
x11_scenario 08_wheel_and_text

target_start 100 100 400 300 || exit 1
keymap_before="$("$XTARGET" --keymap)"
macro "$WORK/m.json" '{"mode": "count", "count": 1}' '[
  {"kind": "move", "x": 250, "y": 250},
  {"kind": "wheel", "notches": 2},
  {"kind": "wheel", "notches": -1},
  {"kind": "text", "text": "Hi 你好😀\n你"}]'
play "$WORK/m.json"
check_eq "exit code 0" 0 "$PLAY_RC"
check_eq "the rows' lines as the window logs them" "$(printf '%s\n' \
  系统提示：执行鼠标滚轮操作成功.... 系统提示：执行鼠标滚轮操作成功.... 系统提示：执行文本输入操作成功....)" \
  "$(grep '^系统提示：执行' "$WORK/out")"
check_eq "the wheel: two notches away, one towards" "4 4 4 4 5 5" \
  "$(target_events | awk '/^Button/ { split($2, b, "="); printf "%s%s", (n++ ? " " : ""), b[2] }')"
check_eq "the text, character for character" "U+0048 U+0069 U+0020 U+4F60 U+597D U+1F600 U+000D U+4F60" \
  "$(target_events | awk '/^KeyPress/ && $NF != "text=-" { sub(/text=/, "", $NF); printf "%s%s", (n++ ? " " : ""), $NF }')"
check_eq "the keymap is as it was" "$keymap_before" "$("$XTARGET" --keymap)"
check_nothing_held
