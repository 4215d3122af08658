# The real kiosk on a private Xvfb display against zpcld-sim, with a private
# session bus and its own accessibility bus (at-spi2-core). Sourced by the
# tests of this folder:
#   start_session KIOSK ZPCLD_SIM SCENARIO WORKDIR
# Afterwards: $display, $work, sim_log, send_to_sim, click_toast, focused_name,
# tab_to NAME, key KEY..., picture NAME. The EXIT trap ends everything.
set -uo pipefail

here_a11y=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
pids=()
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
end_session() {
  local pid
  # The kiosk's own account of a failed run (a sanitizer report goes there too)
  if [ "$failures" -gt 0 ] && [ -s "${work:-}/kiosk.log" ]; then
    echo "--- last lines of $work/kiosk.log"
    tail -n 60 "$work/kiosk.log"
  fi
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  exec 7>&- 2>/dev/null || true
  [ -n "${sockets:-}" ] && rm -rf "$sockets"
}
trap end_session EXIT

wait_for() { # WHAT SECONDS COMMAND...
  local what=$1 seconds=$2
  shift 2
  for _ in $(seq $((seconds * 10))); do "$@" && return 0; sleep 0.1; done
  fail "timed out waiting for $what"
  return 1
}

start_session() {
  local kiosk=$1 simulator=$2 scenario=$3
  work=$4
  rm -rf "$work"
  mkdir -p "$work/pictures"

  start_display || return 1
  export DISPLAY=$display
  export QT_QPA_PLATFORM=xcb # the test run may default Qt to offscreen

  # A private session bus; the accessibility bus launcher registers on it and
  # starts the registry. Its socket lives in a short private folder: a unix
  # socket's path is limited to 108 bytes, and checkouts can be deep.
  sockets=$(mktemp -d)
  dbus-daemon --session --nofork --address="unix:path=$sockets/session-bus" >"$work/dbus.log" 2>&1 &
  pids+=($!)
  wait_for "session bus" 10 test -S "$sockets/session-bus" || return 1
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$sockets/session-bus"
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/at-spi.log" 2>&1 &
  pids+=($!)
  wait_for "accessibility bus" 10 gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.a11y.Bus.GetAddress >/dev/null 2>&1 || return 1

  # Toasts: the demo's notification service, so that a click on a toast
  # can open its notification dialog.
  /usr/bin/python3 "$here_a11y/../../../scripts/demo_notification_server.py" >"$work/toasts.log" 2>&1 &
  pids+=($!)
  wait_for "notification service" 10 grep -q ready "$work/toasts.log" || return 1

  local port
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  printf '[General]\nkioskPort=%s\ndebugLevel=10\n' "$port" >"$work/kiosk.ini"
  rm -f "$work/sim-commands"
  mkfifo "$work/sim-commands"
  "$simulator" --port "$port" --scenario "$scenario" <"$work/sim-commands" >"$work/zpcld-sim.log" 2>&1 &
  pids+=($!)
  exec 7>"$work/sim-commands"
  send_to_sim "reboot clear" # the restart modal would keep the keyboard to itself

  export ZEPHRIN_KIOSK_CONFIG="$work/kiosk.ini" XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data" \
    XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" LANG=en_US.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
  "$kiosk" >"$work/kiosk.log" 2>&1 &
  pids+=($!)
  wait_for "kiosk window" 30 window_shown || return 1
  wait_for "keyboard focus on the kiosk window" 30 focus_window || return 1
  wait_for "kiosk on the accessibility bus" 30 kiosk_on_bus || return 1
}

# An X server of the session's own. -noreset: an X server otherwise resets
# each time its last client leaves (this readiness check, the accessibility
# bus launcher) and refuses connections while it does; a kiosk started in
# that moment cannot reach the display.
start_display() {
  Xvfb -displayfd 5 -noreset -screen 0 1366x768x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
  pids+=($!)
  wait_for "Xvfb" 10 test -s "$work/display" || return 1
  display=":$(head -n1 "$work/display")"
  answers() { DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1; }
  wait_for "Xvfb to answer on $display" 10 answers
}

window_shown() { [ -n "$(xdotool search --onlyvisible --name '^Zephrin Kiosk$' 2>/dev/null)" ]; }
# Without a window manager the X input focus is given by hand.
focus_window() {
  local window
  window=$(xdotool search --onlyvisible --name '^Zephrin Kiosk$' 2>/dev/null | head -n1)
  [ -n "$window" ] && xdotool windowfocus "$window" 2>/dev/null && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]
}
kiosk_on_bus() { /usr/bin/python3 "$here_a11y/accessible_tree.py" focused >/dev/null 2>&1; }
send_to_sim() { echo "$*" >&7; }
# Clicks the toast titled TITLE once it is shown.
click_toast() {
  wait_for "toast \"$1\"" 30 grep -q "toast [0-9]*: $1 |" "$work/toasts.log" || return 1
  gdbus call --session --dest org.freedesktop.Notifications --object-path /org/freedesktop/Notifications \
    --method local.demo.Toasts.Click "$1" >/dev/null
}
received() { grep -c "^received $1 " "$work/zpcld-sim.log"; }
focused_name() { /usr/bin/python3 "$here_a11y/accessible_tree.py" focused; }
key() { xdotool key --delay 60 "$@"; sleep 0.3; }
picture() {
  sleep 0.5
  import -window root "$work/pictures/$1.png" && echo "picture: $work/pictures/$1.png"
}

# Presses KEY (Tab by default) until the focused control is named NAME.
tab_to() {
  local name=$1 with=${2:-Tab} now
  for _ in $(seq 40); do
    now=$(focused_name 2>/dev/null)
    [ "$now" = "$name" ] && return 0
    key "$with"
  done
  fail "no focus on \"$name\" (last: \"$now\")"
  return 1
}
