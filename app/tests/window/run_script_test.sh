#!/usr/bin/env bash
# `make run`'s script: without a display it says so in one line and runs
# korvel-batch; with one it opens the window.
source "$(dirname "$0")/window_lib.sh"

build=$(dirname "$KORVEL")
(unset DISPLAY; "$RUN_SCRIPT" "$build" >"$work/headless" 2>"$work/headless.err") ||
  fail "the script failed without a display"
[[ $(wc -l <"$work/headless.err") -eq 1 ]] || fail "not one line on standard error: $(cat "$work/headless.err")"
grep -q 'no display' "$work/headless.err" || fail "does not say that no display is available"
"$KORVEL_BATCH" | cmp -s - "$work/headless" || fail "the fallback's table is not korvel-batch's"

KORVEL=$RUN_SCRIPT start_korvel "$build"
last_key q
wait_exit 20
[[ $status -eq 0 ]] || fail "exit status $status after q"
[[ $(wc -l <"$work/out") -eq 2 ]] || fail "table after q: $(cat "$work/out")"
echo "PASS"
