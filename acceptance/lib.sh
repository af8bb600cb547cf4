# shellcheck shell=bash
# Helpers of the acceptance scenarios: the program, the driver and the target under wine on the
# suite's own X display, the store file, and the checks. Sourced by run.sh and by every scenario;
# run.sh sets up the display and the wine server and exports what a scenario needs.

ACC_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
XS_ROOT="${XS_ROOT:-$(cd "$ACC_DIR/.." && pwd)}"
XS_WIN_BUILD="${XS_WIN_BUILD:-$XS_ROOT/build/win}"
XS_BIN="$XS_WIN_BUILD/platform/win32"
XS_EXE="$XS_BIN/xingsuo.exe"
XS_DRIVER="$XS_WIN_BUILD/acceptance/xsdriver.exe"
XS_TARGET="$XS_WIN_BUILD/acceptance/xstarget.exe"
XS_SHOTS="${XS_SHOTS:-${XS_SCREENSHOT_DIR:-$XS_WIN_BUILD/screenshots}}"
# ACC_WINEPREFIX picks another prefix (a development run beside the project's own).
export WINEPREFIX="${ACC_WINEPREFIX:-${WINEPREFIX:-$XS_ROOT/build/wineprefix}}"
export WINEARCH=win64 LANG=C.UTF-8 LC_ALL=C.UTF-8 WINEDEBUG=-all
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export XS_ROOT XS_WIN_BUILD

acc_say() { printf '[acceptance] %s\n' "$*" >&2; }

# ---- ids of platform/win32/Layout.h ---------------------------------------------------------
# Read from the header at run time, so a renamed or added id costs a scenario, not the build.
declare -gA ID=()
acc_load_ids() {
  local name value
  while IFS='=' read -r name value; do
    [ -n "$name" ] && ID[$name]=$value
  done < <(awk '
    /enum [A-Za-z0-9_]+ *: *int *\{/ { inside = 1; n = -1; sub(/.*\{/, "") }
    inside {
      line = $0; sub(/\/\/.*/, "", line)
      done = (line ~ /\}/); sub(/\}.*/, "", line)
      k = split(line, parts, ",")
      for (i = 1; i <= k; i++) {
        t = parts[i]; gsub(/[ \t\r]/, "", t)
        if (t == "") continue
        if (t ~ /=/) { split(t, kv, "="); name = kv[1]; n = kv[2] + 0 } else { name = t; n = n + 1 }
        print name "=" n
      }
      if (done) inside = 0
    }' "$XS_ROOT/platform/win32/Layout.h")
}
acc_load_ids

# Selectors of our windows: the driver finds a window by child controls it must have.
# shellcheck disable=SC2034  # used by the scenarios
MAIN="ids:${ID[kStart]:-0},${ID[kList]:-0}"
# shellcheck disable=SC2034
MOUSE="ids:${ID[kMouseType]:-0},${ID[kMouseAdd]:-0}"
# shellcheck disable=SC2034
KEYS="ids:${ID[kKey1]:-0},${ID[kKeyAdd]:-0}"
# shellcheck disable=SC2034
DELAY="ids:${ID[kDelayValue]:-0},${ID[kDelayAdd]:-0}"
# shellcheck disable=SC2034
INPUT="ids:${ID[kInputText]:-0},${ID[kInputOk]:-0}"
# shellcheck disable=SC2034
readonly TITLE_IDLE="星梭2.5.2"
# shellcheck disable=SC2034
readonly TITLE_RUNNING="星梭2.5.2【正在运行....】"

# ---- driver --------------------------------------------------------------------------------
# d <command> [args]: one driver call, never longer than 30 s. The driver's own failures end with
# a line "xsdriver: why" and exit code 1 (2: usage). A run that failed without one never reached the
# driver (wine could not start it: seen once on a loaded machine, all wine programs at one moment):
# it is tried again, twice at most, and each retry is noted in driver.err.
d() {
  local err="$ACC_WORK/driver.last.err" rc try
  for try in 1 2 3; do
    timeout -k 2 30 wine "$XS_DRIVER" "$@" 2>"$err"
    rc=$?
    cat "$err" >>"$ACC_WORK/driver.err"
    case $rc in 0 | 2 | 124 | 137) return $rc ;; esac
    grep -q '^xsdriver: ' "$err" && return $rc
    [ $try -lt 3 ] && printf 'acceptance: driver %s ended with %d before its verdict (try %d)\n' "$1" $rc $try >>"$ACC_WORK/driver.err"
    sleep 0.5
  done
  return $rc
}
# dc <command> <window> <control-name> [args]: a driver call on a control named as in Layout.h.
dc() {
  local cmd=$1 win=$2 name=$3
  shift 3
  [ -n "${ID[$name]:-}" ] || { acc_say "no id $name in Layout.h"; return 1; }
  d "$cmd" "$win" "${ID[$name]}" "$@"
}

