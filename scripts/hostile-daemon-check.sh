#!/usr/bin/env bash
# Runs the real kiosk, as a user would, against a hostile stand-in daemon and
# records what it opens and where it connects:
#   1. another account ("nobody") holds the daemon's port first and records
#      every byte it is sent;
#   2. it lets go and zpcld-sim takes the port, playing the demo catalogue
#      with hostile descriptions (file and share backgrounds, CSS urls, linked
#      and imported style sheets, /dev/zero, 8,000 nested tables, 1 MB of
#      text) and SVG icons whose image is a local file.
# The kiosk runs on a private Xvfb display under
# `strace -f -e trace=openat,connect`. The script prints the verdicts, and
# leaves the trace, logs and pictures in build/hostile-check/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

bash scripts/install-deps.sh >/dev/null
cmake --preset native >/dev/null
cmake --build --preset native -j2 --target kiosk zpcld-sim

work="$here/build/hostile-check"
rm -rf "$work"
mkdir -p "$work"
trap_folder=$(mktemp -d /tmp/zp-trap.XXXXXX)
chmod 755 "$trap_folder"
for name in background.png css-url.png linked.css imported.css icon.png icon-url.png; do
  echo "trap" >"$trap_folder/$name"
done
python3 tools/zpcld-sim/scripts/make_hostile_scenario.py tools/zpcld-sim/scenarios/demo.json \
  "$trap_folder" "$work/hostile.json"

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf '[General]\nkioskPort=%s\ndebugLevel=10\n' "$port" >"$work/kiosk.ini"
export ZEPHRIN_KIOSK_CONFIG="$work/kiosk.ini"
export XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
export XDG_CACHE_HOME="$work/cache"

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$trap_folder"
}
trap cleanup EXIT

# The impostor: another account on the daemon's port, writing down what it gets.
impostor_log="$trap_folder/impostor-received"
impostor_accepts="$trap_folder/impostor-accepted"
touch "$impostor_log" "$impostor_accepts" && chmod 666 "$impostor_log" "$impostor_accepts"
# Debian's own interpreter: one under root's home is not the other account's to run.
setpriv --reuid=nobody --regid=nogroup --clear-groups /usr/bin/python3 - "$port" "$impostor_log" \
  "$impostor_accepts" <<'PY' &
import socket, sys, time
port, log, accepts = int(sys.argv[1]), sys.argv[2], sys.argv[3]
server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("127.0.0.1", port))
server.listen()
server.settimeout(0.2)
end = time.time() + 12
with open(log, "ab") as out:
    while time.time() < end:
        try:
            peer, _ = server.accept()
        except socket.timeout:
            continue
        with open(accepts, "a") as accepted:
            accepted.write("accepted\n")
        peer.settimeout(1)
        try:
            while data := peer.recv(65536):
                out.write(data)
        except socket.timeout:
            pass
        peer.close()
PY
pids+=($!)
sleep 1

display=$((200 + RANDOM % 500))
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
sleep 1
DISPLAY=":$display" strace -f -qq -s 512 -e trace=openat,connect -o "$work/strace.txt" build/native/bin/kiosk --silent \
  >"$work/kiosk-console.log" 2>&1 &
kiosk=$!
pids+=($kiosk)

# The impostor lets go after 12 seconds; then the real stand-in takes the port.
sleep 13
build/native/tools/zpcld-sim/zpcld-sim --port "$port" --scenario "$work/hostile.json" --verbose \
  >"$work/zpcld-sim.log" 2>&1 &
pids+=($!)
sleep 15
import -display ":$display" -window root "$work/catalogue.png"
kill -0 "$kiosk" && running=yes || running=no

opened=$(grep -c "$trap_folder" "$work/strace.txt" || true)
impostor_bytes=$(stat -c %s "$impostor_log")
impostor_reached=$(grep -c accepted "$impostor_accepts" || true)
echo "hostile-check: kiosk still running: $running"
echo "hostile-check: trace lines naming the trap folder: $opened"
grep "$trap_folder" "$work/strace.txt" | head -5 || true
echo "hostile-check: connections the impostor accepted: $impostor_reached, bytes it received: $impostor_bytes"
echo "hostile-check: connections made:"
grep -o 'connect([0-9]*, {sa_family=AF_INET6\?, sin6\?_port=htons([0-9]*), [^}]*}' "$work/strace.txt" | sed 's/^connect([0-9]*, //' | sort | uniq -c
grep -h "Refusing zpcld impostor\|Connected to zpcld" "$work/state/Zephrin/"*.log 2>/dev/null | head -3 || true
echo "hostile-check: picture: build/hostile-check/catalogue.png"
[ "$running" = yes ] && [ "$opened" = 0 ] && [ "$impostor_reached" -gt 0 ] && [ "$impostor_bytes" = 0 ]
