#!/usr/bin/python3
"""Puts the toy into a running python-dbusmock `bluez5` mock, through the mock's own interface.

usage: /usr/bin/python3 tools/dbusmock-toy/add-toy.py [--radio-off] [--paired] [--bridge]

Talks to the mock on the bus that DBUS_SYSTEM_BUS_ADDRESS names. The template gives the adapter
and the toy's device (its AddAdapter, AddDevice and PairDevice); this adds, as code run inside
the mock through AddMethod, what BlueZ shows of the toy and the template lacks: its signal
(RSSI) while a discovery sees it, invalidated when the discovery ends as BlueZ does for the
devices it keeps; Connected kept in the device's properties; the toy's GATT services exported
when a connection's services resolve, and kept afterwards as BlueZ's attribute cache keeps
them; notifications as Value changes of the notifying characteristic; writes by WriteValue or
on an AcquireWrite socket, kept for the tests to read. Methods on org.kelvan.MockToy1 at / act
for the toy and the radio (see CONTROL).

With --bridge, a virtual toy behind the mock (kelvan-dbusmock-bridge) answers instead of the
tests: the services resolve 50 ms after the link is up, every write goes out as the signal org.kelvan.MockToy1.Written at /, and the app's
scenario steps for the toy (org.kelvan.FakeBluez1.Toy at /org/kelvan/FakeBluez, as on the
project's own fake) go out as the signal org.kelvan.MockToy1.ToyAction for the bridge to apply.
"""

import os
import sys

import dbus

ADAPTER_NAME = 'hci0'
TOY_ADDRESS = 'C0:4B:E1:70:00:01'
TOY_NAME = 'Kelvan'
TOY_SERVICE = '27ad1435-25be-42b5-814f-655e38eda5c4'
TOY_NOTIFY = '27ad1382-25be-42b5-814f-655e38eda5c4'
TOY_WRITE = '27ad1383-25be-42b5-814f-655e38eda5c4'
# The toy's services in handle order: (path suffix, UUID, [(path suffix, UUID, flags)]).
GATT = [
    ('service000a', TOY_SERVICE, [
        ('char000b', TOY_NOTIFY, ['notify']),
        ('char000e', TOY_WRITE, ['write-without-response', 'write']),
    ]),
    ('service0010', '0000180a-0000-1000-8000-00805f9b34fb', [
        ('char0011', '00002a29-0000-1000-8000-00805f9b34fb', ['read']),
    ]),
]

MOCK = 'org.freedesktop.DBus.Mock'
CONTROL_INTERFACE = 'org.kelvan.MockToy1'

