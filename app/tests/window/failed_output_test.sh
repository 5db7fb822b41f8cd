#!/usr/bin/env bash
# When the table cannot be written (standard output on a full device), quit
# says so on standard error and exits non-zero.
source "$(dirname "$0")/window_lib.sh"

KORVEL_STDOUT=/dev/full start_korvel
wait_title 'Current Sim Time=0\.0'
keys plus  # the first frame has stored two events by now
wait_title 'Time=0\.1 - Speed-Up Factor=10\.0 - 2 stored events'
last_key q
wait_exit 20
[[ $status -ne 0 ]] || fail "exit status 0 although the table was not written"
grep -q '^korvel: cannot write the event table' "$work/err" || fail "no message on standard error"
echo "PASS"
