# Shared by the kiosk.exe Wine tests (sourced): the simulator on a free port
# that the Wine registry's client configuration names, and checks.
# Needs WINEPREFIX, ZP_WINDOWS_BUILD_DIR and ZP_SOURCE_DIR; ZP_KIOSK_EXE names
# another kiosk.exe than the deployed one (the demo's installed one).
: "${WINEPREFIX:?}" "${ZP_WINDOWS_BUILD_DIR:?}" "${ZP_SOURCE_DIR:?}"
export WINEDEBUG=-all

kiosk_exe="${ZP_KIOSK_EXE:-$ZP_WINDOWS_BUILD_DIR/deploy/kiosk/kiosk.exe}"
configuration_key='HKLM\SOFTWARE\WOW6432Node\Zephrin\WinClient'
# The folder the service launcher makes for its own logs; users may only read it.
launcher_folder="$WINEPREFIX/drive_c/ProgramData/Zephrin"
work=$(mktemp -d)
failures=0
sim_pid=""

fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# The kiosk's log: the user's own, in %LOCALAPPDATA%\Zephrin\logs.
kiosk_log_path() {
  local folder
  folder=$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null </dev/null | tr -d '\r')
  [ -n "$folder" ] || return 1
  echo "$(winepath -u "$folder" 2>/dev/null | sed 's:/*$::')/Zephrin/logs/kiosk.log"
}

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# set_configuration NAME REG_TYPE VALUE
set_configuration() {
  wine reg add "$configuration_key" /v "$1" /t "$2" /d "$3" /f >"$work/reg.out" 2>&1 </dev/null ||
    { cat "$work/reg.out"; fail "reg add $1"; }
}

# start_simulator SIMULATOR PORT SCENARIO: commands go to descriptor 3.
start_simulator() {
  rm -f "$work/sim.in"
  mkfifo "$work/sim.in"
  "$1" --port "$2" --scenario "$3" --verbose <"$work/sim.in" >"$work/sim.log" 2>&1 &
  sim_pid=$!
  exec 3>"$work/sim.in"
  wait_for "the simulator to listen" 20 grep -q "listening on" "$work/sim.log"
}

stop_simulator() {
  if [ -n "$sim_pid" ]; then
    echo quit >&3 2>/dev/null
    exec 3>&-
    wait "$sim_pid" 2>/dev/null
    sim_pid=""
  fi
}

# wait_for WHAT SECONDS COMMAND...: polls every 0.2 s.
wait_for() {
  local what=$1 seconds=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    if [ $SECONDS -ge $deadline ]; then
      fail "no $what within $seconds s"
      return 1
    fi
    sleep 0.2
  done
}

# start_display SIZE: a private Xvfb display of that size ("1280x800") as
# DISPLAY, its process in xvfb_pid; Wine gives Qt's windows platform a
# desktop only with an X display.
xvfb_pid=""
start_display() {
  local display="" n
  for n in $(seq 70 99); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
  done
  [ -n "$display" ] || { fail "no free X display"; exit 1; }
  Xvfb "$display" -screen 0 "${1}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  wait_for "X display $display" 20 xdpyinfo -display "$display" >/dev/null 2>&1
}

# Wine's desktop process belongs to the display it first saw: a test that
# shows windows starts the prefix's server afresh on its display, and again
# after it.
restart_wine() { wineserver -k >/dev/null 2>&1 </dev/null; wineserver -w >/dev/null 2>&1 </dev/null; }

finish() {
  stop_simulator
  wine reg delete "$configuration_key" /f >/dev/null 2>&1 </dev/null
  rm -rf "$work"
  if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "all checks passed"
  exit 0
}
