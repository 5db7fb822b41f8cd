#!/usr/bin/env bash
# The ring scenario in the window: its line in the file's colour and in the
# line menu, its counts
# in the statistics title, hold-ups counted in the title as the day goes on,
# and at the end the same table as korvel-batch with Blocked records.
source "$(dirname "$0")/window_lib.sh"

ring="$SCENARIOS/ring-bunching.toml"
"$KORVEL_BATCH" --scenario "$ring" >"$work/batch"
grep -q $'\t5\t' "$work/batch" || fail "korvel-batch's ring day has no Blocked records"

use_scenario_pixels "$ring"

start_korvel --scenario "$ring"
wait_title 'Current Sim Time=0\.0'
expect_pixels line "51 204 255"  # colour = [0.2, 0.8, 1.0]
# The line menu lists the file's line: hide it, then show it again.
choose_menu_entry 60 60 0 2  # "hide line 0 (Ring 1: clockwise)"
expect_pixels line "0 0 0"
choose_menu_entry 60 60 0 2  # "unhide line 0 (Ring 1: clockwise)"
expect_pixels line "51 204 255"
keys N
wait_title '^Statistics: 13 stops - 12 arcs - 1 lines - 6 vehicles$'
keys N
raise_speed_up 1000
keys a
# Hold-ups show in the title's count well before the end of the day.
wait_title_while_running ' - [1-9][0-9]* bunches detected' 60 "any hold-up counted"
wait_exit 600
[[ $status -eq 0 ]] || fail "exit status $status at the end of the day"
cmp "$work/out" "$work/batch" >&2 || fail "the window's ring day differs from korvel-batch's"
echo "PASS: $(wc -l <"$work/out") events, $(grep -c $'\t5\t' "$work/out") Blocked"
