#!/usr/bin/env bash
# The real kiosk's accessible tree on the AT-SPI bus, screen by screen: the
# home screen, the information page and a fileset's details page, reached
# with the keyboard, then each dialog and modal: the uninstall confirmation,
# the restart modal, the installation-failed and licence modals and a
# notification. Every focusable node needs a role and a name, and no two
# sibling controls may share a name; under a dialog the covered screen is
# not in the tree.
#   accessible_tree_test.sh KIOSK ZPCLD_SIM SCENARIO WORKDIR
source "$(dirname "$0")/kiosk_session.sh"
start_session "$1" "$2" "$3" "$4" || exit 1
tree() { /usr/bin/python3 "$here_a11y/accessible_tree.py" check "$1" || fail "accessible tree of $1"; }

sleep 2 # the catalogue arrives
tree home
picture tree-home

tab_to "Device Info" && key Return
tab_to "Back"
sleep 2.5 # the first device information answer
tree information
key Return

tab_to "Search"
key i n k w e l l
sleep 1 # the search waits for typing to pause
tab_to "Inkwell Notes" Shift+Tab
key Return
tab_to "Back"
sleep 1
tree details
picture tree-details
key Return
sleep 1
tab_to "Search"
key ctrl+a BackSpace
sleep 1
# Backwards through the whole grid: the cards scrolled past must not stay
# behind in the tree beside the ones that show their rows now.
key $(printf 'Shift+Tab %.0s' $(seq 30))
tree home-scrolled
picture tree-home-scrolled

# A dialog takes the focus when it opens; each one is checked, then closed.
# The home screen it covers stays in sight but leaves the tree: a screen
# reader must not offer its search field or its pages.
covered_home_left() {
  local shown
  shown=$(/usr/bin/python3 "$here_a11y/accessible_tree.py" names) || return 1
  ! grep -xF -e "Search" -e "Device Info" -e "All Categories" <<<"$shown" >/dev/null
}
dialog() { # NAME FOCUSED_CONTROL
  local expected=$2
  focus_inside() { [ "$(focused_name)" = "$expected" ]; }
  wait_for "the focus on \"$2\" in the $1" 10 focus_inside || { echo "focused: \"$(focused_name)\""; return 1; }
  wait_for "the home screen to leave the tree under the $1" 5 covered_home_left
  tree "$1"
  picture "tree-$1"
}

tab_to "Search"
key c o r v i d
sleep 1
tab_to "Uninstall" Shift+Tab
key Return
dialog uninstall-confirmation "Cancel" && key Escape
tab_to "Search"
key ctrl+a BackSpace
sleep 1

send_to_sim 'reboot {"shouldReboot": true, "message": "An update needs a restart.", "statusText": "Restart required", "softRebootDeadlineIn": 900, "forcedRebootDeadlineIn": 3600}'
dialog restart-modal "Close"
send_to_sim "reboot clear"
sleep 1

send_to_sim "status 1104 APP_STORE_FATAL_ERROR"
dialog installation-failed "Try Again" && key Escape
send_to_sim "status 1109 APP_STORE_NO_VPP_USER"
dialog licence-needed "Cancel" && key Escape

click_toast "Harbourline IT Service Desk"
dialog notification "Details" && key Escape

[ $failures -eq 0 ] && echo "accessible tree: all screens passed"
exit $((failures > 0))