# Run once inside the mock: the toy's behaviour as one object at /, which the methods added
# below call. Names resolve in the mock's own module (dbus, objects), as AddMethod code does.
BEHAVIOUR = '''
class KelvanToy:
    DEVICE = 'org.bluez.Device1'
    ADAPTER = 'org.bluez.Adapter1'
    SERVICE = 'org.bluez.GattService1'
    CHARACTERISTIC = 'org.bluez.GattCharacteristic1'

    def __init__(self, device_path, gatt, device_methods, adapter_methods):
        self.path = device_path
        self.gatt = gatt
        self.template_connect = device_methods['Connect'][2]
        self.template_disconnect = device_methods['Disconnect'][2]
        self.template_start_discovery = adapter_methods['StartDiscovery'][2]
        self.template_stop_discovery = adapter_methods['StopDiscovery'][2]
        self.on = True
        self.resolve = True
        self.fail_writes = False
        self.offer_acquire = True
        self.written = []
        self.write_socket = None
        # With a bridge, what is written goes out at once as a signal rather than being kept,
        # and the services resolve this many seconds after the link is up, as with a real toy
        # (the virtual toy's own central takes as long), rather than at once.
        self.forward = False
        self.resolve_delay = 0.0

    def failed(self, text, name='org.bluez.Error.Failed'):
        return dbus.exceptions.DBusException(text, name=name)

    def device(self):
        if self.path not in objects:
            raise self.failed('Does Not Exist', 'org.bluez.Error.DoesNotExist')
        return objects[self.path]

    def connected(self):
        return self.path in objects and bool(objects[self.path].props[self.DEVICE]['Connected'])

    def adapter(self):
        return objects.get(str(self.device().props[self.DEVICE]['Adapter']))

    def adapter_powered(self):
        adapter = self.adapter()
        return adapter is not None and bool(adapter.props[self.ADAPTER]['Powered'])

    def set(self, obj, interface, changes):
        # Stored and announced, as BlueZ does with every property it changes.
        obj.props[interface].update(changes)
        obj.EmitSignal('org.freedesktop.DBus.Properties', 'PropertiesChanged', 'sa{sv}as',
                       [interface, dbus.Dictionary(changes, signature='sv'),
                        dbus.Array([], signature='s')])

    # ------------------------------------------------------------------ The connection

    def connect(self, device):
        if not self.adapter_powered():
            raise self.failed('Resource Not Ready', 'org.bluez.Error.NotReady')
        if not self.on:
            raise self.failed('le-connection-abort-by-local')
        self.template_connect(device)
        # The template announces Connected without keeping it.
        device.props[self.DEVICE]['Connected'] = dbus.Boolean(True, variant_level=1)
        if self.resolve and self.resolve_delay > 0:
            from gi.repository import GLib
            GLib.timeout_add(int(self.resolve_delay * 1000), self.resolve_later)
        elif self.resolve:
            self.resolve_services()

    def resolve_later(self):
        if self.resolve:
            self.resolve_services()
        return False

    def resolve_services(self):
        device = self.device()
        if not self.connected() or device.props[self.DEVICE]['ServicesResolved']:
            return
        self.export_gatt()
        self.set(device, self.DEVICE, {'ServicesResolved': dbus.Boolean(True)})

    def export_gatt(self):
        root = objects['/']
        for service_suffix, service_uuid, characteristics in self.gatt:
            service_path = self.path + '/' + service_suffix
            if service_path in objects:
                continue
            root.AddObject(service_path, self.SERVICE, {
                'UUID': dbus.String(service_uuid),
                'Device': dbus.ObjectPath(self.path),
                'Primary': dbus.Boolean(True),
                'Includes': dbus.Array([], signature='o'),
            }, [])
            root.object_manager_emit_added(service_path)
            for suffix, uuid, flags in characteristics:
                path = service_path + '/' + suffix
                props = {
                    'UUID': dbus.String(uuid),
                    'Service': dbus.ObjectPath(service_path),
                    'Value': dbus.Array([], signature='y'),
                    'Flags': dbus.Array(flags, signature='s'),
                    'MTU': dbus.UInt16(185),
                }
                if 'notify' in flags:
                    props['Notifying'] = dbus.Boolean(False)
                    props['NotifyAcquired'] = dbus.Boolean(False)
                if 'write-without-response' in flags:
                    props['WriteAcquired'] = dbus.Boolean(False)
                root.AddObject(path, self.CHARACTERISTIC, props, [
                    ('ReadValue', 'a{sv}', 'ay', 'ret = objects["/"].kelvan_toy.read(self)'),
                    ('WriteValue', 'aya{sv}', '',
                     'objects["/"].kelvan_toy.write(self, args[0], args[1])'),
                    ('AcquireWrite', 'a{sv}', 'hq',
                     'ret = objects["/"].kelvan_toy.acquire_write(self)'),
                    ('StartNotify', '', '', 'objects["/"].kelvan_toy.start_notify(self)'),
                    ('StopNotify', '', '', 'objects["/"].kelvan_toy.stop_notify(self)'),
                ])
                root.object_manager_emit_added(path)

    def drop(self):
        # The link ends: BlueZ stops the notifications and the services count as unresolved
        # until the next connection resolves them again; the objects stay in its cache.
        if not self.connected():
            return
        device = self.device()
        self.release_write()
        for obj in self.characteristics():
            if obj.props[self.CHARACTERISTIC].get('Notifying'):
                self.set(obj, self.CHARACTERISTIC, {'Notifying': dbus.Boolean(False)})
        self.template_disconnect(device)
        device.props[self.DEVICE]['Connected'] = dbus.Boolean(False, variant_level=1)
        self.set(device, self.DEVICE, {'ServicesResolved': dbus.Boolean(False)})
        # Let go, a toy that is on advertises again.
        self.advertise()

    # ------------------------------------------------------------------ Discovery

    def start_discovery(self, adapter):
        self.template_start_discovery(adapter)
        self.advertise()

    def stop_discovery(self, adapter):
        self.template_stop_discovery(adapter)
        self.out_of_sight()

    def advertise(self):
        # A discovery sees the toy while it is on and not connected: its RSSI shows.
        adapter = self.adapter()
        if (not self.on or self.connected() or adapter is None
                or not adapter.props[self.ADAPTER]['Discovering']):
            return
        self.set(self.device(), self.DEVICE, {'RSSI': dbus.Int16(-48)})

    def out_of_sight(self):
        # BlueZ invalidates the signal of the devices a discovery saw once it ends; a device
        # it keeps shows no RSSI until it is seen again.
        if self.path not in objects:
            return
        device = objects[self.path]
        if device.props[self.DEVICE].pop('RSSI', None) is not None:
            device.EmitSignal('org.freedesktop.DBus.Properties', 'PropertiesChanged', 'sa{sv}as',
                              [self.DEVICE, dbus.Dictionary({}, signature='sv'), ['RSSI']])

    def disconnect(self, device):
        if self.connected():
            self.drop()
        else:
            self.template_disconnect(device)

    # ------------------------------------------------------------------ The characteristics

    def characteristics(self):
        prefix = self.path + '/'
        return [o for p, o in list(objects.items())
                if p.startswith(prefix) and self.CHARACTERISTIC in o.props]

    def flags(self, chrc):
        return [str(f) for f in chrc.props[self.CHARACTERISTIC]['Flags']]

    def read(self, chrc):
        if 'read' not in self.flags(chrc):
            raise self.failed('Read not permitted', 'org.bluez.Error.NotPermitted')
        if not self.connected():
            raise self.failed('Not connected')
        return dbus.Array(chrc.props[self.CHARACTERISTIC]['Value'], signature='y')

    def write(self, chrc, value, options):
        kind = str(options.get('type', 'request' if 'write' in self.flags(chrc) else 'command'))
        needed = {'request': 'write', 'command': 'write-without-response'}.get(kind)
        if needed is None or needed not in self.flags(chrc):
            raise self.failed('Operation is not supported', 'org.bluez.Error.NotSupported')
        if not self.connected():
            raise self.failed('Not connected')
        if self.fail_writes:
            raise self.failed('Operation failed')
        self.receive(bytes(value))

    def receive(self, packet):
        if self.forward:
            objects['/'].EmitSignal('org.kelvan.MockToy1', 'Written', 'ay',
                                    [dbus.Array(packet, signature='y')])
        else:
            self.written.append(packet)

    def acquire_write(self, chrc):
        # A socket of packets for writes without response; BlueZ closes it when the link ends.
        import socket
        from gi.repository import GLib
        if not self.offer_acquire or 'write-without-response' not in self.flags(chrc):
            raise self.failed('Operation is not supported', 'org.bluez.Error.NotSupported')
        if not self.connected():
            raise self.failed('Not connected')
        if self.write_socket is not None:
            raise self.failed('Write acquired', 'org.bluez.Error.NotPermitted')
        if self.fail_writes:
            raise self.failed('Operation failed')
        ours, theirs = socket.socketpair(socket.AF_UNIX, socket.SOCK_SEQPACKET)
        ours.setblocking(False)
        self.write_socket = (ours, chrc)
        GLib.io_add_watch(ours.fileno(), GLib.IO_IN | GLib.IO_HUP | GLib.IO_ERR,
                          self.on_write_socket)
        self.set(chrc, self.CHARACTERISTIC, {'WriteAcquired': dbus.Boolean(True)})
        fd = dbus.types.UnixFd(theirs)
        theirs.close()
        return (fd, dbus.UInt16(185))

    def on_write_socket(self, _fd, _condition):
        if self.write_socket is None:
            return False
        ours = self.write_socket[0]
        while True:
            try:
                packet = ours.recv(512)
            except BlockingIOError:
                return True
            except OSError:
                packet = b''
            if not packet:
                self.release_write()
                return False
            self.receive(packet)

    def release_write(self):
        if self.write_socket is None:
            return
        ours, chrc = self.write_socket
        self.write_socket = None
        ours.close()
        if chrc.props[self.CHARACTERISTIC].get('WriteAcquired'):
            self.set(chrc, self.CHARACTERISTIC, {'WriteAcquired': dbus.Boolean(False)})

    def start_notify(self, chrc):
        if 'notify' not in self.flags(chrc):
            raise self.failed('Operation is not supported', 'org.bluez.Error.NotSupported')
        if not self.connected():
            raise self.failed('Not connected')
        if not chrc.props[self.CHARACTERISTIC]['Notifying']:
            self.set(chrc, self.CHARACTERISTIC, {'Notifying': dbus.Boolean(True)})

    def stop_notify(self, chrc):
        if chrc.props[self.CHARACTERISTIC].get('Notifying'):
            self.set(chrc, self.CHARACTERISTIC, {'Notifying': dbus.Boolean(False)})

    def notify(self, values):
        # Each notification the toy sends reaches a notifying characteristic as a new Value.
        if not self.connected():
            return
        for chrc in self.characteristics():
            if not chrc.props[self.CHARACTERISTIC].get('Notifying'):
                continue
            for value in values:
                self.set(chrc, self.CHARACTERISTIC,
                         {'Value': dbus.Array(bytes(value), signature='y')})

    # ------------------------------------------------------------------ The toy and the radio

    def power_off(self):
        self.on = False
        self.drop()

    def power_on(self):
        self.on = True
        self.advertise()

    def radio_off(self, adapter):
        # A radio switched off drops its links first, and its discovery ends.
        self.drop()
        self.set(adapter, self.ADAPTER,
                 {'Discovering': dbus.Boolean(False), 'Powered': dbus.Boolean(False)})
        self.out_of_sight()

'''

