#!/usr/bin/env bash
# Hiding lines through the middle-button menu: a hidden line and its
# vehicles disappear at the frame that follows the menu's closing.
source "$(dirname "$0")/window_lib.sh"

start_korvel
wait_title 'Current Sim Time=0\.0'
expect_pixels vehicle0 "255 255 0"

choose_menu_entry 60 60 0 2  # "hide line 0 (...)"
expect_pixels vehicle0 "0 0 0"
expect_pixels line "255 255 0"  # line 1 runs over the same stops

choose_menu_entry 60 60 1 2  # "hide line 1 (...)"
expect_pixels line "0 0 0"
expect_pixels black "0 0 0"

last_key q
wait_exit 20
[[ $status -eq 0 ]] || fail "exit status $status after q"
echo "PASS"
