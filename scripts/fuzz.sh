#!/bin/sh
# Fuzzes the kiosk's readers of outside input for a bounded time each, under
# AddressSanitizer and UndefinedBehaviorSanitizer (libFuzzer, clang). Not
# part of the default test run.
#   fuzz_zpcld_frames    the daemon link: frame parser, envelope decoder,
#                        record readers and writers, view models, answers
#   fuzz_html_text       received HTML to safe markup and to plain text
#   fuzz_received_icon   received icon bytes: format check and decoder
#   fuzz_kiosk_links     started links and the single-instance channel's lines
#   fuzz_saved_files     offline catalogue, branding and user settings files
# scripts/fuzz.sh [seconds per target] [target...]   default 60, every target
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-60}"
[ $# -gt 0 ] && shift
targets="${*:-fuzz_zpcld_frames fuzz_html_text fuzz_received_icon fuzz_kiosk_links fuzz_saved_files}"

cmake --preset fuzz >/dev/null
# shellcheck disable=SC2086
cmake --build build/fuzz --target $targets -j2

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


# Seeds of the other readers: a file per line, the text behind a selector
# byte where the target reads one.
seed_file() {
    mkdir -p "build/fuzz/corpus/$1"
    printf '%s' "$3" > "build/fuzz/corpus/$1/$2"
}
# The same behind a selector byte, given in octal.
seed_selected() {
    mkdir -p "build/fuzz/corpus/$1"
    { printf "\\$3"; printf '%s' "$4"; } > "build/fuzz/corpus/$1/$2"
}
seed_file html_text card '<p>Install <b>Tool</b> &amp; <a href="https://x.test/a?b=1">docs</a><br><ul><li>one</li></ul></p>'
seed_file html_text hostile '(<table background="/dev/zero"><tr><td style="background:url(//host/share/x)">t</td></tr></table><link rel=stylesheet href=a.css><style>@import "b.css";</style><img src="file:///etc/passwd">'
seed_file html_text nested "$(python3 -c 'print("@" + "<ol><li>" * 40 + "x" + "</li></ol>" * 40, end="")')"
seed_file kiosk_links fileset 'zephrin-kiosk://fileset/42'
seed_file kiosk_links device 'zephrin-kiosk://device-info/'
seed_file kiosk_links call '{"v":1,"method":"openDeepLink","argument":"zephrin-kiosk://category/7"}'
seed_file kiosk_links show '{"v":1,"method":"showMainWindow"}'
seed_selected saved_files branding 001 '{"kioskAppName":"Kiosk","primaryColor":"#123456","theme":"dark","language":"fr"}'
seed_selected saved_files preferences 002 '{"theme":"light","language":"de"}'
python3 - build/fuzz/corpus <<'PY'
import base64, os, struct, sys, zlib
root = sys.argv[1]
os.makedirs(f"{root}/received_icon", exist_ok=True)
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
def png(width, height, rows):
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
open(f"{root}/received_icon/small.png", "wb").write(png(4, 3, (b"\0" + b"\x80" * 12) * 3))
# A header announcing 60000 x 60000 pixels over almost no data.
open(f"{root}/received_icon/huge.png", "wb").write(png(60000, 60000, b"\0" * 64))
open(f"{root}/received_icon/svg", "wb").write(b'<svg xmlns="http://www.w3.org/2000/svg"><image href="file:///etc/passwd"/></svg>')
open(f"{root}/received_icon/gif", "wb").write(base64.b64decode("R0lGODlhAQABAIAAAP///wAAACwAAAAAAQABAAACAkQBADs="))
PY
seed_selected saved_files catalogue_minimal 000 '{"format":"zephrin-kiosk-catalogue","version":1,"receivedAt":1700000000000,"filesets":[{"filesetRevisionId":3,"status":"INSTALLED","kioskInfo":{"title":"A"}}],"categories":[{"id":1,"parentId":0,"name":"C"}],"profileIds":[3]}'

status=0
for target in $targets; do
    name=${target#fuzz_}
    mkdir -p "build/fuzz/corpus/$name"
    echo "== $target: $seconds s"
    ./build/fuzz/kiosk/fuzz/"$target" -max_total_time="$seconds" -print_final_stats=1 -max_len=65536 \
        -artifact_prefix="build/fuzz/$name-" "build/fuzz/corpus/$name" || status=1
done
exit $status
