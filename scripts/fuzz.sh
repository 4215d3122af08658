#!/bin/sh
# Fuzzes the daemon link (frame parser, envelope decoder, record readers and
# writers, view-model conversion, relayed answers) for a bounded time under
# AddressSanitizer and UndefinedBehaviorSanitizer (libFuzzer, clang). Not
# part of the default test run.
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
seed details '{"msgType":"controllerState","controllerState":{"fileset":[{"filesetRevisionId":2,"status":"NOT_INSTALLED","kioskInfo":{"title":"B","iconData":"iVBORw0KGgo=","releaseDate":"2024-03-01T10:00:00Z","filesetType":"TypeWinget","categoryId":1},"dependencies":[{"filesetRevisionId":1,"version":2}],"update":true,"statusTime":17}],"softRebootDeadline":"9223372036854","forcedRebootDeadline":"-5","shouldReboot":true,"lockedStatus":false,"enrolled":true}}'
seed info '{"msgType":"httpGetResp","httpGetResp":{"requestId":6,"error":"","body":"{\"organization_name\":\"O\",\"organization_email\":\"a@b\",\"last_verified\":\"2024-01-01T00:00:00Z\",\"mdm_server_host\":\"h\",\"OrganizationPhone\":\"1\",\"users\":[{\"welcome_name\":\"W\",\"invite_url\":\"https://x.test/\",\"expires_at\":\"2024-01-01T00:00:00Z\",\"status\":\"Registered\"}]}"}}'
seed client '{"msgType":"clientStatusResp","clientStatusResp":{"requestId":7,"clientStatusJson":"{\"versionNumber\":16909056,\"revision\":5,\"lastSuccessfulConnection\":1700000000}"}}'
seed note '{"msgType":"getUserNotificationsResp","getUserNotificationsResp":{"requestId":8,"notifications":[{"messageId":2,"jsonMessage":"{\"title\":\"T\",\"body\":\"B\",\"author\":\"A\",\"url\":\"https://x.test/\",\"url_label\":\"L\",\"expires_at\":\"2030-01-01T00:00:00Z\"}"}]}}'
seed filesets '{"msgType":"controllerState","controllerState":{"fileset":[{"filesetId":3,"filesetRevisionId":4,"status":"INSTALLED","progress":0.5,"version":null,"package":true,"errorMessage":"e\u00e9","rebootMode":"FORCE_REBOOT","licenseAssignment":"ASSIGN_LICENSE_TO_DEVICE","kioskInfo":{"title":"\u0041","rating":4,"size":{"value":7,"displayValue":"7 B"},"other":[1,{"x":null}]},"dependencies":[{"filesetRevisionId":1,"filesetId":null},{}],"distance":-1},{"filesetRevisionId":5,"kioskInfo":{"size":null},"rebootDeadlineDate":"x"}]}}'
seed kiosksent '{"msgType":"installReq","installReq":{"filesets":[{"filesetRevisionId":3,"kioskInfo":{}}]},"uninstallReq":{"filesets":[]},"reinstallReq":{"filesets":[]},"filesetReq":{"logged_in_user_name":"u","has_logged_out":false,"filesets_to_modify":[]},"geoLocationResp":{"error":3,"latitude":1.5},"httpGetReq":{"requestId":1,"kind":"k"},"newUserNotifications":{}}'

./build/fuzz/kiosk/fuzz/fuzz_zpcld_frames -max_total_time="$seconds" -print_final_stats=1 -max_len=65536 "$corpus"
