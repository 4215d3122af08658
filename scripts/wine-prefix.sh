#!/usr/bin/env bash
# Creates (start) or stops (stop) a private Wine prefix for a test run.
#   wine-prefix.sh start|stop PREFIX
set -euo pipefail
action=$1
export WINEPREFIX=$2
export WINEDEBUG=-all

case "$action" in
  start)
    mkdir -p "$WINEPREFIX"
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      wineboot -i >/dev/null 2>&1 </dev/null
      # Let the first boot finish completely before tests create services.
      wineserver -w >/dev/null 2>&1 </dev/null || true
    fi
    # Start the server and the background services with no descriptors of ours,
    # so later pipes do not wait for them.
    wineserver -p 600 >/dev/null 2>&1 </dev/null || true
    wine cmd /c exit >/dev/null 2>&1 </dev/null
    echo "wine prefix ready at $WINEPREFIX"
    ;;
  stop)
    wineserver -k >/dev/null 2>&1 </dev/null || true
    echo "wine prefix stopped"
    ;;
  *)
    echo "usage: wine-prefix.sh start|stop PREFIX" >&2
    exit 2
    ;;
esac
