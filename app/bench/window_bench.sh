#!/usr/bin/env bash
# Usage: app/bench/window_bench.sh [BUILD_DIR]
# Starts its own Xvfb, then measures (1) the cost of one full frame with the
# default layers, with every layer and with none, and (2) the wall time of
# the whole built-in day in the window at speed-up factors 1000 and 1001,
# from the 'a' key to the end of the run.
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
export KORVEL=$build/korvel
source "$here/../tests/window/window_lib.sh"

"$build/app/bench/korvel_frame_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>&1 | grep -v XGetInputFocus

# The day at factor 1000 (a 1 ms timer: one frame per clock advance) and at
# 1001 (a 0 ms timer: the clock may advance several times between frames,
# reaches the day's end sooner and closing mode ends the day early).
for factor in 1000 1001; do
  start_korvel
  wait_title 'Current Sim Time=0\.0'
  faster=()
  for i in $(seq $((factor - 10))); do faster+=(f); done
  keys "${faster[@]}"
  keys M
  wait_title "Speed-Up Factor=$factor\\.0"
  started=$(date +%s.%N)
  keys a
  wait_exit 600
  ended=$(date +%s.%N)
  [[ $status -eq 0 ]] || fail "exit status $status"
  echo "whole day in the window at speed-up $factor:" \
    "$(awk -v a="$started" -v b="$ended" 'BEGIN { printf "%.1f", b - a }') s," \
    "$(wc -l <"$work/out") events, exit status $status"
done
