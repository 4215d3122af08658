"""The kiosk's accessible tree, read over the AT-SPI bus.

    accessible_tree.py focused       prints the name of the focused control
    accessible_tree.py names         prints the name of every node shown
    accessible_tree.py press NAME    does the Press action (else the first
                                     action) of the last shown node named NAME;
                                     exit status 1 when there is none
    accessible_tree.py has NAME STATE  exit status 0 when a shown node named
                                     NAME has STATE (a pyatspi state name
                                     such as selected, without STATE_)
    accessible_tree.py check SCREEN  checks every focusable node on the screen:
                                     a role and a non-empty name, and no two
                                     sibling controls with the same name; prints
                                     the nodes it checked; exit status 1 on a
                                     problem
"""
import sys

import pyatspi

NO_ROLE = {pyatspi.ROLE_INVALID, pyatspi.ROLE_UNKNOWN, pyatspi.ROLE_FILLER}


def kiosk_application():
    desktop = pyatspi.Registry.getDesktop(0)
    applications = [app for app in desktop if app is not None]
    for app in applications:
        if "kiosk" in (app.name or "").lower():
            return app
    raise SystemExit("no kiosk application on the accessibility bus: %s" % [a.name for a in applications])


def showing_nodes(node, parent=None):
    """Every node that is shown, depth first, with its parent."""
    states = node.getState()
    if parent is not None and not states.contains(pyatspi.STATE_SHOWING):
        return
    yield node, parent
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from showing_nodes(child, node)


def focused():
    for node, _ in showing_nodes(kiosk_application()):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            print(node.name)
            return 0
    print("")
    return 0


def names():
    for node, _ in showing_nodes(kiosk_application()):
        if node.name:
            print(node.name)
    return 0


def named(name):
    return [node for node, _ in showing_nodes(kiosk_application()) if (node.name or "") == name]


def press(name):
    """Voice control and switch access act through this action."""
    for node in reversed(named(name)):
        try:
            action = node.queryAction()
        except NotImplementedError:
            continue
        names = [action.getName(i) for i in range(action.nActions)]
        if not names:
            continue
        index = names.index("Press") if "Press" in names else 0
        print("%s: %s" % (name, names[index]))
        return 0 if action.doAction(index) else 1
    print("no shown node named %r offers an action" % name)
    return 1


def has(name, state):
    wanted = getattr(pyatspi, "STATE_" + state.upper())
    return 0 if any(node.getState().contains(wanted) for node in named(name)) else 1


def check(screen):
    problems = []
    checked = 0
    names_by_parent = {}
    for node, parent in showing_nodes(kiosk_application()):
        states = node.getState()
        if not states.contains(pyatspi.STATE_FOCUSABLE):
            continue
        checked += 1
        role = node.getRoleName()
        name = (node.name or "").strip()
        enabled = "enabled" if states.contains(pyatspi.STATE_SENSITIVE) else "disabled"
        print("%s: %-14s %-9s %s" % (screen, role, enabled, name))
        if node.getRole() in NO_ROLE:
            problems.append("no role: %r" % name)
        if not name:
            problems.append("no name: a %s" % role)
        siblings = names_by_parent.setdefault(id(parent), {})
        if name and name in siblings:
            problems.append("two siblings named %r (%s, %s)" % (name, siblings[name], role))
        siblings[name] = role
    print("%s: %d focusable nodes checked" % (screen, checked))
    if checked == 0:
        problems.append("no focusable node at all")
    for problem in problems:
        print("%s: PROBLEM %s" % (screen, problem))
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) >= 2 and sys.argv[1] == "focused":
        sys.exit(focused())
    if len(sys.argv) >= 2 and sys.argv[1] == "names":
        sys.exit(names())
    if len(sys.argv) == 3 and sys.argv[1] == "press":
        sys.exit(press(sys.argv[2]))
    if len(sys.argv) == 4 and sys.argv[1] == "has":
        sys.exit(has(sys.argv[2], sys.argv[3]))
    if len(sys.argv) == 3 and sys.argv[1] == "check":
        sys.exit(check(sys.argv[2]))
    sys.exit(__doc__)
