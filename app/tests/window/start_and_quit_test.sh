#!/usr/bin/env bash
# The window opens with its size, place and first title; manual steps move
# the clock; 'q' prints the table so far and exits 0.
source "$(dirname "$0")/window_lib.sh"

start_korvel
wait_title '^Menue: right mouse buttom - Current Sim Time=0\.0 - Speed-Up Factor=10\.0 - 0 stored events - 0 bunches detected - x/y: 0\.72/1\.00 - 0\.00% progress$'
geometry=$(xwininfo -id "$wid")
grep -q 'Width: 1000$' <<<"$geometry" || fail "window is not 1000 wide"
grep -q 'Height: 1000$' <<<"$geometry" || fail "window is not 1000 high"
grep -q 'Absolute upper-left X:  0$' <<<"$geometry" || fail "window is not at x 0"
grep -q 'Absolute upper-left Y:  0$' <<<"$geometry" || fail "window is not at y 0"

keys plus plus plus
wait_title 'Current Sim Time=0\.3 - Speed-Up Factor=10\.0 - 2 stored events'
last_key q
wait_exit 20
[[ $status -eq 0 ]] || fail "exit status $status after q"
printf '0\t2\tvehicle\t0\t activated on line 0\t at stop 1\t\n0\t2\tvehicle\t3\t activated on line 1\t at stop 36\t\n' >"$work/expected"
cmp -s "$work/out" "$work/expected" || fail "table after q: $(cat "$work/out")"
echo "PASS"