INSTALL = BEHAVIOUR + '''
device = objects[args[0]]
adapter = objects[str(device.props['org.bluez.Device1']['Adapter'])]
self.kelvan_toy = KelvanToy(args[0], args[1], device.methods['org.bluez.Device1'],
                            adapter.methods['org.bluez.Adapter1'])
# Known to BlueZ from an earlier discovery, the toy shows no signal until one sees it.
self.kelvan_toy.out_of_sight()
'''

# The methods the tests call to act for the toy and the radio.
CONTROL = [
    ('ToyOff', '', '', 'self.kelvan_toy.power_off()'),
    ('ToyOn', '', '', 'self.kelvan_toy.power_on()'),
    ('ResolveServices', 'b', '',
     'self.kelvan_toy.resolve = bool(args[0])\n'
     'if args[0]: self.kelvan_toy.resolve_services()'),
    ('RadioOff', 's', '', 'self.kelvan_toy.radio_off(objects["/org/bluez/" + args[0]])'),
    ('FailWrites', 'b', '', 'self.kelvan_toy.fail_writes = bool(args[0])'),
    ('OfferAcquireWrite', 'b', '', 'self.kelvan_toy.offer_acquire = bool(args[0])'),
    ('Notify', 'aay', '', 'self.kelvan_toy.notify(args[0])'),
    ('TakeWritten', '', 'aay',
     'ret = dbus.Array([dbus.ByteArray(w) for w in self.kelvan_toy.written], signature="ay")\n'
     'self.kelvan_toy.written = []'),
]

