#!/usr/bin/env python3
"""Writes a zpcld-sim scenario with a large generated catalogue.

    python3 benchmarks/generate_scenario.py --filesets 5000 --output build/bench/catalogue-5000.json

The catalogue: the given number of filesets, 150 categories in three levels
(10 groups of 4 sections of 2 or 3 shelves), descriptions of about 300
characters with some HTML, and a distinct Base64 PNG icon of about 4 KB per
fileset (32 x 32 RGB noise, stored so that it does not shrink). The output
is the same for the same arguments.
"""
import argparse
import base64
import json
import random
import struct
import sys
import zlib

ICON_SIDE = 32

STATUSES = ["NOT_INSTALLED"] * 6 + ["INSTALLED"] * 3 + ["INSTALL_FAILED", "APP_STORE_INSTALLED",
                                                         "APP_STORE_NOT_ENOUGH_LICENSES"]
INSTALLED_LIKE = {"INSTALLED", "APP_STORE_INSTALLED"}
TYPES = ["TypeNormalFileset"] * 8 + ["TypeWinget", "TypeAppStoreUniversalApp", "TypeOSUpdate", "TypeProfile"]
WORDS = ("archive backup browser calendar camera capture chart client compiler console converter database "
         "designer diagram driver editor explorer firmware gateway graphics imager inventory keyboard ledger "
         "mailer manager monitor network notes office planner player printer reader recorder scanner security "
         "server shell spreadsheet studio sync terminal toolkit tracker translator viewer vpn workspace").split()


def png(rng):
    """A 32 x 32 RGB picture of random pixels: about 3.1 KB, 4.2 KB as Base64."""
    raw = b"".join(b"\x00" + rng.randbytes(ICON_SIDE * 3) for _ in range(ICON_SIDE))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", ICON_SIDE, ICON_SIDE, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b"")


def categories():
    """150 categories: 10 groups, 40 sections, 100 shelves."""
    result = []
    shelf_counts = [3, 2] * 20
    section_index = 0
    for group in range(1, 11):
        result.append({"id": group, "parentId": 0, "name": f"Group {group}",
                       "description": f"Everything for <b>group {group}</b>"})
        for section in range(1, 5):
            section_id = group * 100 + section
            result.append({"id": section_id, "parentId": group, "name": f"Section {group}.{section}"})
            for shelf in range(1, shelf_counts[section_index] + 1):
                result.append({"id": section_id * 10 + shelf, "parentId": section_id,
                               "name": f"Shelf {group}.{section}.{shelf}"})
            section_index += 1
    assert len(result) == 150
    return result


def description(rng, title):
    """About 300 characters, with a few HTML tags."""
    page = title.lower().replace(" ", "-")
    text = (f"<p><b>{title}</b> is the company's standard {rng.choice(WORDS)} "
            f"{rng.choice(WORDS)}.</p><ul><li>Signed in with your account</li>"
            f"<li>Updated every month</li></ul><p>See the <a href=\"https://intranet.example/it/{page}\">"
            "software pages</a> for help.</p>")
    filler = " ".join(rng.choice(WORDS) for _ in range(40))
    return (text + "<p>" + filler)[:296] + "</p>"


def fileset(rng, index, leaf_ids):
    revision_id = 100000 + index
    title = f"{rng.choice(WORDS).capitalize()} {rng.choice(WORDS).capitalize()} {index}"
    status = STATUSES[index % len(STATUSES)]
    file_type = TYPES[index % len(TYPES)]
    vpp = file_type == "TypeAppStoreUniversalApp"
    size = 1_000_000 + (index * 7_345_117) % 3_000_000_000
    record = {
        "filesetId": index + 1,
        "filesetRevisionId": revision_id,
        "status": status,
        "statusTime": 1796000000 + index * 60,
        "version": 1 + index % 6,
        "package": not vpp,
        "update": False,
        "updateAvailable": index % 50 == 0,
        "isVpp": vpp,
        "kioskInfo": {
            "categoryId": leaf_ids[index % len(leaf_ids)],
            "title": title,
            "iconData": base64.b64encode(png(rng)).decode("ascii"),
            "description": description(rng, title),
            "rating": round(2.0 + (index % 7) * 0.4, 1),
            "filesetType": file_type,
            "publisher": f"Publisher {index % 97}",
            "releaseDate": f"2026-{index % 12 + 1:02d}-{index % 28 + 1:02d}T09:30:00Z",
            "version": f"{1 + index % 9}.{index % 4}.{index % 20}",
            "size": {"value": size, "displayValue": f"{size / 1e6:.1f} MB"},
        },
        "installability": "Installable",
        "uninstallability": "Uninstallable" if status in INSTALLED_LIKE else "NotUninstallable",
        "rebootMode": ["None", "None", "None", "Soft", "Hard"][index % 5],
        "dependencies": [],
        "dependentFilesetInstalled": False,
    }
    if vpp:
        record["kioskInfo"]["itunesStoreUrl"] = f"https://apps.example.com/app/id{900000 + index}"
    if status == "INSTALL_FAILED":
        record["errorMessage"] = "Installer exited with code 1603."
    return record


def scenario(count, seed):
    rng = random.Random(seed)
    tree = categories()
    parents = {c["parentId"] for c in tree}
    leaf_ids = [c["id"] for c in tree if c["id"] not in parents]
    return {
        "state": {
            "fileset": [fileset(rng, i, leaf_ids) for i in range(count)],
            "categoryResponse": {"categories": tree},
            "connected": True,
            "enrolled": True,
            "lockedStatus": False,
            "trackingState": "Untracked",
            "allowUserDataCollection": True,
        },
        "pushStateOnConnect": True,
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--filesets", type=int, default=5000)
    parser.add_argument("--seed", type=int, default=20020)
    parser.add_argument("--output", default="-", help="file to write; '-' for standard output")
    arguments = parser.parse_args()
    text = json.dumps(scenario(arguments.filesets, arguments.seed), separators=(",", ":"))
    if arguments.output == "-":
        sys.stdout.write(text)
    else:
        with open(arguments.output, "w", encoding="utf-8") as out:
            out.write(text)


if __name__ == "__main__":
    main()
