#!/usr/bin/env bash
# The native player's benchmarks on a private Xvfb (no wine): the wait error with its CPU, the
# gap between two key presses around a 100 ms delay row at the target, F4 / SIGINT to stop, a
# recording by xingsuo-rec replayed, and the cost of one look at the screen.
#   bench/x11/run.sh [--quick]      prints a table and FIGURE| lines (bench/run.sh collects them)
# XS_BENCH_HOST_BUILD: the host build folder (default: that of scripts/build.sh).
set -uo pipefail
exec </dev/null
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/env.sh"

HOST_BUILD="${XS_BENCH_HOST_BUILD:-$XS_HOST_BUILD}"
BIN="$HOST_BUILD/platform/x11"
QUICK=""
[ "${1:-}" = "--quick" ] && QUICK=1

cmake --build "$HOST_BUILD" --target xingsuo-play xingsuo-rec xs_xtarget wait_bench player_bench record_bench screen_bench >/dev/null ||
  { echo "native benches did not build (is X11 found? scripts/setup.sh installs it)"; exit 1; }

. "$XS_ROOT/scripts/xvfb.sh"
WORK="$(mktemp -d /tmp/xs-x11-bench.XXXXXX)"
cleanup() {
  [ -n "$XS_XVFB_PID" ] && kill "$XS_XVFB_PID" 2>/dev/null && wait "$XS_XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
xs_xvfb_spawn 340 400 || exit 1

echo "load average:$(uptime | sed 's/.*load average//')"
rc=0
"$BIN/wait_bench" ${QUICK:+--quick} || rc=1
"$BIN/player_bench" "$BIN/xingsuo-play" "$BIN/xs_xtarget" "$WORK" "$([ -n "$QUICK" ] && echo 5 || echo 20)" || rc=1
"$BIN/record_bench" "$BIN/xingsuo-rec" "$BIN/xingsuo-play" "$BIN/xs_xtarget" "$WORK" "$([ -n "$QUICK" ] && echo 2 || echo 5)" || rc=1
# The screen has nothing on it but the root window: a look costs the same whatever is shown.
"$BIN/screen_bench" ${QUICK:+--quick} || rc=1
bash "$XS_ROOT/bench/wait_rows_bench.sh" native "$BIN" "$WORK/waits" "$([ -n "$QUICK" ] && echo 5 || echo 9)" || rc=1
exit $rc
