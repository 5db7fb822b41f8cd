# Shared by the window tests: a private X display, the korvel process under
# test, keys, the title and pixels read back. Everything started here is
# stopped by its PID when the test script exits.
#
# Expects KORVEL (the binary) in the environment; NETWORK_PIXELS,
# CLOSE_WINDOW and KORVEL_BATCH where a test needs them.
set -euo pipefail

work=$(mktemp -d)
xvfb_pid=""
korvel_pid=""
wid=""
helper_pids=()  # background helpers of a test, stopped first

cleanup() {
  local pid
  for pid in "${helper_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [[ -n "$korvel_pid" ]]; then kill "$korvel_pid" 2>/dev/null || true; fi
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [[ -s "$work/err" ]]; then
    echo "--- korvel's standard error:" >&2
    grep -v XGetInputFocus "$work/err" >&2 || true
  fi
  exit 1
}

# Starts Xvfb on the first free display number from 100 on.
start_display() {
  local n i
  for n in $(seq 100 199); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for i in $(seq 100); do
      if xdpyinfo >/dev/null 2>&1; then return 0; fi
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.05
    done
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  fail "no X display could be started"
}

# Starts korvel (standard output to $work/out unless KORVEL_STDOUT names
# another file) and waits for its window, found by the title that the first
# frame sets.
start_korvel() {
  "$KORVEL" "$@" >"${KORVEL_STDOUT:-$work/out}" 2>"$work/err" &
  korvel_pid=$!
  await_window
}

# Waits for the window of the korvel started as $korvel_pid (by a test that
# starts it itself) and sets `wid`. A search ends with an X error when a
# window it looks at is destroyed meanwhile (the display check's and the
# toolkit's short-lived ones), so it asks again until the window is there,
# for up to 30 s.
await_window() {
  local i
  for i in $(seq 300); do
    wid=$(xdotool search --name '^Menue: right mouse' 2>/dev/null | head -1) || true
    [[ -n "$wid" ]] && return 0
    sleep 0.1
  done
  fail "korvel's window did not appear"
}

title() { xdotool getwindowname "$wid" 2>/dev/null; }

# Waits until the title matches the extended regular expression $1.
wait_title() {
  local i
  for i in $(seq 300); do
    if title | grep -Eq -- "$1"; then return 0; fi
    sleep 0.05
  done
  fail "title never matched '$1'; it is '$(title)'"
}

# Waits up to $2 seconds, while korvel runs (automatic mode), for the title
# to match the extended regular expression $1; $3 names what is awaited,
# for the message ("any hold-up").
wait_title_while_running() {
  local i
  for i in $(seq $(($2 * 10))); do
    if title | grep -Eq -- "$1"; then return 0; fi
    kill -0 "$korvel_pid" 2>/dev/null || fail "korvel ended before $3"
    sleep 0.1
  done
  fail "no $3 within $2 s: the title is '$(title)'"
}

# Sends keys by their X names ("f", "plus", "S") straight to the window.
keys() { xdotool key --window "$wid" --delay 0 "$@" 2>/dev/null || fail "could not send keys $*"; }

# Raises the speed-up factor in manual mode from its start at 10 to $1 and
# waits until a frame shows it.
raise_speed_up() {
  local faster=() i
  for ((i = 10; i < $1; i++)); do faster+=(f); done
  keys "${faster[@]}"
  keys M  # a frame at the same clock that shows the new factor
  wait_title "Speed-Up Factor=$1\\.0"
}

# Sends a key that ends the process: its release would find no window.
last_key() { xdotool keydown --window "$wid" "$1" 2>/dev/null || true; }

# Waits up to $1 seconds for korvel to end; sets `status` to its exit status.
wait_exit() {
  local i
  for i in $(seq $(($1 * 10))); do
    kill -0 "$korvel_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$korvel_pid" 2>/dev/null && fail "korvel did not end within $1 s"
  status=0
  wait "$korvel_pid" || status=$?
  korvel_pid=""
}

screenshot() { xwd -id "$wid" -silent | xwdtopnm 2>/dev/null >"$work/shot.ppm"; }

# "R G B" of pixel ($1, $2) in the last screenshot.
pixel() { pamcut -left "$1" -top "$2" -width 1 -height 1 "$work/shot.ppm" | pnmtoplainpnm | tail -n +4 | xargs; }

# Checks that every pixel of kind $1 from network_pixels shows colour $2
# ("R G B"). A frame may still be drawing when the title changes, so the
# screenshot is retaken for a while before the check fails.
expect_pixels() {
  local kind=$1 colour=$2 tries x y seen bad
  "$NETWORK_PIXELS" | awk -v k="$kind" '$1 == k { print $2, $3 }' >"$work/points"
  [[ -s "$work/points" ]] || fail "no pixels of kind $kind"
  for tries in $(seq 40); do
    screenshot
    bad=""
    while read -r x y; do
      seen=$(pixel "$x" "$y")
      if [[ "$seen" != "$colour" ]]; then bad="$kind pixel ($x, $y) is $seen, not $colour"; break; fi
    done <"$work/points"
    [[ -z "$bad" ]] && return 0
    sleep 0.1
  done
  fail "$bad"
}

# From here on expect_pixels checks the network of scenario file $1.
use_scenario_pixels() {
  printf '#!/bin/sh\nexec "%s" "%s"\n' "$NETWORK_PIXELS" "$1" >"$work/scenario_pixels"
  chmod +x "$work/scenario_pixels"
  NETWORK_PIXELS="$work/scenario_pixels"
}

# Chooses entry $3 (0 = the first) of the pop-up menu on mouse button $4,
# opened at ($1, $2). Pop-up menus need real pointer events.
choose_menu_entry() {
  local x=$1 y=$2 entry=$3 button=$4
  xdotool mousemove --sync "$x" "$y" mousedown "$button" 2>/dev/null
  sleep 0.2
  xdotool mousemove --sync $((x + 40)) $((y + 13 + 26 * entry)) 2>/dev/null
  sleep 0.2
  xdotool mouseup "$button" 2>/dev/null
}

start_display
