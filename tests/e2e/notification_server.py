#!/usr/bin/python3
"""A notification server (org.freedesktop.Notifications) for the end-to-end tests, on the session bus it
is started on, as a desktop's own is. Every notification shown and withdrawn is written to --log as a
line: "notify ID URGENCY SUMMARY|BODY|ACTIONS" or "close ID". With --choose-after SECONDS, it chooses
each notification's default action that long after it came, as a person clicking it does (with an
activation token first, as servers of Wayland desktops send).

  notification_server.py --log FILE [--choose-after SECONDS]
"""
import argparse

from gi.repository import Gio, GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
XML = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
    <signal name="ActivationToken"><arg type="u"/><arg type="s"/></signal>
  </interface>
</node>
"""


class Server:
    def __init__(self, connection, log_path, choose_after):
        self.connection = connection
        self.log_path = log_path
        self.choose_after = choose_after
        self.next_id = 1
        self.shown = set()

    def log(self, line):
        with open(self.log_path, "a", encoding="utf-8") as log:
            log.write(line + "\n")

    def emit(self, signal, signature, values):
        self.connection.emit_signal(None, PATH, NAME, signal, GLib.Variant(signature, values))

    def choose(self, notification):
        if notification in self.shown:
            self.emit("ActivationToken", "(us)", (notification, "token-%d" % notification))
            self.emit("ActionInvoked", "(us)", (notification, "default"))
            self.log("chosen %d" % notification)
        return False

    def method_call(self, _connection, _sender, _path, _interface, method, parameters, invocation):
        if method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (["actions", "body"],)))
        elif method == "GetServerInformation":
            invocation.return_value(GLib.Variant("(ssss)", ("e2e", "nemoria", "1", "1.2")))
        elif method == "Notify":
            _app, replaces, _icon, summary, body, actions, hints, _timeout = parameters.unpack()
            notification = replaces or self.next_id
            if not replaces:
                self.next_id += 1
            self.shown.add(notification)
            self.log("notify %d %s %s|%s|%s" % (notification, hints.get("urgency", "-"), summary,
                                                 body.replace("\n", " "), ",".join(actions)))
            invocation.return_value(GLib.Variant("(u)", (notification,)))
            if self.choose_after is not None:
                GLib.timeout_add(int(self.choose_after * 1000), self.choose, notification)
        elif method == "CloseNotification":
            notification = parameters.unpack()[0]
            if notification in self.shown:
                self.shown.discard(notification)
                self.log("close %d" % notification)
                self.emit("NotificationClosed", "(uu)", (notification, 3))
            invocation.return_value(None)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", required=True)
    parser.add_argument("--choose-after", type=float)
    options = parser.parse_args()
    loop = GLib.MainLoop()
    connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    server = Server(connection, options.log, options.choose_after)
    interface = Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0]
    connection.register_object(PATH, interface, server.method_call, None, None)
    Gio.bus_own_name_on_connection(connection, NAME, Gio.BusNameOwnerFlags.DO_NOT_QUEUE, None,
                                   lambda *_: loop.quit())
    loop.run()


main()
