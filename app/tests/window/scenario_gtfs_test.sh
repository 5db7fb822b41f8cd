#!/usr/bin/env bash
# A real line in the window: route "1" of the Canberra light-rail feed
# (tests/data/gtfs; Transport Canberra, CC BY 4.0) through korvel-gtfs. Its
# first tram leaves at 6:00, so the run must go on through hours with nobody
# in service; a few seconds of automatic mode later the trams run, and q
# leaves a well-formed table, the start of korvel-batch's.
source "$(dirname "$0")/window_lib.sh"
source "$(dirname "$0")/table_checks.sh"

"$KORVEL_GTFS" "$GTFS_FEED" --route 1 --date 2024-03-04 -o "$work/canberra.toml" >/dev/null ||
  fail "korvel-gtfs ended with status $?"
"$KORVEL_BATCH" --scenario "$work/canberra.toml" >"$work/batch"

start_korvel --scenario "$work/canberra.toml"
wait_title 'Current Sim Time=0\.0'
keys N
wait_title '^Statistics: 26 stops - 26 arcs - 2 lines - 16 vehicles$'
keys N
raise_speed_up 1000
keys a
# Past 6:00 and the first trams' first stops within a minute.
wait_title_while_running 'Current Sim Time=(36[2-9]|3[7-9][0-9]|[4-9][0-9][0-9]|1[0-9]{3})\.' 60 \
  "clock at 6:02"
sleep 2
last_key q
wait_exit 60
[[ $status -eq 0 ]] || fail "exit status $status after q"
check_table_form "$work/out"
grep -q $'^360\t2\tvehicle\t0\t activated on line 0\t at stop 0\t$' "$work/out" ||
  fail "vehicle 0 did not enter service at 6:00"
lines=$(wc -l <"$work/out")
head -n "$lines" "$work/batch" | cmp - "$work/out" >&2 ||
  fail "the window's table is not the start of korvel-batch's"
echo "PASS: $lines events until $(tail -n 1 "$work/out" | cut -f1)"
