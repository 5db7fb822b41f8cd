#!/usr/bin/env bash
# The picture: the two lines' yellow where the built-in network puts them
# and black elsewhere; green stop discs after 'S'; the statistics title
# after 'N'.
source "$(dirname "$0")/window_lib.sh"

start_korvel
wait_title 'Current Sim Time=0\.0'
expect_pixels line "255 255 0"
expect_pixels black "0 0 0"
expect_pixels stop "255 255 0"
expect_pixels lonestop "0 0 0"

keys S
expect_pixels stop "0 255 0"
expect_pixels lonestop "0 255 0"
expect_pixels black "0 0 0"

keys N
wait_title '^Statistics: 37 stops - 70 arcs - 2 lines - 10 vehicles$'
last_key q
wait_exit 20
[[ $status -eq 0 ]] || fail "exit status $status after q"
echo "PASS"
