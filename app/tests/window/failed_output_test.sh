#!/usr/bin/env bash
# When the table cannot be written (standard output on a full device), every
# way the window's run ends says so once on standard error and exits with
# status 1: quit (key or menu), the end of the run, and closing the window.
source "$(dirname "$0")/window_lib.sh"

# Waits for korvel to end after $1 and checks that it reported the failure.
expect_write_failure() {
  wait_exit "$2"
  [[ $status -eq 1 ]] || fail "$1: exit status $status, not 1, although the table was not written"
  [[ $(grep -c '^korvel: cannot write the event table' "$work/err") -eq 1 ]] ||
    fail "$1: not one message on standard error"
}

# Quit, once the first frame has stored two events.
KORVEL_STDOUT=/dev/full start_korvel
wait_title 'Current Sim Time=0\.0'
keys plus
wait_title 'Time=0\.1 - Speed-Up Factor=10\.0 - 2 stored events'
last_key q
expect_write_failure quit 20

# Quit chosen from the main menu, which ends the run inside the menu's
# callback.
KORVEL_STDOUT=/dev/full start_korvel
wait_title 'Current Sim Time=0\.0'
keys plus
wait_title 'Time=0\.1 - Speed-Up Factor=10\.0 - 2 stored events'
choose_menu_entry 100 100 0 3  # "<q> quit"
expect_write_failure "quit from the menu" 20

# The end of the run: above a factor of 1000 the day is over in seconds.
KORVEL_STDOUT=/dev/full start_korvel
wait_title 'Current Sim Time=0\.0'
raise_speed_up 1100
keys a
expect_write_failure "the end of the run" 120

# Closing the window.
KORVEL_STDOUT=/dev/full start_korvel
wait_title 'Current Sim Time=0\.0'
keys plus
wait_title 'Time=0\.1 - Speed-Up Factor=10\.0 - 2 stored events'
"$CLOSE_WINDOW" "$wid" || fail "could not ask the window to close"
expect_write_failure "closing the window" 20
echo "PASS"
