#!/usr/bin/env bash
# Labels, jumps and calls in the window program: two imported macros, one calling the other. A
# counted loop plays its row three times, a wait for a program that never runs jumps past a row
# when its time runs out, and the call plays the other macro's row; the target counts the keys.
# shellcheck source=acceptance/lib.sh source-path=SCRIPTDIR/../..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
acc_scenario 24_jumps_and_calls

imports() { xs_log | grep -c '^系统提示：导入宏成功....$'; }
import() {  # <path> <imports after it>
  dc click "$MAIN" kImportMacro
  d file-dialog "Z:${1//\//\\}" 25000 || fail "the open dialog takes $1" "$(d msgbox-text 500)"
  check_soon "the import of $(basename "$1") is logged" "$2" 8000 imports
}

cat >"$ACC_WORK/helper.json" <<'JSON'
{"format": "xingsuo-macro", "version": 1, "name": "帮手", "settings": {"mode": "count", "count": 1},
 "rows": [{"kind": "keys", "codes": [67]}]}
JSON
cat >"$ACC_WORK/main.json" <<'JSON'
{"format": "xingsuo-macro", "version": 1, "name": "循环", "settings": {"mode": "count", "count": 1},
 "rows": [
  {"kind": "keys", "codes": [65], "label": "again"},
  {"kind": "jump", "to": "AGAIN", "times": 2},
  {"kind": "waitWindow", "process": "no_such_program.exe", "title": "", "state": "exists", "timeoutMs": 300, "onTimeout": "jump", "to": "after"},
  {"kind": "keys", "codes": [66]},
  {"kind": "call", "macro": "帮手", "label": "after"}]}
JSON

store_reset
target_start 100 60 400 200
xs_start || fail "the main window shows"
select_page 2 || fail "page 宏管理 is shown"
import "$ACC_WORK/helper.json" 1
import "$ACC_WORK/main.json" 2
select_page 0 || fail "page 0 is shown"
rows="$(xs_rows_labelled)"
check_has "the list: the jump" "$rows" "跳转"
check_has "the list: the call" "$rows" "运行宏"
check_has "the list: the first row's label, last" "$(head -n 1 <<<"$rows")" "	again"
shot main-jumps-and-calls "$MAIN"

keys_before="$(target_keys)"
xfocus target
dc click "$MAIN" kStart
expect_log "the run ends" "系统提示：代码执行次数为：1" 20000
check_soon "the target: A three times, no B, C from the called macro" "${keys_before}65 65 65 67 " 5000 target_keys
log="$(xs_log | sed -E 's/超时（[0-9]+毫秒）/超时（N毫秒）/')"
check_eq "the log: two jumps, the wait's jump, the call" "2 1 1" \
  "$(grep -c '^系统提示：跳转到标签“AGAIN”....$' <<<"$log") $(grep -c '^系统提示：等待超时（N毫秒），跳转到标签“after”....$' <<<"$log") $(grep -c '^系统提示：运行宏“帮手”....$' <<<"$log")"
xs_stop
target_stop
acc_finish
