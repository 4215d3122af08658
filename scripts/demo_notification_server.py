#!/usr/bin/python3
"""A desktop notification service for the demo's private session bus.

Xvfb has no notification service, so the demo starts this one: it takes the
kiosk's toasts (org.freedesktop.Notifications), prints each one, and lets the
demo "click" a toast by its title through the method Click of the interface
local.demo.Toasts, which raises ActionInvoked as a real service does.

    gdbus call --session --dest org.freedesktop.Notifications \
        --object-path /org/freedesktop/Notifications \
        --method local.demo.Toasts.Click "Toast title"

Runs until it is ended. Needs python3-dbus and python3-gi (Debian's Python).
"""
import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
CONTROL = "local.demo.Toasts"
CLOSED_BY_CALL = 3


class Notifications(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, PATH)
        self.next_id = 1
        self.shown = {}  # notification id -> title

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, timeout):
        notification_id = int(replaces_id)
        if notification_id == 0:
            notification_id = self.next_id
            self.next_id += 1
        self.shown[notification_id] = str(summary)
        print(f"toast {notification_id}: {summary} | {body}", flush=True)
        return dbus.UInt32(notification_id)

    @dbus.service.method(NAME, in_signature="u")
    def CloseNotification(self, notification_id):
        if self.shown.pop(int(notification_id), None) is not None:
            print(f"closed {notification_id}", flush=True)
            self.NotificationClosed(notification_id, CLOSED_BY_CALL)

    @dbus.service.method(NAME, out_signature="as")
    def GetCapabilities(self):
        return ["actions", "body"]

    @dbus.service.method(NAME, out_signature="ssss")
    def GetServerInformation(self):
        return ("demo-toasts", "demo", "1.0", "1.2")

    @dbus.service.signal(NAME, signature="uu")
    def NotificationClosed(self, notification_id, reason):
        pass

    @dbus.service.signal(NAME, signature="us")
    def ActionInvoked(self, notification_id, action_key):
        pass

    @dbus.service.method(CONTROL, in_signature="s", out_signature="b")
    def Click(self, title):
        for notification_id, shown_title in self.shown.items():
            if shown_title == title:
                print(f"clicked {notification_id}: {title}", flush=True)
                self.ActionInvoked(dbus.UInt32(notification_id), "default")
                return True
        print(f"no toast titled {title}", flush=True)
        return False


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    service = Notifications(bus)
    print("notification service ready", flush=True)
    GLib.MainLoop().run()
    del name, service


if __name__ == "__main__":
    main()
