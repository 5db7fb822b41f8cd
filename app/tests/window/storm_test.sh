#!/usr/bin/env bash
# A storm of input during an automatic run at a speed-up factor above 1000
# (the timer re-arms at 0 ms, so the clock may advance several times between
# frames): thousands of keys, pop-up menus opened and closed on both buttons,
# and resizes, all while the vehicles run. The run must still end by itself
# with status 0 and a well-formed table in which every vehicle that entered
# service has left it again.
#
# At this factor the clock passes the end of the day long before the
# vehicles finish, so they leave service at the end of work rather than for
# want of a new task; either record counts.
source "$(dirname "$0")/window_lib.sh"
source "$(dirname "$0")/table_checks.sh"
source "$(dirname "$0")/storm_lib.sh"

start_storm_run
pointer_storm 30
wait_key_storm
wait_exit 120
[[ $status -eq 0 ]] || fail "exit status $status at the end of the run"
check_table_form "$work/out"
still=$(vehicles_still_in_service "$work/out")
[[ -z "$still" ]] || fail "the run ended, but these vehicles did not leave service: $still"

# The storm must have fallen inside the run, not after it.
[[ $keys_delivered -ge 1000 ]] || fail "only $keys_delivered keys reached the window during the run"
[[ $menus_during_run -ge 2 ]] || fail "only $menus_during_run menus were opened during the run"
[[ $resizes_during_run -ge 2 ]] || fail "only $resizes_during_run resizes during the run"
echo "PASS: $(wc -l <"$work/out") events; during the run $keys_delivered keys," \
  "$menus_during_run menus, $resizes_during_run resizes; $(leaving_summary "$work/out")"
