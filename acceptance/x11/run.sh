#!/usr/bin/env bash
# The native player's black-box suite: the real xingsuo-play (no wine) on a private Xvfb, playing
# macro files into xs_xtarget.
#   acceptance/x11/run.sh [scenario-name-part...]
# Needs the host build (scripts/build.sh host). Ends with "native-player: N passed, N failed,
# N skipped"; a scenario that exits with 77 is skipped (what it needs is not there yet).
set -uo pipefail
exec </dev/null
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/env.sh"
. "$XS_ROOT/scripts/xvfb.sh"
# shellcheck source=acceptance/x11/lib.sh source-path=SCRIPTDIR
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

X11_RUN_DIR="$(mktemp -d /tmp/xs-x11.XXXXXX)"
export X11_RUN_DIR XS_HOST_BUILD
cleanup() {
  if [ -n "$XS_XVFB_PID" ]; then
    kill "$XS_XVFB_PID" 2>/dev/null || true
    wait "$XS_XVFB_PID" 2>/dev/null || true
  fi
  [ -n "${X11_KEEP:-}" ] || rm -rf "$X11_RUN_DIR"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

for tool in Xvfb xdpyinfo xdotool timeout; do
  command -v "$tool" >/dev/null 2>&1 || { x11_say "missing tool: $tool (scripts/setup.sh installs it)"; echo "native-player: 0 passed, 1 failed"; exit 1; }
done
for exe in "$PLAY" "$XTARGET"; do
  [ -x "$exe" ] || { x11_say "missing $exe: build the host tree first (scripts/build.sh host)"; echo "native-player: 0 passed, 1 failed"; exit 1; }
done

# A display of our own, away from the ranges the other suites use.
xs_xvfb_spawn 260 330 || { echo "native-player: 0 passed, 1 failed"; exit 1; }
unset WAYLAND_DISPLAY
x11_say "display $DISPLAY, player $PLAY"

passed=0
failed=0
skipped=0
failed_names=()
for script in "$X11_DIR"/scenarios/*.sh; do
  name="$(basename "$script" .sh)"
  if [ $# -gt 0 ]; then
    want=""
    for part in "$@"; do [[ "$name" == *"$part"* ]] && want=1; done
    [ -n "$want" ] || continue
  fi
  echo "== $name"
  timeout -k 5 "${X11_SCENARIO_LIMIT:-120}" bash "$script"
  rc=$?
  [ $rc -eq 124 ] && echo "    FAIL  the scenario ran out of time"
  if [ $rc -eq 77 ]; then
    # What the scenario needs is not there yet (a row kind the reader does not know).
    skipped=$((skipped + 1))
    echo "   skipped"
  elif [ $rc -eq 0 ]; then
    passed=$((passed + 1))
    echo "   passed"
  else
    failed=$((failed + 1))
    failed_names+=("$name")
    echo "   FAILED"
  fi
  # A key or button one scenario left down would spoil the next one's events.
  "$XTARGET" --held >/dev/null || { x11_say "something is held after $name: releasing"; xdotool keyup Control_L Shift_L Alt_L mouseup 1 mouseup 2 mouseup 3 2>/dev/null; }
done

[ ${#failed_names[@]} -gt 0 ] && x11_say "failed: ${failed_names[*]}"
echo "native-player: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
