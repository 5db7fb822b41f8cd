#!/usr/bin/env bash
# The whole built-in day in the window: the speed-up factor raised to 1000
# in manual mode (the fastest at which every clock advance still gets a
# frame of its own), then automatic mode. The run ends by itself with the
# same table as korvel-batch, byte for byte, and status 0.
source "$(dirname "$0")/window_lib.sh"

"$KORVEL_BATCH" >"$work/batch"
start_korvel
wait_title 'Current Sim Time=0\.0'
faster=()
for i in $(seq 990); do faster+=(f); done
keys "${faster[@]}"
keys M  # a frame at clock 0 moves nobody; it shows the new factor
wait_title 'Current Sim Time=0\.0 - Speed-Up Factor=1000\.0'
keys a
wait_exit 600
[[ $status -eq 0 ]] || fail "exit status $status at the end of the day"
cmp "$work/out" "$work/batch" >&2 || fail "the window's table differs from korvel-batch's"
echo "PASS: $(wc -l <"$work/out") events"