# Chooses a combo box entry as the user would (the selection, then CBN_SELCHANGE); a failure is a
# failed check, so a later check does not have to guess why the entry was not taken.
pick() {  # <window> <control-name> <index>
  dc select "$1" "$2" "$3" >/dev/null || fail "entry $3 of $2 is chosen"
}
# Chooses a process of page 1's process list by its name; fails when the list does not hold it.
pick_process() {  # <exe name>
  local index
  index="$(dc items "$MAIN" kProcessCombo | grep -n -i -x "$1" | head -n 1 | cut -d: -f1)"
  [ -n "$index" ] || return 1
  pick "$MAIN" kProcessCombo $((index - 1))
}

# Opens an editor with its button on the main window (a posted click); true once it shows. On a
# loaded machine the program may take its time: the click is posted once more after 10 s (an
# editor opens once; a second click brings the same one forward).
open_editor() {  # <button-control-name> <window>
  dc click "$MAIN" "$1"
  d wait-window "$2" 10000 >/dev/null && return 0
  dc click "$MAIN" "$1"
  d wait-window "$2" 10000 >/dev/null
}

# Opens the mouse editor from the main window and adds a move to (x, y) as row n of the list;
# the editor stays open for the rows that follow.
add_move_row() {  # <x> <y> <n>
  open_editor kAddMouse "$MOUSE" || fail "the mouse editor opens"
  pick "$MOUSE" kMouseType 1
  dc set-text "$MOUSE" kMouseX "$1"
  dc set-text "$MOUSE" kMouseY "$2"
  dc click "$MOUSE" kMouseAdd
  dc wait-rows "$MAIN" kList "$3" 3000 >/dev/null
}

# Opens an editor with its button on the main window, types <value> into <box>, presses <add>,
# waits for row n of the list and closes the editor again.
add_row_in() {  # <open button> <editor window> <box> <value> <add button> <n>
  dc click "$MAIN" "$1"
  d wait-window "$2" 5000 >/dev/null || fail "the editor of $1 opens"
  dc set-text "$2" "$3" "$4"
  dc click "$2" "$5"
  dc wait-rows "$MAIN" kList "$6" 3000 >/dev/null || fail "row $6 ($4) is added"
  d close "$2"
}
# A key row of one virtual key, or a delay row of <ms>, as row n.
add_key_row() { add_row_in kAddKeys "$KEYS" kKey1 "$1" kKeyAdd "$2"; }  # <virtual key> <n>
add_delay_row() { add_row_in kAddDelay "$DELAY" kDelayValue "$1" kDelayAdd "$2"; }  # <ms> <n>

# A real double click on row n (from 0) of the main list, which opens the row's editor in "修改"
# mode; false when that editor's window does not show.
edit_row() {  # <n> <editor window>
  # shellcheck disable=SC2046
  xclick $(dc row-centre "$MAIN" kList "$1") 1 2
  d wait-window "$2" 5000 >/dev/null
}

# A real click through X at a screen point: "x y" as one argument or two.
xclick() {  # xclick <x> <y> [button] [repeat]
  # No --sync: it waits for a motion event, which never comes when the pointer is there already.
  timeout 10 xdotool mousemove "$1" "$2" sleep 0.05 click --repeat "${4:-1}" --delay 60 "${3:-1}"
}
# A real click on the middle of a control.
xclick_control() {  # <window> <control-name> [button]
  local p
  p="$(dc ctl-centre "$1" "$2")" || return 1
  # shellcheck disable=SC2086
  xclick $p "${3:-1}"
}
# Gives the X focus to a wine window, as a user's click on it would.
xfocus() {  # <window>
  local x i l t
  x="$(d xid "$1")" || return 1
  for i in 1 2 3; do
    timeout 10 xdotool windowfocus "$x"
    d wait-foreground "$1" 1500 && return 0
    # A click on the window's caption activates it when the X focus alone did not.
    read -r l t _ <<<"$(d rect "$1")"
    [ "$i" -lt 3 ] && xclick $((l + 60)) $((t + 8))
  done
  return 1
}
xkey() { timeout 10 xdotool key --delay 40 "$@"; }

