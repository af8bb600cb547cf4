#!/usr/bin/env bash
# Files and arguments the player cannot use: exit code 1, a message on standard error that says
# what and where, nothing on standard output and nothing sent.
# shellcheck source=acceptance/x11/lib.sh source-path=SCRIPTDIR/..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
x11_scenario 06_bad_input

target_start 100 100 400 300 || exit 1

play "$WORK/missing.json"
check_eq "a missing file: exit code 1" 1 "$PLAY_RC"
check_has "a missing file: the message names it" "$(cat "$WORK/err")" "找不到文件"

printf '{"format": "xingsuo-macro",\n "version": 1,\n "rows": [ {"kind": "move", "x": 1 "y": 2} ]}\n' >"$WORK/syntax.json"
play "$WORK/syntax.json"
check_eq "a syntax error: exit code 1" 1 "$PLAY_RC"
check_has "a syntax error: line and column" "$(cat "$WORK/err")" "第3行第"

macro "$WORK/kind.json" '{}' '[{"kind": "keys", "codes": [65]}, {"kind": "teleport"}]'
play "$WORK/kind.json"
check_eq "an unknown row kind: exit code 1" 1 "$PLAY_RC"
check_has "an unknown row kind: the row is named" "$(cat "$WORK/err")" "第2条操作"

macro "$WORK/range.json" '{"count": 0, "mode": "count"}' '[]'
play "$WORK/range.json"
check_eq "a count of 0: exit code 1" 1 "$PLAY_RC"
check_has "a count of 0: the field is named" "$(cat "$WORK/err")" "count"

macro "$WORK/good.json" '{"mode": "count", "count": 1}' '[{"kind": "keys", "codes": [65]}]'
for args in "--count 0" "--loop x" "--speed 11" "--count 2 --loop 5" "--fast" ""; do
  # shellcheck disable=SC2086
  if [ -n "$args" ]; then play "$WORK/good.json" $args; else play; fi
  check_eq "arguments '${args:-(none)}': exit code 1" 1 "$PLAY_RC"
  check_has "arguments '${args:-(none)}': the usage follows the message" "$(cat "$WORK/err")" "用法：xingsuo-play"
done
check_eq "nothing on standard output" "" "$(cat "$WORK/out")"
check_eq "nothing reached the target" "" "$(target_events)"
