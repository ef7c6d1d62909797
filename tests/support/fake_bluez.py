#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Zirbel developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""A stand-in for bluetoothd on a private system bus, for the Bluetooth tests.

It owns org.bluez and exports what a Bluetooth LE central reads from BlueZ: the
object manager at /, one adapter, and for each sensor of the scenario a device
with its GATT service, measurement characteristic and that characteristic's
client configuration descriptor (0x2902). Devices appear when discovery starts,
as advertisements would make them appear. Once a client turns notifications on,
the measurement's frames are sent one by one; a sensor whose scenario says
"drop" loses its link after that many frames, vanishes, is found again by the
next discovery and sends the rest once notifying again. A sensor with "steady"
goes on after its frames for as long as it is followed: a sensor's second per
frame, with that many crank and wheel turns, or that pulse. A "paced" scenario
sends a frame only when told: each line "frame" on the standard input makes
every notifying sensor send its next one, so that none is in flight unasked.

Usage: fake_bluez.py SCENARIO.json   (prints "ready" once it owns the name)

SCENARIO: {"adapter": true, "powered": true, "intervalMs": 20, "paced": false,
           "sensors": [{"address": "C0:...", "name": "...", "service": "1816",
                        "feature": "0300" (hex of 0x2A5C; absent: no such characteristic),
                        "frames": ["03...", ...], "drop": 3, "vanish": true,
                        "steady": {"crank": 1, "wheel": 2} or {"bpm": 150}}]}
