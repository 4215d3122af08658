#!/usr/bin/env bash
# Shows the kiosk against the daemon simulator.
#
#   scripts/demo.sh
#
# Installs what is missing, builds the kiosk and zpcld-sim, starts the
# simulator with the demo scenario and the kiosk pointed at it. With a
# display the window opens (close it or press Ctrl+C to end). Without one the
# kiosk runs on a private Xvfb display with a private session bus and a small
# notification service (scripts/demo_notification_server.py), the demo drives
# the simulator through the catalogue, a lost server connection, a restart,
# a user notification (its toast clicked), the dark scheme chosen in the
# user's settings file, German chosen by a later start's --language, a kiosk
# link handed to the running kiosk, "Collect logs" on the information page, the daemon's exit and
# a new start that shows the kept catalogue offline; pictures of the screen
# (and the collected archive's listing) are
# saved to build/demo-screenshots/, and the script ends.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

bash scripts/install-deps.sh
cmake --preset native >/dev/null
cmake --build --preset native -j2 --target kiosk zpcld-sim

work="$here/build/demo"
shots="$here/build/demo-screenshots"
mkdir -p "$work" "$shots"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# The shared secret shows that "Collect logs" leaves it out of its archive.
printf '[General]\nkioskPort=%s\ndebugLevel=10\nsharedSecret=demo-shared-secret\n' "$port" >"$work/kiosk.ini"
export ZEPHRIN_KIOSK_CONFIG="$work/kiosk.ini"
export XDG_STATE_HOME="$work/state"
# The kiosk registers itself as the handler of its links, and keeps its last
# catalogue, here, not in the user's own folders.
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
# "Collect logs" writes to the Desktop: the demo's own.
mkdir -p "$work/config" "$work/desktop"
# The user's own choice of scheme and language: none at the start.
rm -f "$work/config/Zephrin/kiosk-settings.json"
printf 'XDG_DESKTOP_DIR="%s"\n' "$work/desktop" >"$work/config/user-dirs.dirs"

pids=()
# Sockets live in a short private folder: a unix socket's path is limited to
# 108 bytes, which a deep checkout's build folder can exceed.
sockets=$(mktemp -d)
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  exec 3>&- 2>/dev/null || true
  rm -rf "$sockets"
}
trap cleanup EXIT

# The simulator reads commands from a pipe so that the demo can change its state.
rm -f "$work/sim-commands"
mkfifo "$work/sim-commands"
build/native/tools/zpcld-sim/zpcld-sim --port "$port" --scenario tools/zpcld-sim/scenarios/demo.json \
  <"$work/sim-commands" >"$work/zpcld-sim.log" 2>&1 &
pids+=($!)
exec 3>"$work/sim-commands"
echo "demo: zpcld-sim on 127.0.0.1:$port (log: build/demo/zpcld-sim.log)"
echo "demo: kiosk log in $XDG_STATE_HOME/Zephrin/kiosk.log"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  build/native/bin/kiosk
  exit 0
fi

# No display: a private X server, pictures of what the kiosk shows.
snap() {
  sleep "$2"
  import -display ":$display" -window root "$shots/$1.png"
  echo "demo: saved build/demo-screenshots/$1.png"
}

# A click on a toast of the private notification service, once it is shown
# (the kiosk's first question for notifications may wait for its time-out).
click_toast() {
  for _ in $(seq 300); do grep -q "toast [0-9]*: $1 |" "$work/toasts.log" && break; sleep 0.1; done
  gdbus call --session --dest org.freedesktop.Notifications --object-path /org/freedesktop/Notifications \
    --method local.demo.Toasts.Click "$1" >/dev/null
}

