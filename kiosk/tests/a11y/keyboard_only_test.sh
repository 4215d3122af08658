#!/usr/bin/env bash
# The real kiosk driven by key presses alone: search for a fileset, install
# it, open its details, reinstall it, go back, open Device Info, verify the
# device, come back, and uninstall it with the confirmation. The requests
# that zpcld-sim received are checked, and a picture is taken of each step.
# The accessibility bus only tells the script where the focus is.
#   keyboard_only_test.sh KIOSK ZPCLD_SIM SCENARIO WORKDIR
source "$(dirname "$0")/kiosk_session.sh"
start_session "$1" "$2" "$3" "$4" || exit 1
has_requests() { [ "$(received "$1")" -ge "$2" ]; }
expect_requests() { # TYPE COUNT
  wait_for "$2 $1 request(s)" 15 has_requests "$1" "$2"
  [ "$(received "$1")" -eq "$2" ] || fail "$(received "$1") $1 requests, expected $2"
}

sleep 2
picture 01-home
tab_to "Search"
key i n k w e l l
sleep 1
picture 02-searched

# The grid is the last stop of the Tab order: Shift+Tab goes round to it.
tab_to "Install" Shift+Tab
key Return
expect_requests installReq 1
picture 03-install-requested
sleep 6 # the simulated installation runs its course

tab_to "Inkwell Notes" Shift+Tab
key Return
tab_to "Back"
picture 04-details
tab_to "Reinstall"
key Return
expect_requests reinstallReq 1
picture 05-reinstall-requested
# The page reloads and "Reinstall" goes away: the focus lands on "Back".
focus_on_back() { [ "$(focused_name)" = "Back" ]; }
wait_for "the focus on Back after the reload" 10 focus_on_back
key Return
sleep 1
picture 06-back-home

tab_to "Device Info"
key Return
tab_to "Back"
sleep 2.5
tab_to "Verify Device"
key Return
expect_requests verifyReq 1
picture 07-device-verified
tab_to "Back"
key Return
sleep 1

sleep 4 # the simulated reinstallation runs its course
tab_to "Uninstall" Shift+Tab
key Return
sleep 0.5
picture 08-confirm-uninstall
[ "$(focused_name)" = "Cancel" ] || fail "the confirmation did not start on Cancel"
[ "$(received uninstallReq)" -eq 0 ] || fail "uninstalled before the confirmation"
key Tab
[ "$(focused_name)" = "Uninstall" ] || fail "Tab did not reach the confirming button"
key Return
expect_requests uninstallReq 1
picture 09-uninstall-requested

expect_requests installReq 1
[ $failures -eq 0 ] && echo "keyboard only: every step passed"
exit $((failures > 0))
