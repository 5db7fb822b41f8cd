#!/usr/bin/env bash
# Another client resizes the window to 32767 x 32767 during an automatic
# run. The software renderer would crash on a picture that size and the table
# would be lost: korvel shrinks the window to its cap and runs on. Back at
# 1000 x 1000 the picture is the usual one, and quit writes the table.
source "$(dirname "$0")/window_lib.sh"
source "$(dirname "$0")/table_checks.sh"

# "WIDTHxHEIGHT" of the window.
window_size() {
  xwininfo -id "$wid" 2>/dev/null | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}

# Waits until the window is $1 ("WIDTHxHEIGHT").
wait_size() {
  local i
  for i in $(seq 100); do
    [[ $(window_size) == "$1" ]] && return 0
    sleep 0.1
  done
  fail "the window is $(window_size), not $1"
}

# Waits until the title's clock passes the one it shows now: a frame ran.
wait_next_frame() {
  local now
  now=$(title | sed -E 's/.*Current Sim Time=([0-9.]+) .*/\1/')
  for i in $(seq 300); do
    kill -0 "$korvel_pid" 2>/dev/null || fail "korvel ended"
    if awk -v a="$(title | sed -E 's/.*Current Sim Time=([0-9.]+) .*/\1/')" -v b="$now" \
        'BEGIN { exit !(a > b) }'; then return 0; fi
    sleep 0.05
  done
  fail "no frame after the clock showed $now"
}

start_korvel
wait_title 'Current Sim Time=0\.0'
keys a
wait_title 'Current Sim Time=0\.[2-9]'
xdotool windowsize "$wid" 32767 32767 2>/dev/null || fail "could not resize the window"
wait_size 8192x8192
wait_next_frame
wait_next_frame
xdotool windowsize "$wid" 1000 1000 2>/dev/null || fail "could not resize the window"
wait_size 1000x1000
keys m M  # the vehicles stop over the line; a frame at the new size
expect_pixels line "255 255 0"
expect_pixels black "0 0 0"
last_key q
wait_exit 20
[[ $status -eq 0 ]] || fail "exit status $status after q"
check_table_form "$work/out"
echo "PASS: $(wc -l <"$work/out") events"
