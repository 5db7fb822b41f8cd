#!/usr/bin/env bash
# Started with standard output or standard error closed, korvel must not let
# the X connection take the free descriptor (the table would go into the X
# socket and the exit hang): quit ends the run promptly with status 1, and
# with standard error still open says once that the table was not written.
source "$(dirname "$0")/window_lib.sh"

# Quits once the first frame has stored two events; the caller started
# korvel with one descriptor closed.
quit_after_two_events() {
  await_window
  keys plus
  wait_title 'Time=0\.1 - Speed-Up Factor=10\.0 - 2 stored events'
  last_key q
  wait_exit 20
}

"$KORVEL" >&- 2>"$work/err" &
korvel_pid=$!
quit_after_two_events
[[ $status -eq 1 ]] || fail "standard output closed: exit status $status, not 1"
[[ $(grep -c '^korvel: cannot write the event table: Bad file descriptor$' "$work/err") -eq 1 ]] ||
  fail "standard output closed: not the one message on standard error"

# The table is written, but a run that could not have reported a failure
# does not claim success.
"$KORVEL" >"$work/out" 2>&- &
korvel_pid=$!
quit_after_two_events
[[ $status -eq 1 ]] || fail "standard error closed: exit status $status, not 1"
[[ $(grep -c $'\t2\tvehicle' "$work/out") -eq 2 && $(wc -l <"$work/out") -eq 2 ]] ||
  fail "standard error closed: table $(cat "$work/out")"
echo "PASS"