# What the app's scenario runner calls on the project's own fake, for a bridge to act on.
SCENARIO_PATH = '/org/kelvan/FakeBluez'
SCENARIO_INTERFACE = 'org.kelvan.FakeBluez1'
SCENARIO = [
    ('Toy', 'sddd', 's',
     'objects["/"].EmitSignal("org.kelvan.MockToy1", "ToyAction", "sddd", list(args))\n'
     'ret = ""'),
    ('SetRadio', 'b', '',
     'adapter = objects["/org/bluez/hci0"]\n'
     'if args[0]: adapter.Set("org.bluez.Adapter1", "Powered", dbus.Boolean(True))\n'
     'else: objects["/"].kelvan_toy.radio_off(adapter)'),
]


def main(argv):
    radio_off = '--radio-off' in argv
    paired = '--paired' in argv
    bridge = '--bridge' in argv
    unknown = [a for a in argv if a not in ('--radio-off', '--paired', '--bridge')]
    if unknown:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    address = os.environ.get('DBUS_SYSTEM_BUS_ADDRESS')
    if not address:
        print('add-toy.py: DBUS_SYSTEM_BUS_ADDRESS names no bus', file=sys.stderr)
        return 2
    bus = dbus.bus.BusConnection(address)
    root = bus.get_object('org.bluez', '/')
    bluez_mock = dbus.Interface(root, 'org.bluez.Mock')
    root_mock = dbus.Interface(root, MOCK)

    adapter = bluez_mock.AddAdapter(ADAPTER_NAME, 'kelvan-test')
    device = bluez_mock.AddDevice(ADAPTER_NAME, TOY_ADDRESS, TOY_NAME)
    device_mock = dbus.Interface(bus.get_object('org.bluez', device), MOCK)
    # What the toy advertises: its service, from a random address.
    device_mock.UpdateProperties('org.bluez.Device1', {
        'UUIDs': dbus.Array([TOY_SERVICE], signature='s'),
        'AddressType': dbus.String('random'),
    })
    if paired:
        # A toy BlueZ has bonded with: it shows the profiles the template gives a bonded device.
        bluez_mock.PairDevice(ADAPTER_NAME, TOY_ADDRESS, 0)

    root_mock.AddMethod(CONTROL_INTERFACE, 'Install', 'sa(ssa(ssas))', '', INSTALL)
    dbus.Interface(root, CONTROL_INTERFACE).Install(device, gatt_table())
    root_mock.AddMethods(CONTROL_INTERFACE, CONTROL)
    device_mock.AddMethods('org.bluez.Device1', [
        ('Connect', '', '', 'objects["/"].kelvan_toy.connect(self)'),
        ('Disconnect', '', '', 'objects["/"].kelvan_toy.disconnect(self)'),
    ])
    adapter_mock = dbus.Interface(bus.get_object('org.bluez', adapter), MOCK)
    adapter_mock.AddMethods('org.bluez.Adapter1', [
        ('StartDiscovery', '', '', 'objects["/"].kelvan_toy.start_discovery(self)'),
        ('StopDiscovery', '', '', 'objects["/"].kelvan_toy.stop_discovery(self)'),
    ])
    if bridge:
        root_mock.AddMethod(CONTROL_INTERFACE, 'Bridge', '', '',
                            'self.kelvan_toy.forward = True\n'
                            'self.kelvan_toy.resolve_delay = 0.05')
        dbus.Interface(root, CONTROL_INTERFACE).Bridge()
        root_mock.AddObject(SCENARIO_PATH, SCENARIO_INTERFACE, {}, SCENARIO)
    if radio_off:
        adapter_object = bus.get_object('org.bluez', adapter)
        dbus.Interface(adapter_object, 'org.freedesktop.DBus.Properties').Set(
            'org.bluez.Adapter1', 'Powered', dbus.Boolean(False))
    return 0


def gatt_table():
    '''The GATT table as D-Bus values, to hand to the mock.'''
    return dbus.Array([
        dbus.Struct((suffix, uuid, dbus.Array([
            dbus.Struct((c_suffix, c_uuid, dbus.Array(flags, signature='s')), signature='ssas')
            for c_suffix, c_uuid, flags in characteristics
        ], signature='(ssas)')), signature='ssa(ssas)')
        for suffix, uuid, characteristics in GATT
    ], signature='(ssa(ssas))')


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