"""

import json
import os
import sys
import time

import dbus
import dbus.bus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

BASE_UUID = "0000%s-0000-1000-8000-00805f9b34fb"
MANAGER = "org.freedesktop.DBus.ObjectManager"
PROPERTIES = "org.freedesktop.DBus.Properties"
ADAPTER = "org.bluez.Adapter1"
DEVICE = "org.bluez.Device1"
SERVICE = "org.bluez.GattService1"
CHARACTERISTIC = "org.bluez.GattCharacteristic1"
DESCRIPTOR = "org.bluez.GattDescriptor1"
ADAPTER_PATH = "/org/bluez/hci0"
# The measurement each service notifies.
MEASUREMENT = {"1816": "2a5b", "180d": "2a37"}


def steady_frame(steady, n):
    """Frame n of a steady ride, its second n + 1."""
    if "bpm" in steady:
        return "00%02x" % steady["bpm"]
    seconds = n + 1
    return (bytes([0x03]) + (steady["wheel"] * seconds & 0xFFFFFFFF).to_bytes(4, "little")
            + (1024 * seconds & 0xFFFF).to_bytes(2, "little")
            + (steady["crank"] * seconds & 0xFFFF).to_bytes(2, "little")
            + (1024 * seconds & 0xFFFF).to_bytes(2, "little")).hex()


def uuid(short):
    return BASE_UUID % short.lower() if len(short) == 4 else short.lower()


def octets(hex_text):
    return dbus.Array([dbus.Byte(b) for b in bytes.fromhex(hex_text)], signature="y")


class Failed(dbus.DBusException):
    _dbus_error_name = "org.bluez.Error.Failed"


class NotConnected(dbus.DBusException):
    _dbus_error_name = "org.bluez.Error.NotConnected"


class Exported(dbus.service.Object):
    """An object with properties per interface, as org.freedesktop.DBus.Properties serves them."""

    def __init__(self, bus, path, interface, props):
        self.path = path
        self.interface = interface
        self.props = props
        dbus.service.Object.__init__(self, bus, path)

    def managed(self):
        return {self.interface: self.props}

    def set(self, name, value):
        self.props[name] = value
        self.PropertiesChanged(self.interface, {name: value}, [])

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.props[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.props if interface == self.interface else {}

    @dbus.service.method(PROPERTIES, in_signature="ssv")
    def Set(self, interface, name, value):
        self.set(name, value)

    @dbus.service.signal(PROPERTIES, signature="sa{sv}as")
    def PropertiesChanged(self, interface, changed, invalidated):
        pass


class Root(dbus.service.Object):
    def __init__(self, bus, fake):
        self.fake = fake
        dbus.service.Object.__init__(self, bus, "/")

    @dbus.service.method(MANAGER, out_signature="a{oa{sa{sv}}}")
    def GetManagedObjects(self):
        return {o.path: o.managed() for o in self.fake.objects()}

    @dbus.service.signal(MANAGER, signature="oa{sa{sv}}")
    def InterfacesAdded(self, path, interfaces):
        pass

    @dbus.service.signal(MANAGER, signature="oas")
    def InterfacesRemoved(self, path, interfaces):
        pass


class Adapter(Exported):
    def __init__(self, bus, fake, powered):
        self.fake = fake
        Exported.__init__(self, bus, ADAPTER_PATH, ADAPTER, {
            "Address": "00:1A:7D:DA:71:13", "AddressType": "public", "Name": "fake", "Alias": "fake",
            "Class": dbus.UInt32(0), "Powered": dbus.Boolean(powered), "Discoverable": dbus.Boolean(False),
            "Pairable": dbus.Boolean(False), "Discovering": dbus.Boolean(False),
            "UUIDs": dbus.Array([], signature="s"), "Modalias": "usb:v1D6Bp0246d0537",
        })

    @dbus.service.method(ADAPTER, in_signature="a{sv}")
    def SetDiscoveryFilter(self, filter):
        pass

    @dbus.service.method(ADAPTER, out_signature="as")
    def GetDiscoveryFilters(self):
        return ["UUIDs", "RSSI", "Pathloss", "Transport", "DuplicateData"]

    @dbus.service.method(ADAPTER)
    def StartDiscovery(self):
        if not self.props["Powered"]:
            raise dbus.DBusException("Resource Not Ready", name="org.bluez.Error.NotReady")
        self.set("Discovering", dbus.Boolean(True))
        # Advertisements arrive a moment after the scan starts.
        GLib.timeout_add(30, self.fake.advertise)

    @dbus.service.method(ADAPTER)
    def StopDiscovery(self):
        self.set("Discovering", dbus.Boolean(False))

    @dbus.service.method(ADAPTER, in_signature="o")
    def RemoveDevice(self, path):
        pass


class Sensor:
    """One device: its Device1 object and its GATT objects, exported while it is visible."""

    def __init__(self, bus, fake, number, script):
        self.bus, self.fake, self.script = bus, fake, script
        self.service_short = script["service"].lower()
        self.frames = list(script.get("frames", []))
        self.steady = script.get("steady")
        self.sent = 0
        self.drop_after = script.get("drop")
        self.dropped = False
        self.notifying_timer = None
        self.path = ADAPTER_PATH + "/dev_" + script["address"].replace(":", "_")
        self.visible = False
        self.objects = []
        self.device = None

    def show(self):
        if self.visible:
            return
        self.visible = True
        script = self.script
        extra = [uuid(u) for u in script.get("extraServices", [])]
        self.device = Device(self.bus, self, self.path, {
            "Address": script["address"], "AddressType": "random", "Name": script["name"], "Alias": script["name"],
            "Adapter": dbus.ObjectPath(ADAPTER_PATH), "Paired": dbus.Boolean(False),
            "Trusted": dbus.Boolean(False), "Blocked": dbus.Boolean(False),
            "LegacyPairing": dbus.Boolean(False), "Connected": dbus.Boolean(False),
            "ServicesResolved": dbus.Boolean(False), "RSSI": dbus.Int16(-60),
            "UUIDs": dbus.Array([uuid(self.service_short)] + extra, signature="s"),
        })
        service_path = self.path + "/service000a"
        service = Exported(self.bus, service_path, SERVICE, {
            "UUID": uuid(self.service_short), "Device": dbus.ObjectPath(self.path),
            "Primary": dbus.Boolean(True), "Includes": dbus.Array([], signature="o"),
        })
        self.objects = [self.device, service]
        if self.service_short not in MEASUREMENT:
            self.announce()
            return
        self.measurement = Characteristic(self.bus, self, service_path + "/char000b", {
            "UUID": uuid(MEASUREMENT[self.service_short]), "Service": dbus.ObjectPath(service_path),
            "Value": dbus.Array([], signature="y"), "Notifying": dbus.Boolean(False),
            "Flags": dbus.Array(["notify"], signature="s"),
        })
        config = Descriptor(self.bus, self, service_path + "/char000b/desc000d", {
            "UUID": uuid("2902"), "Characteristic": dbus.ObjectPath(self.measurement.path),
            "Value": dbus.Array([], signature="y"), "Flags": dbus.Array(["read", "write"], signature="s"),
        })
        self.objects += [self.measurement, config]
        if "feature" in script:
            self.objects.append(Characteristic(self.bus, self, service_path + "/char000e", {
                "UUID": uuid("2a5c"), "Service": dbus.ObjectPath(service_path),
                "Value": dbus.Array([], signature="y"), "Notifying": dbus.Boolean(False),
                "Flags": dbus.Array(["read"], signature="s"),
            }, octets(script["feature"])))
        self.announce()

    def announce(self):
        for o in self.objects:
            self.fake.root.InterfacesAdded(o.path, o.managed())

    def hide(self):
        if not self.visible:
            return
        self.visible = False
        for o in reversed(self.objects):
            self.fake.root.InterfacesRemoved(o.path, [o.interface])
            o.remove_from_connection()
        self.objects = []

    def connected(self):
        return self.visible and bool(self.device.props["Connected"])

    def start_notify(self):
        self.measurement.set("Notifying", dbus.Boolean(True))
        if self.notifying_timer is None and not self.fake.paced:
            self.notifying_timer = GLib.timeout_add(self.fake.interval_ms, self.send_next)

    def notifying(self):
        return self.connected() and bool(self.measurement.props["Notifying"])

    def stop_notify(self):
        if self.visible:
            self.measurement.set("Notifying", dbus.Boolean(False))
        if self.notifying_timer is not None:
            GLib.source_remove(self.notifying_timer)
            self.notifying_timer = None

    def send_next(self):
        ended = self.sent >= len(self.frames) and self.steady is None
        if ended or not self.connected():
            self.notifying_timer = None
            return False
        frame = (self.frames[self.sent] if self.sent < len(self.frames)
                 else steady_frame(self.steady, self.sent - len(self.frames)))
        self.measurement.set("Value", octets(frame))
        self.sent += 1
        if self.drop_after is not None and self.sent == self.drop_after and not self.dropped:
            self.dropped = True
            self.notifying_timer = None
            self.drop()
            return False
        return True

    def drop(self):
        """The link is lost. A sensor out of range vanishes until it is seen again; BlueZ keeps
        one that only dropped the link ("vanish": false) as it was, and a scan finds it at once."""
        self.measurement.set("Notifying", dbus.Boolean(False))
        self.device.set("ServicesResolved", dbus.Boolean(False))
        self.device.set("Connected", dbus.Boolean(False))
        if self.script.get("vanish", True):
            self.hide()


class Device(Exported):
    def __init__(self, bus, sensor, path, props):
        self.sensor = sensor
        Exported.__init__(self, bus, path, DEVICE, props)

    @dbus.service.method(DEVICE)
    def Connect(self):
        self.set("Connected", dbus.Boolean(True))
        # The services resolve a moment after the link is up.
        GLib.timeout_add(10, self.resolve)

    def resolve(self):
        if self.sensor.connected():
            self.set("ServicesResolved", dbus.Boolean(True))
        return False

    @dbus.service.method(DEVICE)
    def Disconnect(self):
        self.sensor.stop_notify()
        self.set("ServicesResolved", dbus.Boolean(False))
        self.set("Connected", dbus.Boolean(False))


class Characteristic(Exported):
    def __init__(self, bus, sensor, path, props, readable=None):
        self.sensor = sensor
        self.readable = readable
        Exported.__init__(self, bus, path, CHARACTERISTIC, props)

    @dbus.service.method(CHARACTERISTIC, in_signature="a{sv}", out_signature="ay")
    def ReadValue(self, options):
        if not self.sensor.connected():
            raise NotConnected("Not connected")
        if self.readable is None:
            raise dbus.DBusException("Read not permitted", name="org.bluez.Error.NotPermitted")
        self.props["Value"] = self.readable
        return self.readable

    @dbus.service.method(CHARACTERISTIC, in_signature="aya{sv}")
    def WriteValue(self, value, options):
        raise dbus.DBusException("Write not permitted", name="org.bluez.Error.NotPermitted")

    @dbus.service.method(CHARACTERISTIC)
    def StartNotify(self):
        if not self.sensor.connected():
            raise NotConnected("Not connected")
        self.sensor.start_notify()

    @dbus.service.method(CHARACTERISTIC)
    def StopNotify(self):
        self.sensor.stop_notify()


class Descriptor(Exported):
    def __init__(self, bus, sensor, path, props):
        self.sensor = sensor
        Exported.__init__(self, bus, path, DESCRIPTOR, props)

    @dbus.service.method(DESCRIPTOR, in_signature="a{sv}", out_signature="ay")
    def ReadValue(self, options):
        return self.props["Value"]

    # BlueZ refuses writes of the client configuration: StartNotify does it.
    @dbus.service.method(DESCRIPTOR, in_signature="aya{sv}")
    def WriteValue(self, value, options):
        raise dbus.DBusException("Not permitted", name="org.bluez.Error.NotPermitted")


class Fake:
    def __init__(self, bus, scenario):
        self.interval_ms = scenario.get("intervalMs", 20)
        self.paced = scenario.get("paced", False)
        self.root = Root(bus, self)
        self.adapter = Adapter(bus, self, scenario.get("powered", True)) if scenario.get("adapter", True) else None
        self.sensors = [Sensor(bus, self, i, s) for i, s in enumerate(scenario.get("sensors", []))]

    def objects(self):
        found = [self.adapter] if self.adapter else []
        for s in self.sensors:
            found += s.objects
        return found

    def send_frames(self):
        for s in self.sensors:
            if s.service_short in MEASUREMENT and s.notifying():
                s.send_next()

    def advertise(self):
        if self.adapter and self.adapter.props["Discovering"]:
            for s in self.sensors:
                s.show()
        return False


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        scenario = json.load(f)
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SystemBus()
    fake = Fake(bus, scenario)
    # The fake of the test before may still be letting the name go.
    for _ in range(250):
        if bus.request_name("org.bluez", dbus.bus.NAME_FLAG_DO_NOT_QUEUE) == dbus.bus.REQUEST_NAME_REPLY_PRIMARY_OWNER:
            break
        time.sleep(0.02)
    else:
        sys.exit("org.bluez is taken")
    print("ready", flush=True)
    loop = GLib.MainLoop()

    # Ends with the test that started it: its standard input closes.
    def told(fd, condition):
        said = os.read(fd, 4096) if condition & GLib.IO_IN else b""
        if not said:
            loop.quit()
            return False
        for _ in range(said.split().count(b"frame")):
            fake.send_frames()
        return True

    GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_HUP | GLib.IO_IN | GLib.IO_ERR, told)
    loop.run()
    del fake


if __name__ == "__main__":
    main()
