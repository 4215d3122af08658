#!/usr/bin/env bash
# Kiosk links in the real program: the running kiosk registered itself as
# the user's handler of "zephrin-kiosk:" links, and later starts hand their
# link over and end: a fileset's link opens its details page, the device
# information link the information page, a malformed link the home screen
# (with one line in the log). Which page shows is read over the
# accessibility bus; a picture is taken of each.
#   deep_link_test.sh KIOSK ZPCLD_SIM SCENARIO WORKDIR
source "$(dirname "$0")/kiosk_session.sh"
kiosk=$1
start_session "$1" "$2" "$3" "$4" || exit 1
shown() {
  local names
  names=$(/usr/bin/python3 "$here_a11y/accessible_tree.py" names) && grep -qxF "$1" <<<"$names"
}
not_shown() { ! shown "$1"; }
open_link() { # LINK: a second start hands it to the running kiosk
  timeout 20 "$kiosk" "$1" >>"$work/second-starts.log" 2>&1 || fail "the second start with $1 did not end at once"
}

entry="$work/data/applications/zephrin-kiosk-links.desktop"
grep -qx 'MimeType=x-scheme-handler/zephrin-kiosk;' "$entry" || fail "no desktop entry for the links"
grep -qxF "Exec=\"$kiosk\" %u" "$entry" || fail "the desktop entry does not start this kiosk"
grep -qx 'x-scheme-handler/zephrin-kiosk=zephrin-kiosk-links.desktop' "$work/config/mimeapps.list" ||
  fail "the kiosk is not the default handler of its links"
sleep 2 # the catalogue arrives

open_link "zephrin-kiosk://fileset/1101"
wait_for "the details page of Quillmark Writer" 10 shown "Reinstall" && picture link-fileset
shown "Back" || fail "no Back button on the details page"

open_link "zephrin-kiosk://device-info"
wait_for "the information page" 10 shown "Verify Device" && picture link-device-info
not_shown "Reinstall" || fail "the details page stayed under the information page"

open_link "zephrin-kiosk://fileset/1101;calc.exe"
wait_for "the home screen" 10 not_shown "Back" && picture link-malformed
grep -c "Unreadable kiosk link: showing the home screen" "$work/state/Zephrin/kiosk.log" | grep -qx 1 ||
  fail "the malformed link was not logged once"

[ $failures -eq 0 ] && echo "kiosk links: every step passed"
exit $((failures > 0))
