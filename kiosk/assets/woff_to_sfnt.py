#!/usr/bin/env python3
"""Unwraps a WOFF 1.0 font into the TrueType/OpenType file it packs.

The Windows font database takes only plain font files, so the kiosk ships
its fonts unwrapped on every platform.
    woff_to_sfnt.py INPUT.woff OUTPUT.ttf
"""
import struct
import sys
import zlib


def unwrap(woff: bytes) -> bytes:
    signature, flavor, _length, num_tables = struct.unpack_from(">4sIIH", woff, 0)
    if signature != b"wOFF":
        raise ValueError("not a WOFF 1.0 file")
    entries = []
    for index in range(num_tables):
        tag, offset, comp_length, orig_length, checksum = struct.unpack_from(">4sIIII", woff, 44 + 20 * index)
        data = woff[offset:offset + comp_length]
        if comp_length < orig_length:
            data = zlib.decompress(data)
        if len(data) != orig_length:
            raise ValueError(f"table {tag!r} unpacks to {len(data)} bytes, expected {orig_length}")
        entries.append((tag, checksum, data))

    # The sfnt header's binary-search fields.
    power = 1
    while power * 2 <= num_tables:
        power *= 2
    search_range = power * 16
    entry_selector = power.bit_length() - 1
    range_shift = num_tables * 16 - search_range

    header = struct.pack(">IHHHH", flavor, num_tables, search_range, entry_selector, range_shift)
    directory = b""
    body = b""
    offset = 12 + 16 * num_tables
    for tag, checksum, data in sorted(entries, key=lambda entry: entry[0]):
        directory += struct.pack(">4sIII", tag, checksum, offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    return header + directory + body


def main() -> int:
    source, target = sys.argv[1:3]
    with open(source, "rb") as woff:
        sfnt = unwrap(woff.read())
    with open(target, "wb") as out:
        out.write(sfnt)
    return 0


if __name__ == "__main__":
    sys.exit(main())
