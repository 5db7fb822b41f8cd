#!/usr/bin/env bash
# Another client destroys the window (`xdotool windowclose`, no window
# manager asked): the run ends as on close, with the table so far on
# standard output and status 0, instead of living on without a window.
source "$(dirname "$0")/window_lib.sh"

start_korvel
keys plus
wait_title 'Current Sim Time=0\.1 - Speed-Up Factor=10\.0 - 2 stored events'
xdotool windowclose "$wid" 2>/dev/null || fail "could not destroy the window"
wait_exit 20
[[ $status -eq 0 ]] || fail "exit status $status after the window was destroyed"
[[ $(grep -c $'\t2\tvehicle' "$work/out") -eq 2 && $(wc -l <"$work/out") -eq 2 ]] ||
  fail "table after the window was destroyed: $(cat "$work/out")"
echo "PASS"
