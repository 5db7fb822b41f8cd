#!/usr/bin/env bash
# Opens the window; without a display, runs the built-in day with
# korvel-batch instead so that a headless machine still shows a result.
set -euo pipefail
build=${1:-build}
if [[ -x "$build/korvel" && -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; then
  exec "$build/korvel"
fi
if [[ -x "$build/korvel" ]]; then
  echo "korvel: no display available; running the built-in day with korvel-batch instead" >&2
else
  echo "korvel: the window is not built yet; running the built-in day with korvel-batch instead" >&2
fi
exec "$build/korvel-batch"
