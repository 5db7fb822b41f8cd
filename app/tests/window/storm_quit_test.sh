#!/usr/bin/env bash
# 'q' in the middle of a storm: keys pouring in from another client, a
# pop-up menu held open, the window just resized, the clock running at 0 ms
# ticks. Quit prints a well-formed table of what was stored so far and
# exits 0.
source "$(dirname "$0")/window_lib.sh"
source "$(dirname "$0")/table_checks.sh"
source "$(dirname "$0")/storm_lib.sh"

start_storm_run
pointer_storm 2
korvel_running || fail "the run ended before q was sent"
timeout 10 xdotool mousemove --sync 200 200 mousedown 3 2>/dev/null  # a menu held open
sleep 0.15
last_key q
wait_exit 60
timeout 10 xdotool mouseup 3 2>/dev/null || true
wait_key_storm
[[ $status -eq 0 ]] || fail "exit status $status after q"
check_table_form "$work/out"
printf '0\t2\tvehicle\t0\t activated on line 0\t at stop 1\t\n0\t2\tvehicle\t3\t activated on line 1\t at stop 36\t\n' |
  cmp -s - <(head -2 "$work/out") || fail "the table does not begin with the first frame's records"
# Quit cut the run short: the storm would have gone on without it.
still=$(vehicles_still_in_service "$work/out")
[[ -n "$still" ]] || fail "every vehicle had left service: the run ended before q"
echo "PASS: $(wc -l <"$work/out") events after $keys_delivered keys; in service at q: vehicles $still"
