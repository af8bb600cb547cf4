#!/usr/bin/env bash
# A "双击" row reaches a program as a double click: two presses of the button at the same point,
# within the double-click time (400 ms, the toolkits' default), by the server's own clock.
# shellcheck source=acceptance/x11/lib.sh source-path=SCRIPTDIR/..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
x11_scenario 02_double_click

target_start 100 100 400 300 || exit 1
macro "$WORK/m.json" '{"mode": "count", "count": 1}' '[
  {"kind": "move", "x": 300, "y": 200},
  {"kind": "click", "button": "left", "action": "double"}]'
play "$WORK/m.json"
check_eq "exit code 0" 0 "$PLAY_RC"
presses="$(awk '$3 == "ButtonPress" { print $2, $5 }' "$TARGET_RECORD")"
check_eq "two presses at the point" "root=300,200
root=300,200" "$(cut -d' ' -f2 <<<"$presses")"
gap="$(awk 'NR == 1 { a = $1 } NR == 2 { print $1 - a }' <<<"$presses")"
if [ -n "$gap" ] && [ "$gap" -lt 400 ]; then
  pass "the second press comes within the double-click time ($gap ms)"
else
  fail "the second press comes within the double-click time" "gap: ${gap:-none}"
fi
check_nothing_held
