#!/usr/bin/env python3
"""Reads what a crash test needs from a minidump: the header's signature, the
exception stream's code and address, and the base of a module.

    minidump_reader.py DUMP MODULE_NAME
prints "signature=MDMP", "code=0x...", "address=0x...", "module_base=0x..."
(the module whose file name, case ignored, is MODULE_NAME) one per line;
exits 1 when the dump lacks the header, the exception or the module."""
import struct
import sys

MODULE_LIST_STREAM = 4
EXCEPTION_STREAM = 6
MODULE_SIZE = 108


def streams(data):
    signature, _version, count, directory = struct.unpack_from("<4sIII", data, 0)
    if signature != b"MDMP":
        raise ValueError("no MDMP signature")
    for index in range(count):
        kind, size, rva = struct.unpack_from("<III", data, directory + 12 * index)
        yield kind, data[rva:rva + size]


def exception(stream):
    # MINIDUMP_EXCEPTION_STREAM: ThreadId, alignment, then MINIDUMP_EXCEPTION.
    code, _flags, _record, address = struct.unpack_from("<IIQQ", stream, 8)
    return code, address


def module_base(data, stream, wanted):
    (count,) = struct.unpack_from("<I", stream, 0)
    for index in range(count):
        offset = 4 + index * MODULE_SIZE
        base, _size, _checksum, _stamp, name_rva = struct.unpack_from("<QIIII", stream, offset)
        (length,) = struct.unpack_from("<I", data, name_rva)
        name = data[name_rva + 4:name_rva + 4 + length].decode("utf-16-le")
        if name.replace("/", "\\").rsplit("\\", 1)[-1].lower() == wanted.lower():
            return base
    return None


def main():
    path, wanted = sys.argv[1], sys.argv[2]
    with open(path, "rb") as dump:
        data = dump.read()
    try:
        found = dict(streams(data))
    except (ValueError, struct.error) as problem:
        print(f"minidump_reader: {path}: {problem}", file=sys.stderr)
        return 1
    print("signature=MDMP")
    if EXCEPTION_STREAM not in found:
        print(f"minidump_reader: {path}: no exception stream", file=sys.stderr)
        return 1
    code, address = exception(found[EXCEPTION_STREAM])
    print(f"code=0x{code:08x}")
    print(f"address=0x{address:x}")
    base = module_base(data, found.get(MODULE_LIST_STREAM, b"\0\0\0\0"), wanted)
    if base is None:
        print(f"minidump_reader: {path}: no module {wanted}", file=sys.stderr)
        return 1
    print(f"module_base=0x{base:x}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
