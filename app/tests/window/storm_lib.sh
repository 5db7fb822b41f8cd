# A storm of user input for a korvel window in automatic mode: keys by the
# thousand, pop-up menus opened and closed with real pointer events, and
# resizes. Sourced after window_lib.sh; uses its $wid, $work and helpers.
#
# The storm never sends 'q' or 'm' (they would end or stop the run) and
# never chooses their menu entries. Each chunk of keys sends as many 'f' as
# 's', so the speed-up factor is back where it was after every chunk.

# Every key of the command table but 'q' and 'm', by its X name...
storm_command_keys=(plus a f s i L S A V B N 5 1 2 3 4 7 8 9 M)
# ...and keys without a command: letters, digits, control characters, and
# keys that reach no callback at all (function and arrow keys).
storm_other_keys=(x z 0 6 space Return Escape BackSpace Tab Delete comma F1 Up)

# Main-menu entries (0 = the first) that are safe to choose: all but
# "<q> quit" (0), "<m> stop automatic mode" (3) and the two speed-up
# entries (4, 5), which would unbalance the factor.
storm_main_entries=(1 2 6 7 8 9 10 11 12 13 14 15 16 17 18 19)
# The line menu's four entries: hide line 0, hide line 1, hide all, show all.
storm_line_entries=(0 1 2 3)
storm_sizes=("640 640" "1000 700" "700 1000" "1200 900" "1000 1000")

# Fills the array `chunk` with $1 keys drawn from both lists, then as many
# 'f' or 's' as balance the factor.
storm_chunk() {
  local size=$1 i key balance=0
  local pool=("${storm_command_keys[@]}" "${storm_other_keys[@]}")
  chunk=()
  for ((i = 0; i < size; i++)); do
    key=${pool[RANDOM % ${#pool[@]}]}
    [[ $key == f ]] && balance=$((balance + 1))
    [[ $key == s ]] && balance=$((balance - 1))
    chunk+=("$key")
  done
  for ((; balance > 0; balance--)); do chunk+=(s); done
  for ((; balance < 0; balance++)); do chunk+=(f); done
}

# In the background: up to $1 chunks of about $2 keys each, until the
# window is gone. The number of keys delivered is kept in
# $work/keys_delivered. Sets `key_storm_pid`.
start_key_storm() {
  local rounds=$1 size=$2
  echo 0 >"$work/keys_delivered"
  (
    RANDOM=7  # the same storm every time
    delivered=0
    for ((round = 0; round < rounds; round++)); do
      storm_chunk "$size"
      timeout 20 xdotool key --window "$wid" --delay 0 "${chunk[@]}" 2>/dev/null || break
      delivered=$((delivered + ${#chunk[@]}))
      echo "$delivered" >"$work/keys_delivered"
    done
  ) &
  key_storm_pid=$!
  helper_pids+=("$key_storm_pid")
}

# Waits for the key storm to end (it ends with the window at the latest).
wait_key_storm() {
  wait "$key_storm_pid" 2>/dev/null || true
  keys_delivered=$(cat "$work/keys_delivered")
}

# Pop-up menu number $1 of the storm, opened inside the window: on the right
# or the middle button, released on an entry or outside the menu.
storm_menu() {
  local n=$1 x y button entry=-1
  x=$((40 + n * 37 % 260))
  y=$((40 + n * 53 % 260))
  case $((n % 4)) in
    0) button=3 ;;
    1) button=2; entry=${storm_line_entries[n / 4 % ${#storm_line_entries[@]}]} ;;
    2) button=3; entry=${storm_main_entries[n / 4 % ${#storm_main_entries[@]}]} ;;
    3) button=2 ;;
  esac
  timeout 10 xdotool mousemove --sync "$x" "$y" mousedown "$button" 2>/dev/null || return 0
  sleep 0.15
  if [[ $entry -ge 0 ]]; then
    timeout 10 xdotool mousemove --sync $((x + 40)) $((y + 13 + 26 * entry)) 2>/dev/null || true
  else
    timeout 10 xdotool mousemove --sync 1250 1000 2>/dev/null || true  # far from any entry
  fi
  sleep 0.15
  timeout 10 xdotool mouseup "$button" 2>/dev/null || true
}

# Resize number $1 of the storm. The window stays at least 640 pixels wide
# and high, so the menus above always open inside it.
storm_resize() {
  local size=${storm_sizes[$1 % ${#storm_sizes[@]}]}
  # shellcheck disable=SC2086  # "width height"
  timeout 10 xdotool windowsize "$wid" $size 2>/dev/null || true
}

korvel_running() { [[ -n "$korvel_pid" ]] && kill -0 "$korvel_pid" 2>/dev/null; }

# Up to $1 rounds of one menu and one resize, while korvel runs. Counts in
# `menus_during_run` and `resizes_during_run` those after which korvel was
# still running.
pointer_storm() {
  local n
  menus_during_run=0
  resizes_during_run=0
  for ((n = 0; n < $1; n++)); do
    korvel_running || return 0
    storm_menu "$n"
    korvel_running && menus_during_run=$((menus_during_run + 1))
    storm_resize "$n"
    korvel_running && resizes_during_run=$((resizes_during_run + 1))
  done
  return 0
}

# Starts korvel, raises the speed-up factor past 1000 (timer at 0 ms),
# switches to automatic mode and lets keys pour in from the background.
start_storm_run() {
  start_korvel
  wait_title 'Current Sim Time=0\.0'
  raise_speed_up 1200
  keys a
  start_key_storm 40 400
}
