#!/usr/bin/env python3
"""Checks the resources of the Windows programs we build and ship.

    check-windows-binaries.py --version 1.0.0 [--event-messages FILE]... FILE...

Every FILE must carry:
  - exactly one application manifest that asks for no elevation (asInvoker),
    declares Windows 10 and 11 and long paths, and, for a program with a
    window (GUI subsystem), per-monitor v2 DPI awareness;
  - a version resource of the given version, from "Zephrin", with a product
    name, a file description and its own file name as original file name.
Each file named with --event-messages must also carry the event-log message
table whose message 0 shows the event's first insertion string as it is.

Prints one line per problem and exits with 1 when there is any.
Needs pefile (Debian package python3-pefile).
"""

import argparse
import os
import struct
import sys
import xml.etree.ElementTree as ElementTree

import pefile

WINDOWS_10_AND_11 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
COMPANY = "Zephrin"
RT_MESSAGETABLE = pefile.RESOURCE_TYPE["RT_MESSAGETABLE"]
RT_MANIFEST = pefile.RESOURCE_TYPE["RT_MANIFEST"]


def resources_of_type(pe, resource_type):
    """The data of every resource of one type, over all names and languages."""
    found = []
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return found
    for type_entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if type_entry.id != resource_type:
            continue
        for name_entry in type_entry.directory.entries:
            for language_entry in name_entry.directory.entries:
                data = language_entry.data.struct
                found.append(pe.get_data(data.OffsetToData, data.Size))
    return found


def local_name(tag):
    return tag.rsplit("}", 1)[-1]


def manifest_values(text):
    """Element name -> list of (attributes, text) over the whole manifest."""
    values = {}
    for element in ElementTree.fromstring(text).iter():
        values.setdefault(local_name(element.tag), []).append((element.attrib, (element.text or "").strip()))
    return values


def check_manifest(pe, problems):
    manifests = resources_of_type(pe, RT_MANIFEST)
    if not manifests:
        problems.append("no application manifest")
        return
    if len(manifests) > 1:
        problems.append(f"{len(manifests)} application manifests, expected exactly one")
    try:
        values = manifest_values(manifests[0])
    except ElementTree.ParseError as error:
        problems.append(f"manifest is not well-formed XML: {error}")
        return

    levels = [attributes.get("level") for attributes, _ in values.get("requestedExecutionLevel", [])]
    if levels != ["asInvoker"]:
        problems.append(f"requested execution level {levels}, expected ['asInvoker']")
    systems = [attributes.get("Id", "").lower() for attributes, _ in values.get("supportedOS", [])]
    if WINDOWS_10_AND_11 not in systems:
        problems.append("manifest does not declare Windows 10 and 11 (supportedOS)")
    if [text.lower() for _, text in values.get("longPathAware", [])] != ["true"]:
        problems.append("manifest does not declare longPathAware true")

    has_window = pe.OPTIONAL_HEADER.Subsystem == pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"]
    if has_window:
        awareness = [text for _, text in values.get("dpiAwareness", [])]
        if not awareness or awareness[0].split(",")[0].strip().lower() != "permonitorv2":
            problems.append(f"DPI awareness {awareness}, expected PerMonitorV2 first")
        if [text.lower() for _, text in values.get("dpiAware", [])] != ["true/pm"]:
            problems.append("manifest does not declare dpiAware true/pm for older systems")


def version_strings(pe):
    strings = {}
    for file_info in getattr(pe, "FileInfo", []):
        for entry in file_info:
            for table in getattr(entry, "StringTable", []):
                for key, value in table.entries.items():
                    strings[key.decode("utf-8", "replace")] = value.decode("utf-8", "replace")
    return strings


def fixed_version(high, low):
    return f"{high >> 16}.{high & 0xFFFF}.{low >> 16}.{low & 0xFFFF}"


def check_version(pe, path, version, problems):
    fixed = getattr(pe, "VS_FIXEDFILEINFO", None)
    if not fixed:
        problems.append("no version resource")
        return
    info = fixed[0]
    wanted = version + ".0" * (3 - version.count("."))
    file_version = fixed_version(info.FileVersionMS, info.FileVersionLS)
    product_version = fixed_version(info.ProductVersionMS, info.ProductVersionLS)
    if file_version != wanted:
        problems.append(f"file version {file_version}, expected {wanted}")
    if product_version != wanted:
        problems.append(f"product version {product_version}, expected {wanted}")

    strings = version_strings(pe)
    expected = {
        "CompanyName": COMPANY,
        "OriginalFilename": os.path.basename(path),
        "FileVersion": wanted,
        "ProductVersion": wanted,
    }
    for key, value in expected.items():
        found = strings.get(key)
        # Windows compares file names without regard to case.
        same = found is not None and (found.lower() == value.lower() if key == "OriginalFilename" else found == value)
        if not same:
            problems.append(f"version string {key} is {found!r}, expected {value!r}")
    for key in ("ProductName", "FileDescription"):
        if not strings.get(key, "").strip():
            problems.append(f"version string {key} is missing")


def message_table_entries(data):
    """Message identifier -> text of a MESSAGE_RESOURCE_DATA block list."""
    entries = {}
    (blocks,) = struct.unpack_from("<I", data, 0)
    for block in range(blocks):
        low, high, offset = struct.unpack_from("<III", data, 4 + 12 * block)
        for identifier in range(low, high + 1):
            length, flags = struct.unpack_from("<HH", data, offset)
            raw = data[offset + 4:offset + length]
            text = raw.decode("utf-16-le" if flags & 1 else "cp1252")
            entries[identifier] = text.rstrip("\0")
            offset += length
    return entries


def shown_text(message):
    """The part of a message that FormatMessage shows: up to %0."""
    return message.split("%0", 1)[0]


def check_event_messages(pe, problems):
    tables = resources_of_type(pe, RT_MESSAGETABLE)
    if len(tables) != 1:
        problems.append(f"{len(tables)} message tables, expected one")
        return
    entries = message_table_entries(tables[0])
    if 0 not in entries:
        problems.append(f"message table has no message 0 (identifiers {sorted(entries)})")
    elif shown_text(entries[0]) != "%1":
        problems.append(f"message 0 shows {shown_text(entries[0])!r}, expected '%1' alone")


def check_file(path, version, event_messages):
    try:
        pe = pefile.PE(path)
    except (OSError, pefile.PEFormatError) as error:
        return [f"not a readable PE file: {error}"]
    problems = []
    check_manifest(pe, problems)
    check_version(pe, path, version, problems)
    if event_messages:
        check_event_messages(pe, problems)
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--version", required=True, help="the project version, e.g. 1.0.0")
    parser.add_argument("--event-messages", action="append", default=[], metavar="FILE",
                        help="a file that must carry the event-log message table")
    parser.add_argument("files", nargs="+")
    arguments = parser.parse_args()

    failed = False
    for path in arguments.files + [f for f in arguments.event_messages if f not in arguments.files]:
        problems = check_file(path, arguments.version, path in arguments.event_messages)
        for problem in problems:
            print(f"{path}: {problem}")
        if not problems:
            print(f"{path}: ok")
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
