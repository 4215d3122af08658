#!/usr/bin/env bash
# The real kiosk's accessible tree on the AT-SPI bus, screen by screen: the
# home screen, the information page and a fileset's details page, reached
# with the keyboard. Every focusable node needs a role and a name, and no two
# sibling controls may share a name.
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

[ $failures -eq 0 ] && echo "accessible tree: all screens passed"
exit $((failures > 0))
