#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP in the middle of an automatic run end it as
# closing the window does: the table stored so far, well formed, and the
# status 128 + the signal's number. With nothing but the timer bringing
# frames after 'a', that table is the start of korvel-batch's.
source "$(dirname "$0")/window_lib.sh"
source "$(dirname "$0")/table_checks.sh"

"$KORVEL_BATCH" >"$work/batch"
for signal in TERM:143 INT:130 HUP:129; do
  name=${signal%:*}
  expected=${signal#*:}
  # A background job of a script starts with SIGINT ignored, and korvel
  # leaves an ignored signal ignored: give it the default disposition.
  env --default-signal="$name" "$KORVEL" >"$work/out" 2>"$work/err" &
  korvel_pid=$!
  await_window
  wait_title 'Current Sim Time=0\.0'
  raise_speed_up 100
  keys a
  wait_title 'Current Sim Time=[3-9][0-9]\.[0-9] '
  kill -s "$name" "$korvel_pid"
  wait_exit 10
  [[ $status -eq $expected ]] || fail "SIG$name: exit status $status, not $expected"
  check_table_form "$work/out"
  cmp -s "$work/out" <(head -c "$(stat -c %s "$work/out")" "$work/batch") ||
    fail "SIG$name: the table is not the start of korvel-batch's"
  [[ $(wc -l <"$work/out") -lt $(wc -l <"$work/batch") ]] ||
    fail "SIG$name: the whole day was written: the signal came too late to test anything"
  echo "SIG$name: status $status, $(wc -l <"$work/out") events"
done
echo "PASS"