# Chooses item <index> (counted from 0) of the open popup menu of <count> one-line items, with a
# real click on its middle; the row menu's items are "修改", "复制", "上移", "下移", "删除", "标签…",
# "添加跳转…", "添加运行宏…" (ROW_MENU_ITEMS).
readonly ROW_MENU_ITEMS=8
menu_choose() {  # <index> <count>
  local l t r b inner
  read -r l t r b <<<"$(d rect menu)" || return 1
  inner=$((b - t - 6))  # a popup menu's frame takes a few pixels; its items share the rest
  xclick $(((l + r) / 2)) $((t + 3 + inner * (2 * $1 + 1) / (2 * $2))) 1
}

# Switches the main window's tab control with a real click on the page's tab (WM_NOTIFY does not
# cross processes, so a message from the driver would not do).
select_page() {  # <index>
  local p i
  p="$(dc tab-centre "$MAIN" kTab "$1")" || return 1
  for i in 1 2 3; do
    # shellcheck disable=SC2086
    xclick $p
    [ "$(dc tab-current "$MAIN" kTab)" = "$1" ] && { sleep 0.2; return 0; }
    sleep 0.3
  done
  return 1
}

# ---- the program ---------------------------------------------------------------------------
XS_RUNS=0
XS_RC_FILE=""
XS_PID_FILE=""
# Starts xingsuo.exe and returns at once; its exit code lands in $XS_RC_FILE.
xs_launch() {
  XS_RUNS=$((XS_RUNS + 1))
  XS_RC_FILE="$ACC_WORK/xingsuo.$XS_RUNS.rc"
  XS_PID_FILE="$ACC_WORK/xingsuo.$XS_RUNS.pid"
  rm -f "$XS_RC_FILE"
  (
    timeout -k 2 "${XS_RUN_LIMIT:-150}" wine "$XS_EXE" </dev/null >>"$ACC_WORK/xingsuo.out" 2>&1 &
    echo $! >"$XS_PID_FILE"
    wait $!
    echo $? >"$XS_RC_FILE"
  ) &
}
# Starts xingsuo.exe; returns when the main window shows.
xs_start() {
  xs_launch
  d wait-window "$MAIN" 15000 >/dev/null
}
# Waits for the program to end; prints its exit code. Fails after <seconds> (default 10).
xs_wait_exit() {
  local i limit=$((${1:-10} * 10))
  for ((i = 0; i < limit; i++)); do
    if [ -s "$XS_RC_FILE" ]; then
      cat "$XS_RC_FILE"
      return 0
    fi
    sleep 0.1
  done
  return 1
}
# A second start while a copy runs (it hands its request over and ends), waited for; its exit code
# in SECOND_RC, its standard error in SECOND_ERR.
# shellcheck disable=SC2034  # read by the scenarios
SECOND_RC="" SECOND_ERR=""
second_start() {  # [args...]
  SECOND_RC=0
  # shellcheck disable=SC2034
  timeout -k 2 30 wine "$XS_EXE" "$@" </dev/null >/dev/null 2>"$ACC_WORK/second.err" || SECOND_RC=$?
  # shellcheck disable=SC2034
  SECOND_ERR="$(tr -d '\r' <"$ACC_WORK/second.err" | grep -v '^[0-9a-f]*:\(err\|fixme\|warn\)' || true)"
}
# Ends the program the way a user would (its close box: WM_CLOSE), then by force if need be.
xs_stop() {
  [ -n "$XS_RC_FILE" ] && [ ! -s "$XS_RC_FILE" ] || return 0
  d msgbox-ok 0 >/dev/null 2>&1 || true
  d close "$MAIN" >/dev/null 2>&1 || true
  xs_wait_exit 8 >/dev/null || xs_kill
}
xs_kill() {
  local pid
  pid="$(cat "$XS_PID_FILE" 2>/dev/null)" || return 0
  kill "$pid" 2>/dev/null || true
  xs_wait_exit 5 >/dev/null || kill -9 "$pid" 2>/dev/null || true
}
xs_log() { d text "$MAIN" "${ID[kStatusLog]}" | tr -d '\r'; }
# Passes when the log comes to hold <part> within <ms>; else fails showing the log's last lines.
expect_log() {  # <what> <part> <ms>
  if dc wait-text "$MAIN" kStatusLog "$2" "$3" >/dev/null; then pass "$1"; else fail "$1" "$(xs_log | tail -n 5)"; fi
}
# The list's rows in the columns a scenario compares (ID to 延迟); the label column after them is
# read with xs_rows_labelled.
xs_rows() { dc list-rows "$MAIN" kList | cut -f1-9; }
xs_rows_labelled() { dc list-rows "$MAIN" kList; }
xs_title() { d title "$MAIN"; }

