#!/usr/bin/env bash
# Every control that offers an action on the AT-SPI bus does through it what
# a click does: voice control and switch access use exactly this action. Each
# kind is pressed through the bus alone (no key, no pointer) and its result is
# checked: the request at zpcld-sim, the page, dialog or list opened, the
# category chosen or unfolded.
#   press_actions_test.sh KIOSK ZPCLD_SIM SCENARIO WORKDIR
source "$(dirname "$0")/kiosk_session.sh"
start_session "$1" "$2" "$3" "$4" || exit 1
tree() { /usr/bin/python3 "$here_a11y/accessible_tree.py" "$@"; }
press() { tree press "$1" >/dev/null || fail "no action on \"$1\""; sleep 0.5; }
# grep reads to the end: an early exit would break the pipe under pipefail.
shown() { tree names | grep -xF "$1" >/dev/null; }
gone() { ! shown "$1"; }
has_requests() { [ "$(received "$1")" -ge "$2" ]; }

sleep 2 # the catalogue arrives
press "Install"
wait_for "an install request" 10 has_requests installReq 1

press "More Options"
wait_for "the card's menu" 10 shown "Reinstall"
press "Reinstall"
wait_for "a reinstall request" 10 has_requests reinstallReq 1
wait_for "the menu to close" 10 gone "Reinstall"
sleep 6 # the simulated installations run their course: the cards settle

press "Uninstall"
wait_for "the uninstall confirmation" 10 shown "Cancel"
picture press-confirmation
press "Cancel"
wait_for "the confirmation to close" 10 gone "Cancel"
[ "$(received uninstallReq)" -eq 0 ] || fail "Cancel sent an uninstall request"
press "Uninstall"
wait_for "the uninstall confirmation" 10 shown "Cancel"
press "Uninstall" # the dialog's own button, the last one shown
wait_for "an uninstall request" 10 has_requests uninstallReq 1

press "Utilities"
wait_for "the category chosen" 10 tree has "Utilities" selected
press "All Categories"
press "Expand"
wait_for "a category unfolded" 10 shown "Collapse"

press "All Types"
wait_for "the type list open" 10 shown "Books"
picture press-type-list
press "Books"
wait_for "the type chosen" 10 shown "Books"
wait_for "the type list closed" 10 gone "Profiles"

press "Device Info"
wait_for "the information page" 10 shown "Verify Device"
picture press-information
press "Back"
wait_for "the home screen" 10 shown "Device Info"

[ $failures -eq 0 ] && echo "press actions: every control did its action"
exit $((failures > 0))
