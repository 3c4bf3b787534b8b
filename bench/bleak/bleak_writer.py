#!/usr/bin/python3
"""Writes to the toy through bleak, the way a Linux BLE client written in Python would.

usage: bleak_writer.py --count N --period-us P --out FILE [--timeout SECONDS]

Finds the toy by its service, connects, writes one keep-alive that is not measured, then
COUNT more without response, one every PERIOD microseconds, and writes the moment each
write_gatt_char call began (CLOCK_MONOTONIC, in nanoseconds) to FILE, one a line. The bus is
the one DBUS_SYSTEM_BUS_ADDRESS names. Exits 0 once every write was answered, else 1.
Needs Debian's python3-bleak; run it with /usr/bin/python3.
"""

import argparse
import asyncio
import sys
import time

try:
    from bleak import BleakClient, BleakScanner
except ImportError:
    print("bleak_writer: python3-bleak is not installed (./kelvan bench installs it)", file=sys.stderr)
    sys.exit(3)

SERVICE = "27ad1435-25be-42b5-814f-655e38eda5c4"
WRITE = "27ad1383-25be-42b5-814f-655e38eda5c4"
KEEP_ALIVE = bytes([0x50, 0x8D])


def toy_service(_device, advertisement):
    return SERVICE in (uuid.lower() for uuid in advertisement.service_uuids)


async def write_paced(count, period_ns, timeout):
    device = await BleakScanner.find_device_by_filter(toy_service, timeout=timeout)
    if device is None:
        raise RuntimeError("no toy in range")
    async with BleakClient(device, timeout=timeout) as client:
        characteristic = client.services.get_characteristic(WRITE)
        if characteristic is None:
            raise RuntimeError("the toy has no write characteristic")
        await client.write_gatt_char(characteristic, KEEP_ALIVE, response=False)
        await asyncio.sleep(0.05)
        sent = []
        due = time.monotonic_ns()
        for _ in range(count):
            sent.append(time.monotonic_ns())
            await client.write_gatt_char(characteristic, KEEP_ALIVE, response=False)
            # The same pace as the app's writer: one write a period, whatever a write took.
            due += period_ns
            wait = due - time.monotonic_ns()
            if wait > 0:
                await asyncio.sleep(wait / 1e9)
        return sent


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--count", type=int, required=True)
    parser.add_argument("--period-us", type=int, required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--timeout", type=float, default=10.0)
    args = parser.parse_args()
    if not 0 < args.count <= 1_000_000 or not 0 <= args.period_us <= 1_000_000:
        parser.error("--count is 1 to 1000000 and --period-us 0 to 1000000")
    try:
        sent = asyncio.run(write_paced(args.count, args.period_us * 1000, args.timeout))
    except Exception as error:  # bleak reports D-Bus and timeouts as several kinds
        print(f"bleak_writer: {type(error).__name__}: {error}", file=sys.stderr)
        return 1
    with open(args.out, "w", encoding="ascii") as out:
        out.writelines(f"{t}\n" for t in sent)
    return 0


if __name__ == "__main__":
    sys.exit(main())