# ---- the target ----------------------------------------------------------------------------
TARGET_RECORD=""
TARGET_PID_FILE=""
# Starts xstarget.exe (or a copy of it named by TARGET_EXE) at a given place; its record goes to
# $TARGET_RECORD.
target_start() {  # [left top width height]
  TARGET_RECORD="$ACC_WORK/target.$RANDOM.rec"
  TARGET_PID_FILE="$TARGET_RECORD.pid"
  local winpath="Z:${TARGET_RECORD//\//\\}"
  (
    # shellcheck disable=SC2068
    timeout -k 2 "${XS_RUN_LIMIT:-150}" wine "${TARGET_EXE:-$XS_TARGET}" "$winpath" ${@:-300 200 400 300} \
      </dev/null >/dev/null 2>&1 &
    echo $! >"$TARGET_PID_FILE"
    wait $!
  ) &
  d wait-window target 15000 >/dev/null
}
target_stop() {
  [ -n "$TARGET_PID_FILE" ] || return 0
  d close target >/dev/null 2>&1 || true
  d wait-gone target 3000 >/dev/null 2>&1 || kill "$(cat "$TARGET_PID_FILE" 2>/dev/null)" 2>/dev/null || true
  TARGET_PID_FILE=""
}
# The recorded lines without the time stamp, mouse moves left out.
target_events() { grep -v 'WM_MOUSEMOVE\|ready\|FOCUS' "$TARGET_RECORD" 2>/dev/null | cut -d' ' -f2-; }
# The virtual keys of the target's WM_KEYDOWNs, in order, each followed by a blank.
target_keys() { target_events | sed -n 's/^WM_KEYDOWN vk=\([0-9]*\) .*/\1/p' | tr '\n' ' '; }

# Runs <command...> every 0.2 s until it succeeds or <seconds> have passed; true when it succeeded.
wait_until() {  # <seconds> <command...>
  local i limit=$(($1 * 5))
  shift
  for ((i = 0; i < limit; i++)); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}
# True when the log holds at least <n> lines with <text>.
log_count_at_least() { [ "$(xs_log | grep -c -F "$1")" -ge "$2" ]; }
# True when the target got at least <n> key presses of <vk>.
target_key_count_at_least() { [ "$(target_keys | tr ' ' '\n' | grep -c -x "$1")" -ge "$2" ]; }

