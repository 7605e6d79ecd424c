#!/usr/bin/python3
"""A StatusNotifierItem panel for the end-to-end tests, on the session bus it is started on.

It is the watcher (org.kde.StatusNotifierWatcher) and, after --host-delay seconds, the host that shows
the items, as a desktop panel is. Items that register are followed until their bus name goes away.
Each change of the registered items is written to --state as one line per item ("service path"), so
that a shell test can wait for it.

  sni_panel.py serve --state FILE [--host-delay SECONDS]   the panel
  sni_panel.py item FILE title|activate|menu|click LABEL   what a panel does with the first item
"""
import argparse
import os

from gi.repository import Gio, GLib

WATCHER = "org.kde.StatusNotifierWatcher"
WATCHER_XML = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
    <signal name="StatusNotifierHostUnregistered"/>
  </interface>
</node>
"""


class Panel:
    def __init__(self, connection, state_path):
        self.connection = connection
        self.state_path = state_path
        self.items = {}  # "service path" -> the bus name watched for it
        self.hosts = set()
        self.write_state()

    def write_state(self):
        temporary = self.state_path + ".new"
        with open(temporary, "w", encoding="utf-8") as state:
            state.write("host %s\n" % ("yes" if self.hosts else "no"))
            for item in sorted(self.items):
                state.write("item %s\n" % item)
        os.replace(temporary, self.state_path)

    def emit(self, name, args=None):
        self.connection.emit_signal(None, "/StatusNotifierWatcher", WATCHER, name, args)

    def register_item(self, sender, service):
        # An item names its bus name, or only its object path on the sender's connection.
        if service.startswith("/"):
            bus_name, path = sender, service
        else:
            bus_name, path = service, "/StatusNotifierItem"
        key = "%s %s" % (bus_name, path)
        self.items[key] = bus_name
        Gio.bus_watch_name_on_connection(self.connection, bus_name, Gio.BusNameWatcherFlags.NONE, None,
                                         lambda _c, _n, k=key: self.item_vanished(k))
        self.write_state()
        self.emit("StatusNotifierItemRegistered", GLib.Variant("(s)", (key,)))

    def item_vanished(self, key):
        if self.items.pop(key, None) is not None:
            self.write_state()
            self.emit("StatusNotifierItemUnregistered", GLib.Variant("(s)", (key,)))

    def register_host(self, service):
        self.hosts.add(service)
        self.write_state()
        self.emit("StatusNotifierHostRegistered")

    def method_call(self, _connection, sender, _path, _interface, method, params, invocation):
        if method == "RegisterStatusNotifierItem":
            self.register_item(sender, params.unpack()[0])
        elif method == "RegisterStatusNotifierHost":
            self.register_host(params.unpack()[0])
        invocation.return_value(None)

    def get_property(self, _connection, _sender, _path, _interface, name):
        if name == "RegisteredStatusNotifierItems":
            return GLib.Variant("as", sorted(self.items))
        if name == "IsStatusNotifierHostRegistered":
            return GLib.Variant("b", bool(self.hosts))
        return GLib.Variant("i", 0)


def first_item(state_path):
    with open(state_path, encoding="utf-8") as state:
        for line in state:
            if line.startswith("item "):
                return line.split()[1:3]
    raise SystemExit("no item is registered")


def call(connection, service, path, interface, method, args, reply_type=None):
    return connection.call_sync(service, path, interface, method, args,
                                GLib.VariantType.new(reply_type) if reply_type else None,
                                Gio.DBusCallFlags.NONE, 5000, None).unpack()


def item_command(state_path, command, label):
    """Prints what was asked for; a click or an activation prints nothing."""
    connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    service, path = first_item(state_path)
    item = "org.kde.StatusNotifierItem"

    def prop(name):
        return call(connection, service, path, "org.freedesktop.DBus.Properties", "Get",
                    GLib.Variant("(ss)", (item, name)), "(v)")[0]

    if command == "title":
        print(prop("Title"))
        return
    if command == "activate":
        call(connection, service, path, item, "Activate", GLib.Variant("(ii)", (8, 8)))
        return
    menu = prop("Menu")
    _, layout = call(connection, service, menu, "com.canonical.dbusmenu", "GetLayout",
                     GLib.Variant("(iias)", (0, -1, [])), "(u(ia{sv}av))")
    entries = [(child[0], child[1].get("label", "")) for child in layout[2]]
    if command == "menu":
        for _, text in entries:
            print(text)
        return
    ids = [entry_id for entry_id, text in entries if text.replace("&", "") == label]
    if not ids:
        raise SystemExit("no menu item " + label)
    call(connection, service, menu, "com.canonical.dbusmenu", "AboutToShow", GLib.Variant("(i)", (0,)))
    call(connection, service, menu, "com.canonical.dbusmenu", "Event",
         GLib.Variant("(isvu)", (ids[0], "clicked", GLib.Variant("i", 0), 0)))


def serve(options):
    loop = GLib.MainLoop()
    connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    panel = Panel(connection, options.state)
    interface = Gio.DBusNodeInfo.new_for_xml(WATCHER_XML).interfaces[0]
    connection.register_object("/StatusNotifierWatcher", interface, panel.method_call, panel.get_property, None)

    def start_host():
        host = "org.kde.StatusNotifierHost-%d" % os.getpid()
        Gio.bus_own_name_on_connection(connection, host, Gio.BusNameOwnerFlags.NONE, None, None)
        panel.register_host(host)
        return False

    def watcher_owned(_connection, _name):
        GLib.timeout_add(int(options.host_delay * 1000), start_host)

    Gio.bus_own_name_on_connection(connection, WATCHER, Gio.BusNameOwnerFlags.DO_NOT_QUEUE, watcher_owned,
                                   lambda *_: loop.quit())
    loop.run()


def main():
    parser = argparse.ArgumentParser()
    commands = parser.add_subparsers(dest="command", required=True)
    panel = commands.add_parser("serve")
    panel.add_argument("--state", required=True)
    panel.add_argument("--host-delay", type=float, default=0.0)
    item = commands.add_parser("item")
    item.add_argument("state")
    item.add_argument("action", choices=["title", "activate", "menu", "click"])
    item.add_argument("label", nargs="?", default="")
    options = parser.parse_args()
    if options.command == "serve":
        serve(options)
    else:
        item_command(options.state, options.action, options.label)


if __name__ == "__main__":
    main()
