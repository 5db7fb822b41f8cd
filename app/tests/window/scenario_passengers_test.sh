#!/usr/bin/env bash
# The ring with passengers and two-sided holding in the window: its line in
# the file's colour, and at the end the same table as korvel-batch, with
# the passenger fields and the control holds (kind 6).
source "$(dirname "$0")/window_lib.sh"

ring="$SCENARIOS/ring-two-sided.toml"
"$KORVEL_BATCH" --scenario "$ring" >"$work/batch"
grep -q $'\t6\tvehicle\t' "$work/batch" || fail "korvel-batch's day has no control holds"
grep -q $'\t on board\t' "$work/batch" || fail "korvel-batch's day has no passenger fields"

use_scenario_pixels "$ring"

start_korvel --scenario "$ring"
wait_title 'Current Sim Time=0\.0'
expect_pixels line "51 204 255"  # colour = [0.2, 0.8, 1.0]
raise_speed_up 1000
keys a
wait_exit 600
[[ $status -eq 0 ]] || fail "exit status $status at the end of the day"
cmp "$work/out" "$work/batch" >&2 || fail "the window's day differs from korvel-batch's"
echo "PASS: $(wc -l <"$work/out") events, $(grep -c $'\t6\tvehicle' "$work/out") control holds"
