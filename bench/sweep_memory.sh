#!/bin/sh
# Peak memory and time of long plans, sweeps and merges, for each
# korvel-batch given, run alternately: bench/README.md ("Sweeps and plans
# that stream", "Merges that stream").
#
#   bench/sweep_memory.sh DAYS PROGRAM...
#
# For each PROGRAM: `--plan --seeds 1..DAYS`; a sweep of DAYS days of a
# five-minute day of one vehicle (a day that costs little, so that what
# grows with the days shows), on one thread; `--merge` of the same rows
# in 100 files of consecutive seeds (a job array's, made by the first
# PROGRAM: DAYS a multiple of 100); and `--merge` of one file of those
# rows dealt in turn from the 100 (a plan's outputs in the order its
# commands ended). Output to /dev/null. Prints one line per run: program,
# what, peak resident KB, wall s, user s.
set -eu
days=$1
shift
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat >"$dir/tiny.toml" <<'TOML'
[day]
end = 5.0

[fleet]
size = 1
[[stops]]
number = 0
x = 0.0
y = 0.0
[[stops]]
number = 1
x = 0.5
y = 0.0
[[lines]]
number = 0
name = "a"
colour = [1.0, 1.0, 0.0]
stops = [0, 1]
[[vehicles]]
number = 0
speed = 25.0
rotation = [0]
[[dispatch]]
from = 0.0
to = 0.5
vehicle = 0
TOML
mkdir "$dir/parts"
chunk=$((days / 100))
for part in $(seq 0 99); do
  "$1" --scenario "$dir/tiny.toml" --seeds $((part * chunk + 1))..$((part * chunk + chunk)) \
    --jobs 1 >"$dir/parts/$(printf %03d "$part").tsv" 2>/dev/null
done
# Every file has its header and comments at the same lines, so dealing
# their lines in turn deals the rows.
paste -d '\n' "$dir"/parts/*.tsv >"$dir/dealt.tsv"
printf 'program\twhat\tpeak_kb\twall_s\tuser_s\n'
for what in plan sweep merge merge-dealt; do
  for program in "$@"; do
    case $what in
      plan) args="--plan --seeds 1..$days" ;;
      sweep) args="--scenario $dir/tiny.toml --seeds 1..$days --jobs 1" ;;
      merge) args="--merge $(echo "$dir"/parts/*.tsv)" ;;
      merge-dealt) args="--merge $dir/dealt.tsv" ;;
    esac
    # shellcheck disable=SC2086
    /usr/bin/time -f "%M %e %U" -o "$dir/time" "$program" $args >/dev/null 2>"$dir/err" ||
      { cat "$dir/err" >&2; exit 1; }
    printf '%s\t%s\t%s\n' "$program" "$what" "$(tr ' ' '\t' <"$dir/time")"
  done
done