if command -v Xvfb >/dev/null && command -v import >/dev/null; then
  rm -f "$work/display"
  Xvfb -displayfd 5 -screen 0 1366x768x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  display=$(head -n1 "$work/display")

  # Toasts: a private session bus with the demo's notification service.
  dbus-daemon --session --nofork --address="unix:path=$sockets/session-bus" >"$work/dbus.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -S "$sockets/session-bus" ] && break; sleep 0.1; done
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$sockets/session-bus"
  /usr/bin/python3 scripts/demo_notification_server.py >"$work/toasts.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do grep -q ready "$work/toasts.log" 2>/dev/null && break; sleep 0.1; done
  echo "demo: toasts in build/demo/toasts.log"

  # The catalogue first: the restart comes later in the demo.
  echo "reboot clear" >&3
  DISPLAY=":$display" build/native/bin/kiosk >"$work/kiosk-console.log" 2>&1 &
  kiosk=$!
  pids+=($kiosk)
  snap 1-home-connected 4

  # The caption's close button hides the window; the kiosk stays in the tray.
  # A second start brings the window back and ends at once.
  window=$(DISPLAY=":$display" xdotool search --onlyvisible --name '^Zephrin Kiosk$' | head -n1)
  eval "$(DISPLAY=":$display" xdotool getwindowgeometry --shell "$window")"
  DISPLAY=":$display" xdotool mousemove $((X + WIDTH - 20)) $((Y + 16)) click 1
  sleep 1
  if kill -0 "$kiosk" && [ -z "$(DISPLAY=":$display" xdotool search --onlyvisible --name '^Zephrin Kiosk$')" ]; then
    echo "demo: the close button hid the window; the kiosk still runs"
  else
    echo "demo: the close button did not just hide the window"
  fi
  snap 1b-window-closed 0
  DISPLAY=":$display" build/native/bin/kiosk >>"$work/kiosk-console.log" 2>&1 && echo "demo: a second start handed over and ended"
  snap 1c-window-back 1
  # The user's settings file chooses the dark scheme: the running kiosk follows.
  mkdir -p "$XDG_CONFIG_HOME/Zephrin"
  echo '{"theme": "dark"}' >"$XDG_CONFIG_HOME/Zephrin/kiosk-settings.json"
  snap 1d-home-dark 2
  echo '{"theme": "system"}' >"$XDG_CONFIG_HOME/Zephrin/kiosk-settings.json"
  # A later start with --language hands the language to the running kiosk.
  DISPLAY=":$display" build/native/bin/kiosk --language de >>"$work/kiosk-console.log" 2>&1 &&
    echo "demo: a second start handed over --language de"
  snap 1e-home-german 2
  DISPLAY=":$display" build/native/bin/kiosk --language en >>"$work/kiosk-console.log" 2>&1
  echo "connected off" >&3
  snap 2-server-not-connected 2
  echo "connected on" >&3
  sleep 1
  echo 'reboot {"shouldReboot": true, "message": "Bastion Endpoint Shield was updated and needs a restart.", "messageDetail": "Save your work.", "statusText": "Restart required", "softRebootDeadlineIn": 900, "forcedRebootDeadlineIn": 3600}' >&3
  snap 3-restart-modal 2
  echo "reboot clear" >&3
  sleep 1
  click_toast "Harbourline IT Service Desk"
  snap 4-notification-dialog 2
  DISPLAY=":$display" xdotool key Escape
  # A kiosk link given to a second start opens its page in the running kiosk.
  DISPLAY=":$display" build/native/bin/kiosk zephrin-kiosk://fileset/1101 >>"$work/kiosk-console.log" 2>&1 &&
    echo "demo: a second start handed over zephrin-kiosk://fileset/1101"
  snap 4b-link-opened-details 2
  # "Collect logs" on the information page: the archive lands on the demo's
  # Desktop; its listing is saved beside the picture.
  DISPLAY=":$display" build/native/bin/kiosk zephrin-kiosk://device-info >>"$work/kiosk-console.log" 2>&1
  sleep 3 # the first device information answer
  eval "$(DISPLAY=":$display" xdotool getwindowgeometry --shell "$window")"
  # The button sits left of "Verify Device" in the page's top bar, below the caption.
  DISPLAY=":$display" xdotool mousemove $((X + WIDTH - 308)) $((Y + 72)) click 1
  snap 4c-logs-collected 2
  archive=$(ls -t "$work/desktop"/kiosk-logs-*.zip 2>/dev/null | head -n1)
  if [ -n "$archive" ]; then
    {
      python3 -m zipfile -l "$archive"
      echo
      echo "configuration.txt:"
      python3 -c 'import sys, zipfile; sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read("configuration.txt").decode())' "$archive"
    } >"$shots/4c-logs-collected.txt"
    if python3 -c 'import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); sys.exit(any(b"demo-shared-secret" in z.read(n) for n in z.namelist()))' "$archive"; then
      echo "demo: the archive holds no shared secret"
    else
      echo "demo: the archive holds the shared secret"
    fi
    echo "demo: collected $archive:"
    cat "$shots/4c-logs-collected.txt"
  else
    echo "demo: Collect logs wrote no archive"
  fi
  echo "quit" >&3
  snap 5-client-not-connected 2
  # A new start while the daemon is away shows the catalogue it kept, read-only.
  kill "$kiosk"
  wait "$kiosk" 2>/dev/null || true
  DISPLAY=":$display" build/native/bin/kiosk >>"$work/kiosk-console.log" 2>&1 &
  kiosk=$!
  pids+=($kiosk)
  snap 5b-offline-catalogue 6
  if [ -f "$XDG_CACHE_HOME/Zephrin/catalogue.json" ]; then
    echo "demo: the kiosk started without its daemon shows the catalogue kept in build/demo/cache/Zephrin/catalogue.json"
  else
    echo "demo: no catalogue was kept for the start without the daemon"
  fi
