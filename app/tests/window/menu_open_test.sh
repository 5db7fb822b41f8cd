#!/usr/bin/env bash
# A frame that runs while a pop-up menu is open (here: a key pressed then)
# must not touch the menu's entries, which the toolkit punishes by ending
# the process. The run goes on, and quit still prints the table.
source "$(dirname "$0")/window_lib.sh"

start_korvel
wait_title 'Current Sim Time=0\.0'
xdotool mousemove --sync 60 60 mousedown 2 2>/dev/null
sleep 0.3
keys plus
wait_title 'Current Sim Time=0\.1'
sleep 0.3
kill -0 "$korvel_pid" 2>/dev/null || fail "korvel ended while a menu was open"
xdotool mousemove --sync 700 700 mouseup 2 2>/dev/null  # released outside the menu
sleep 0.3
keys plus
wait_title 'Current Sim Time=0\.2'
last_key q
wait_exit 20
[[ $status -eq 0 ]] || fail "exit status $status after q"
[[ $(wc -l <"$work/out") -eq 2 ]] || fail "table after q: $(cat "$work/out")"
echo "PASS"
