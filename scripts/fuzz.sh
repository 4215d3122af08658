#!/bin/sh
# Fuzzes the daemon link's frame parser and envelope decoder for a bounded
# time under AddressSanitizer and UndefinedBehaviorSanitizer (libFuzzer,
# clang). Not part of the default test run.
#   scripts/fuzz.sh [seconds]     default 60
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-60}"

cmake --preset fuzz >/dev/null
cmake --build build/fuzz --target fuzz_zpcld_frames -j2

corpus=build/fuzz/corpus/zpcld_frames
mkdir -p "$corpus"
# Seeds: whole envelopes of the main message types, framed, behind a
# chunk-size byte.
seed() {
    name="$1"; json="$2"
    python3 - "$corpus/$name" "$json" <<'PY'
import struct, sys
payload = sys.argv[2].encode()
open(sys.argv[1], "wb").write(b"\x07" + struct.pack(">i", len(payload)) + payload)
PY
}
seed state '{"msgType":"controllerState","controllerState":{"fileset":[{"filesetRevisionId":1,"status":"INSTALLED","kioskInfo":{"title":"A","size":{"value":"12","displayValue":"12 B"}},"installability":"Installable","rebootDeadlineDate":"17"}],"softRebootDeadline":"100","categoryResponse":{"categories":[{"id":1,"parentId":0,"name":"C"}]},"profiles":[{"fsId":1}],"connected":true,"trackingState":"Missing","mdmSettings":{"sharedSecret":"s"}}}'
seed http '{"msgType":"httpGetResp","httpGetResp":{"requestId":3,"error":"","body":"{\"a\":1}"}}'
seed status '{"msgType":"clientStatusResp","clientStatusResp":{"requestId":4,"clientStatusJson":"{}"}}'
seed notes '{"msgType":"getUserNotificationsResp","getUserNotificationsResp":{"requestId":5,"notifications":[{"messageId":1,"jsonMessage":"{}"}]}}'
seed tv '{"msgType":"startTvSessionRequest","startTvSessionReq":{"url":"https://x.test/"}}'
seed verify '{"msgType":"verifyResp"}'

./build/fuzz/kiosk/fuzz/fuzz_zpcld_frames -max_total_time="$seconds" -print_final_stats=1 -max_len=65536 "$corpus"