else
  # Without Xvfb: the Qt Quick test of the shell saves its own pictures.
  cmake --build --preset native -j2 --target tst_kiosk_ui
  QT_QPA_PLATFORM=offscreen build/native/kiosk/tests/ui/tst_kiosk_ui >/dev/null
  cp build/native/screenshots/*.png "$shots/"
  echo "demo: saved the test's pictures to build/demo-screenshots/"
fi

# The fileset details and information pages, as their Qt Quick test draws
# them against the same demo scenario.
cmake --build --preset native -j2 --target tst_screens_ui
QT_QPA_PLATFORM=offscreen build/native/kiosk/tests/screens/tst_screens_ui >"$work/screens-test.log" 2>&1 || true
for shot in details-from-card details-installed details-folded information information-not-connected; do
  if [ -f "build/native/screenshots/$shot.png" ]; then
    cp "build/native/screenshots/$shot.png" "$shots/"
    echo "demo: saved build/demo-screenshots/$shot.png"
  fi
done
# The Windows package installed under Wine, and the installed kiosk.exe against
# the simulator: the picture its Windows test takes (the first build of the
# Windows kiosk takes minutes).
if command -v wine >/dev/null && bash scripts/qt-windows.sh >/dev/null 2>&1; then
  cmake --preset mingw >/dev/null
  cmake --build --preset mingw -j2 --target windows_msi winrun >"$work/windows-build.log" 2>&1
  # A fresh prefix, as a new computer: a rebuilt package of the same version
  # would be a second product beside the one a former run installed.
  export WINEPREFIX="$work/wineprefix"
  rm -rf "$WINEPREFIX"
  bash scripts/wine-prefix.sh start "$WINEPREFIX" >/dev/null
  package=$(ls -t build/mingw/deploy/zephrin-client-*-x64.msi | head -n 1)
  install_package() {
    WINEDEBUG=-all wine build/mingw/tools/winrun/winrun.exe msiexec /i "$(winepath -w "$package" 2>/dev/null)" /qn \
      /l*v "$(winepath -w "$work/windows-install.log" 2>/dev/null)" </dev/null 2>/dev/null |
      tr -d '\r' | sed -n 's/^winrun exit code: //p'
  }
  code=$(install_package)
  if [ "$code" = 1627 ]; then
    # Wine's installer holds no Windows Installer mutex for the launcher to
    # wait on: the launcher can be done, and stopped, before the installer
    # checks that it started.
    echo "demo: the service start failed (1627), installing once more"
    code=$(install_package)
  fi
  echo "demo: installed $package under Wine (exit code $code, log build/demo/windows-install.log)"
  installed="$WINEPREFIX/drive_c/Program Files/Zephrin/Client/kiosk.exe"
  if ZP_KIOSK_EXE="$installed" ZP_WINDOWS_BUILD_DIR="$here/build/mingw" ZP_SOURCE_DIR="$here" \
    bash kiosk/tests/windows/kiosk_exe_catalogue_test.sh \
    build/native/tools/zpcld-sim/zpcld-sim "$shots/6-windows-kiosk-exe.png" >"$work/windows-kiosk.log" 2>&1; then
    echo "demo: saved build/demo-screenshots/6-windows-kiosk-exe.png (the installed kiosk.exe under Wine)"
  else
    echo "demo: the installed kiosk.exe under Wine did not show the catalogue: see build/demo/windows-kiosk.log"
  fi
  bash scripts/wine-prefix.sh stop "$WINEPREFIX" >/dev/null
fi
echo "demo: done; pictures in build/demo-screenshots/"
