#!/usr/bin/env bash
# Closing the window (as a window manager's close button does) ends the run
# as quit does: the table so far on standard output, status 0.
source "$(dirname "$0")/window_lib.sh"

start_korvel
keys plus
wait_title 'Current Sim Time=0\.1 - Speed-Up Factor=10\.0 - 2 stored events'
"$CLOSE_WINDOW" "$wid" || fail "could not ask the window to close"
wait_exit 20
[[ $status -eq 0 ]] || fail "exit status $status after closing the window"
[[ $(grep -c $'\t2\tvehicle' "$work/out") -eq 2 && $(wc -l <"$work/out") -eq 2 ]] ||
  fail "table after closing: $(cat "$work/out")"
echo "PASS"