# ---- the store file ------------------------------------------------------------------------
store_path() {
  local user="${USER:-$(id -un)}" dir
  if [ ! -d "$WINEPREFIX/drive_c/users/$user" ]; then
    # wine names the profile after the account; take the one that is not Public.
    for dir in "$WINEPREFIX"/drive_c/users/*/; do
      dir="$(basename "$dir")"
      [ "$dir" != Public ] && [ "$dir" != '*' ] && { user=$dir; break; }
    done
  fi
  printf '%s\n' "$WINEPREFIX/drive_c/users/$user/AppData/Local/xingsuo/NBDA.rdb"
}
STORE="$(store_path)"
store_reset() { rm -f "$STORE" "$STORE-journal" "$STORE-wal" "$STORE-shm"; }
sql() { timeout 10 sqlite3 -readonly -batch -separator '|' "$STORE" "$1"; }

# ---- screenshots ---------------------------------------------------------------------------
shot() {  # <name> <window>: the window's rectangle of the screen, as a PNG
  local r l t rr b
  mkdir -p "$XS_SHOTS"
  r="$(d rect "$2")" || return 0
  read -r l t rr b <<<"$r"
  timeout 20 import -display "$DISPLAY" -window root -crop "$((rr - l))x$((b - t))+$l+$t" +repage \
    "$XS_SHOTS/$1.png" 2>/dev/null || true
}

# ---- checks --------------------------------------------------------------------------------
ACC_CHECKS=0
ACC_FAILED=0
pass() { ACC_CHECKS=$((ACC_CHECKS + 1)); printf '    ok    %s\n' "$1"; }
fail() {
  ACC_CHECKS=$((ACC_CHECKS + 1))
  ACC_FAILED=$((ACC_FAILED + 1))
  printf '    FAIL  %s\n' "$1"
  [ -n "${2:-}" ] && printf '%s\n' "$2" | sed 's/^/            /'
  return 0
}
check() {  # <what> <command...>: passes when the command succeeds
  local what=$1
  shift
  if "$@" >/dev/null 2>&1; then pass "$what"; else fail "$what"; fi
}
check_eq() {  # <what> <expected> <actual>
  if [ "$2" = "$3" ]; then pass "$1"; else fail "$1" "expected: $(printf '%q' "$2")"$'\n'"actual:   $(printf '%q' "$3")"; fi
}
# Passes when <command> comes to print <expected> within <ms>: what follows a posted click, a
# timer or another program's turn is there when that program gets to it, not at a fixed moment.
check_soon() {  # <what> <expected> <ms> <command...>
  local what=$1 want=$2 ms=$3 got="" i
  shift 3
  for ((i = 0; i <= ms / 200; i++)); do
    got="$("$@")"
    [ "$got" = "$want" ] && break
    sleep 0.2
  done
  check_eq "$what" "$want" "$got"
}
# A window's rectangle ("left top right bottom") comes to be <expected> within <ms> (5000).
check_rect() {  # <what> <win> <expected> [ms]
  check_soon "$1" "$3" "${4:-5000}" d rect "$2"
}
check_has() {  # <what> <haystack> <needle>
  if [[ "$2" == *"$3"* ]]; then pass "$1"; else fail "$1" "missing: $3"$'\n'"in: $2"; fi
}
check_lacks() {  # <what> <haystack> <needle>
  if [[ "$2" != *"$3"* ]]; then pass "$1"; else fail "$1" "unexpected: $3"$'\n'"in: $2"; fi
}
# Message box: expect one with this text (and this icon, when given), close it with OK.
check_msgbox() {  # <what> <text> [icon|none]
  local out icon text
  if ! out="$(d msgbox-read 5000)"; then
    fail "$1: a message box shows" "no message box within 5 s"
    return 0
  fi
  icon="${out%%$'\n'*}"
  text="${out#*$'\n'}"
  check_eq "$1: message box text" "$2" "$text"
  [ -n "${3:-}" ] && check_eq "$1: message box icon" "$3" "$icon"
  d msgbox-ok 3000 >/dev/null || fail "$1: message box closes with OK"
}
# Message box with an error icon and any text: a refusal; the text is returned in MSGBOX_TEXT.
MSGBOX_TEXT=""
check_refused() {  # <what>
  local out icon
  MSGBOX_TEXT=""
  if ! out="$(d msgbox-read 4000)"; then
    fail "$1: refused with a message box" "no message box within 4 s"
    return 0
  fi
  icon="${out%%$'\n'*}"
  MSGBOX_TEXT="${out#*$'\n'}"
  if [ "$icon" = icon ] && [ -n "$MSGBOX_TEXT" ]; then
    pass "$1: refused with a message box ($MSGBOX_TEXT)"
  else
    fail "$1: refused with an error message box" "icon: $icon, text: $MSGBOX_TEXT"
  fi
  d msgbox-ok 3000 >/dev/null || fail "$1: message box closes with OK"
}
# No message box within a short while.
check_no_msgbox() {  # <what> [ms]
  if d wait-window msgbox "${2:-800}" >/dev/null 2>&1; then
    fail "$1" "message box: $(d msgbox-text 0)"
    d msgbox-ok 2000 >/dev/null || true
  else
    pass "$1"
  fi
}

# Every scenario ends here: the program and the target are closed, the verdict is the exit code.
acc_cleanup() {
  target_stop >/dev/null 2>&1 || true
  xs_stop >/dev/null 2>&1 || true
}
acc_finish() {
  acc_cleanup
  printf '    %d checks, %d failed\n' "$ACC_CHECKS" "$ACC_FAILED"
  [ "$ACC_FAILED" -eq 0 ]
}
# Scenario preamble: a work folder of its own and a clean-up on any way out.
acc_scenario() {
  ACC_WORK="${ACC_RUN_DIR:-$(mktemp -d)}/$1"
  mkdir -p "$ACC_WORK"
  trap acc_cleanup EXIT
}
