#!/usr/bin/env python3
"""Writes scenarios/demo.json: the catalogue the demo shows.

Every name, publisher and organisation here is invented. Icons are small PNGs drawn
by this script (a coloured tile with a simple shape), stored as Base64; a few
filesets use icon URLs instead.

    python3 tools/zpcld-sim/scripts/make_demo_scenario.py > tools/zpcld-sim/scenarios/demo.json
"""
import base64
import json
import struct
import sys
import zlib

SIZE = 48


def png(pixels):
    """pixels: rows of (r, g, b, a) tuples -> PNG bytes."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def icon(colour, shape):
    r, g, b = colour
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            # Rounded tile with a soft vertical gradient.
            corner = 9
            cx = min(max(x, corner), SIZE - 1 - corner)
            cy = min(max(y, corner), SIZE - 1 - corner)
            if (x - cx) ** 2 + (y - cy) ** 2 > corner ** 2:
                row.append((0, 0, 0, 0))
                continue
            shade = 1.0 - 0.25 * y / SIZE
            px = (int(r * shade), int(g * shade), int(b * shade), 255)
            dx, dy = x - SIZE / 2 + 0.5, y - SIZE / 2 + 0.5
            inside = {
                "circle": dx * dx + dy * dy < 12 ** 2,
                "square": abs(dx) < 10 and abs(dy) < 10,
                "diamond": abs(dx) + abs(dy) < 14,
                "bar": abs(dy) < 5 and abs(dx) < 15,
                "ring": 8 ** 2 < dx * dx + dy * dy < 13 ** 2,
                "triangle": dy > -11 and dy < 9 and abs(dx) < (dy + 11) * 0.7,
            }[shape]
            row.append((245, 245, 245, 255) if inside else px)
        rows.append(row)
    return base64.b64encode(png(rows)).decode("ascii")


CATEGORIES = [
    (1, 0, "Office & Productivity", "Documents, spreadsheets and everyday office tools"),
    (11, 1, "Documents", None),
    (12, 1, "Spreadsheets & Data", None),
    (121, 12, "Reporting", "Dashboards and scheduled reports"),
    (2, 0, "Development", "Editors, runtimes and databases for engineering teams"),
    (21, 2, "Editors & IDEs", None),
    (22, 2, "Runtimes & SDKs", None),
    (23, 2, "Databases", None),
    (3, 0, "Communication", None),
    (31, 3, "Chat & Meetings", None),
    (4, 0, "Graphics & Media", None),
    (41, 4, "Image Editing", None),
    (42, 4, "Audio & Video", None),
    (5, 0, "Utilities", None),
    (51, 5, "Security", "Approved by the security team"),
    (52, 5, "Files & Archives", None),
    (6, 0, "Drivers & Firmware", None),
    (7, 0, "Device Profiles", "Network, mail and VPN settings"),
    (8, 0, "Books & Guides", None),
]

PALETTE = [(33, 102, 172), (214, 96, 77), (67, 147, 95), (146, 96, 178), (230, 150, 40),
           (40, 150, 160), (190, 60, 110), (90, 110, 130), (160, 120, 60), (60, 90, 200)]
SHAPES = ["circle", "square", "diamond", "bar", "ring", "triangle"]

LOREM = ("{title} is the standard {what} at Harbourline. It is installed silently and "
         "configured with the company defaults; your files and settings stay in place "
         "when it is updated.")

HTML_DESCRIPTION = (
    "<p><b>{title}</b> brings the company's {what} to your desktop.</p>"
    "<ul><li>Signed in with your Harbourline account</li><li>Templates for letters, "
    "reports and invoices</li><li>Works offline</li></ul>"
    "<p>Questions? See the <a href=\"https://intranet.harbourline.example/it/software\">"
    "software pages</a> on the intranet.<br /></p>")

# title, publisher, category, status, what, options
FILESETS = [
    ("Quillmark Writer", "Quillmark Software", 11, "INSTALLED", "word processor",
     {"html": True, "uninstallability": "Uninstallable", "reinstallability": "Reinstallable", "updateAvailable": True,
      "size": 412_000_000}),
    ("Brightdesk PDF Studio", "Brightdesk Ltd.", 11, "NOT_INSTALLED", "PDF editor", {"reboot": "Soft"}),
    ("Inkwell Notes", "Inkwell Labs", 11, "NOT_INSTALLED", "note-taking app", {"type": "TypeWinget"}),
    ("Glossa Translator", "Glossa Language Tools", 11, "DOWNLOADING", "translation tool", {"progress": 0.42}),
    ("Tallybook Sheets", "Quillmark Software", 12, "INSTALLED", "spreadsheet",
     {"uninstallability": "NotUninstallable", "reinstallability": "Reinstallable"}),
    ("Statbench Analytics", "Statbench Inc.", 12, "NOT_INSTALLED", "statistics package",
     {"installability": "DependencyIsNotInstallable", "dependsOn": "Mapfold GIS Viewer"}),
    ("Quarry Data Loader", "Quarry Data Systems", 12, "INSTALL_FAILED", "data import tool",
     {"error": "Installer exited with code 1603: a newer version is already installed."}),
    ("Ledgerline Reports", "Ledgerline", 121, "NOT_INSTALLED", "report designer", {"reboot": "Hard"}),
    ("Tidepool Dashboards", "Tidepool Analytics", 121, "WAITING_FOR_INSTALLATION", "dashboard viewer", {}),
    ("Corvid Code", "Corvid Tools", 21, "INSTALLED", "code editor",
     {"uninstallability": "Uninstallable", "reinstallability": "Reinstallable", "html": True}),
    ("Fernwood IDE", "Fernwood Systems", 21, "NOT_INSTALLED", "development environment", {"size": 2_350_000_000}),
    ("Patchwork Diff", "Patchwork Open Tools", 21, "UNINSTALLING", "file comparison tool", {}),
    ("Driftwood Terminal", "Driftwood", 21, "NOT_INSTALLED", "terminal", {"type": "TypeAutopkg", "url_icon": True}),
    ("Nimbus Runtime 8", "Nimbus Foundation", 22, "INSTALLED", "application runtime",
     {"uninstallability": "DependentIsInstalled", "dependentInstalled": True}),
    ("Pellet SDK", "Nimbus Foundation", 22, "INSTALLING", "software development kit", {"dependsOn": "Nimbus Runtime 8"}),
    ("Harbor SQL Workbench", "Harbor Data", 23, "NOT_INSTALLED", "database client", {}),
    ("Otterbase Lite", "Otterbase", 23, "REINSTALL", "local database server", {"reboot": "Soft"}),
    ("Relay Chat", "Relay Communications", 31, "INSTALLED", "team chat",
     {"uninstallability": "Uninstallable", "reinstallability": "Reinstallable"}),
    ("Meetloom", "Meetloom AB", 31, "NOT_INSTALLED", "video meeting client", {"url_icon": True}),
    ("Parrotalk Softphone", "Parrotalk", 31, "WAITING_FOR_DOWNLOAD", "softphone", {}),
    ("Pixelmoss Paint", "Pixelmoss", 41, "APP_STORE_NOT_ENOUGH_LICENSES", "image editor", {"vpp": True}),
    ("Lumen RAW Developer", "Lumen Imaging", 41, "APP_STORE_INSTALLED", "photo developer",
     {"vpp": True, "uninstallability": "Uninstallable", "reinstallability": "VPPNotReinstallable"}),
    ("Vectorwave Draw", "Vectorwave", 41, "APP_STORE_NO_VPP_USER", "vector drawing app", {"vpp": True}),
    ("Cadence Audio Editor", "Cadence Sound", 42, "APP_STORE_VPP_USER_NOT_ASSOCIATED", "audio editor", {"vpp": True}),
    ("Reelcut Video", "Reelcut Studios", 42, "APP_STORE_LICENSE_ASSOCIATED", "video editor", {"vpp": True}),
    ("Tunewell Player", "Tunewell", 42, "APP_STORE_VPP_USER_RETIRED", "media player", {"vpp": True}),
    ("Keystone Password Safe", "Keystone Security", 51, "INSTALLED", "password manager",
     {"uninstallability": "Uninstallable", "reinstallability": "Reinstallable"}),
    ("Bastion Endpoint Shield", "Bastion Security", 51, "INSTALLED", "endpoint protection",
     {"uninstallability": "NotUninstallable", "reboot": "Hard"}),
    ("Sentrylink VPN Client", "Sentrylink", 51, "APP_STORE_FATAL_ERROR", "VPN client",
     {"vpp": True, "error": "The store rejected the licence request (code 9610)."}),
    ("Ziplark Archiver", "Ziplark", 52, "NOT_INSTALLED", "archive tool", {"type": "TypeWinget"}),
    ("Foldermate Sync", "Foldermate", 52, "APP_STORE_NO_VPP_TOKEN", "file sync client", {"vpp": True}),
    ("Snapcrate Screenshot", "Snapcrate", 52, "APP_STORE_ASSET_NOT_DEVICE_ASSIGNABLE", "screenshot tool", {"vpp": True}),
    ("Orion Label Printer Driver", "Orion Devices", 6, "NOT_INSTALLED", "label printer driver",
     {"installability": "DeviceRequiresMDMEnrolment", "reboot": "Soft"}),
    ("Cobalt Dock Firmware 3.2", "Cobalt Hardware", 6, "MDM_OS_UPDATE_PREPARING", "docking station firmware",
     {"reboot": "Hard", "update": True}),
    ("Marlin Touchpad Driver", "Marlin Input", 6, "MDM_ENROLLMENT_MISSING", "touchpad driver", {}),
    ("Feature Update 24.2", "Harbourline IT", 6, "NOT_INSTALLED", "operating system feature update",
     {"type": "TypeOSUpdate", "reboot": "Hard", "rebootDeadline": True}),
    ("Office Wi-Fi", "Harbourline IT", 7, "INSTALLED", "wireless network profile",
     {"type": "TypeProfile", "profile": "com.harbourline.wifi.office", "uninstallability": "NotUninstallable"}),
    ("Head Office VPN", "Harbourline IT", 7, "NOT_INSTALLED", "VPN profile", {"profile": "com.harbourline.vpn.hq"}),
    ("Mail Account Settings", "Harbourline IT", 7, "INVALID", "mail account profile",
     {"type": "TypeProfile", "profile": "com.harbourline.mail", "error": "Profile payload could not be verified."}),
    ("Mapfold GIS Viewer", "Mapfold", 12, "NOT_INSTALLED", "map viewer", {"status_missing": True}),
    ("Employee Handbook 2026", "Harbourline HR", 8, "NOT_INSTALLED", "employee handbook",
     {"type": "TypeAppStoreBook", "vpp": True}),
    ("Beacon Remote Support", "Beacon Help", 5, "APP_STORE_NO_LICENSE_NEEDED", "remote support tool", {"vpp": True}),
    ("Timesheet Companion", "Harbourline IT", 1, "APP_STORE_INSTALLING", "time recording app", {"vpp": True}),
]

INSTALLED_LIKE = {"INSTALLED", "APP_STORE_INSTALLED", "UNINSTALLING", "REINSTALL"}


def size_text(size):
    for unit, factor in (("GB", 1e9), ("MB", 1e6), ("KB", 1e3)):
        if size >= factor:
            return f"{size / factor:.1f} {unit}"
    return f"{size} B"


def make_fileset(index, entry):
    title, publisher, category, status, what, options = entry
    revision_id = 1101 + index
    size = options.get("size", 18_000_000 + index * 7_345_117)
    vpp = bool(options.get("vpp"))
    if options.get("url_icon"):
        icon_data = f"https://icons.harbourline.example/catalogue/{revision_id}.png"
    else:
        icon_data = icon(PALETTE[index % len(PALETTE)], SHAPES[index % len(SHAPES)])
    description = (HTML_DESCRIPTION if options.get("html") else LOREM).format(title=title, what=what)
    if index == 10:
        description = (description + " ") * 12  # long plain text: folded on the details screen
    file_type = options.get("type", "TypeAppStoreUniversalApp" if vpp else "TypeNormalFileset")
    if "profile" in options and "type" not in options:
        file_type = "TypeNormalFileset"  # recognised as a profile through the profiles list only

    kiosk_info = {
        "categoryId": category,
        "title": title,
        "iconData": icon_data,
        "description": description,
        "rating": round(3.0 + (index % 5) * 0.4, 1),
        "filesetType": file_type,
        "mdmIconId": 5000 + index,
        "publisher": publisher,
        "releaseDate": f"2026-{(index % 11) + 1:02d}-{(index % 27) + 1:02d}T09:30:00Z",
        "version": f"{1 + index % 9}.{index % 4}.{(index * 7) % 20}",
        "size": {"value": str(size) if index % 3 == 0 else size, "displayValue": size_text(size)},
    }
    if vpp:
        kiosk_info["itunesStoreUrl"] = f"https://apps.example.com/app/id{900000 + index}"
    fileset = {
        "filesetId": 101 + index,
        "filesetRevisionId": revision_id,
        "status": status,
        "statusTime": 1796000000 + index * 3600,
        "version": 1 + index % 6,
        "downloadCount": (index * 37) % 400,
        "package": not vpp,
        "update": bool(options.get("update", False)),
        "updateAvailable": bool(options.get("updateAvailable", False)),
        "isVpp": vpp,
        "kioskInfo": kiosk_info,
        "packageUninstallable": options.get("uninstallability") == "Uninstallable",
        "installability": options.get("installability", "Installable"),
        "uninstallability": options.get("uninstallability",
                                        "Uninstallable" if status in INSTALLED_LIKE else "NotUninstallable"),
        "rebootMode": options.get("reboot", "None"),
        "dependencies": [],
        "dependentFilesetInstalled": bool(options.get("dependentInstalled", False)),
        "licenseAssignment": "kAssignLicenseToDeviceIfPossible" if vpp else "kAssignLicenseToDevice",
        "triggerAssociationId": 700 + index,
        "distance": 0,
    }
    if "reinstallability" in options:
        fileset["reinstallability"] = options["reinstallability"]
    if "progress" in options:
        fileset["progress"] = options["progress"]
    if "error" in options:
        fileset["errorMessage"] = options["error"]
    if "dependsOn" in options:
        other = [entry[0] for entry in FILESETS].index(options["dependsOn"])
        fileset["dependencies"] = [{"filesetRevisionId": 1101 + other, "version": 2, "filesetId": 101 + other}]
    if options.get("rebootDeadline"):
        fileset["rebootDeadlineDate"] = "1798761600"
    if options.get("status_missing"):
        del fileset["status"]  # the kiosk reads a missing status as invalid
    return fileset


def main():
    filesets = [make_fileset(i, entry) for i, entry in enumerate(FILESETS)]
    profiles = [{"profileId": entry[5]["profile"], "fsId": 1101 + i, "version": 3, "reinstall": False,
                 "forceReinstallCount": 0}
                for i, entry in enumerate(FILESETS) if "profile" in entry[5]]
    categories = []
    for n, (cid, parent, name, description) in enumerate(CATEGORIES):
        category = {"id": cid, "parentId": parent, "name": name}
        if parent == 0:
            category["iconData"] = icon(PALETTE[n % len(PALETTE)], "square")
        if description:
            category["description"] = description
        categories.append(category)

    by_title = {f["kioskInfo"]["title"]: f["filesetRevisionId"] for f in filesets}
    scenario = {
        "state": {
            "fileset": filesets,
            "categoryResponse": {"categories": categories},
            "itunesVppUrl": "https://apps.example.com/vpp/harbourline",
            "allowUserDataCollection": True,
            "profiles": profiles,
            "connected": True,
            "inventorySettings": {"host": "inventory.harbourline.example", "serverSslPort": 5443,
                                  "sharedSecret": "demo-inventory-secret", "enableServer": True,
                                  "uuid": "6b1f2c3e-0d4a-4c55-9a77-1e2f3a4b5c6d", "userData": "",
                                  "machineId": "HL-WS-0142"},
            "mdmSettings": {"host": "mdm.harbourline.example", "serverSslPort": 443,
                            "sharedSecret": "demo-mdm-secret", "enableServer": True,
                            "uuid": "0c9d8e7f-6a5b-4c3d-2e1f-0a9b8c7d6e5f", "userData": "",
                            "machineId": "HL-WS-0142"},
            "vppOrganizationName": "Harbourline Logistics",
            "ignoreProfilesInfo": False,
            "lockedStatus": False,
            "enrolled": True,
            "deviceId": "D-7F3A-22C1",
            "trackingState": "Untracked",
        },
        "rebootStatus": {
            "shouldReboot": True,
            "statusText": "Restart required",
            "progress": 1.0,
            "message": "Bastion Endpoint Shield was updated and needs a restart.",
            "messageDetail": "Save your work. The computer restarts automatically when the deadline has passed.",
            "softRebootDeadlineIn": 900,
            "forcedRebootDeadlineIn": 3600,
        },
        "clientStatus": {
            "clientName": "HL-WS-0142",
            "currentStatus": "Idle",
            "connectedToServer": True,
            "updatesFound": False,
            "versionNumber": (10 << 24) | (4 << 16) | (2 << 8) | 3,
            "revision": 4711,
            "platform": "Windows 11 Pro 23H2 (x64)",
            "modelNumber": 20,
            "isArchived": False,
            "lastSuccessfulConnection": 1797300000,
        },
        "notifications": [
            {"messageId": 501, "message": {
                "title": "Planned maintenance on Saturday",
                "body": "The file servers are unavailable on Saturday from 08:00 to 12:00. Please save your work "
                        "to your laptop before you leave on Friday.",
                "author": "Harbourline IT Service Desk",
                "url": "https://intranet.harbourline.example/it/maintenance",
                "url_label": "Details",
                "expires_at": "2030-06-30T18:00:00Z"}},
            {"messageId": 502, "message": {
                "title": "New password rules",
                "body": "From next month passwords need at least 14 characters. You will be asked to change "
                        "yours at your next sign-in.",
                "author": "Information Security",
                "expires_at": "2030-12-31T23:00:00Z"}},
            {"messageId": 503, "message": {
                "title": "Welcome to the new catalogue",
                "body": "This message has expired and is not shown.",
                "author": "Harbourline IT",
                "expires_at": "2024-01-15T08:00:00Z"}},
        ],
        "http": {
            "get_general_information": {"body": {
                "organization_name": "Harbourline Logistics GmbH",
                "organization_short_name": "Harbourline",
                "organization_address": "Kaistrasse 14\n20457 Hamburg\nGermany",
                "organization_email": "it-support@harbourline.example",
                "organization_phone": "+49 40 5550 1234",
                "mdm_server_host": "mdm.harbourline.example",
                "last_verified": "2026-12-01T08:30:00Z"}},
            "get_organization_information": {"body": {
                "OrganizationLostModeMessage": "This computer belongs to Harbourline Logistics and has been "
                                               "reported lost. Please hand it to any Harbourline office.",
                "OrganizationLostModeFootnote": "Device HL-WS-0142. A finder's reward is offered.",
                "OrganizationPhone": "+49 40 5550 1234"}},
            "get_users_to_invite": {"body": {
                "welcome_name": "Anna Keller",
                "users": [
                    {"organization_name": "Harbourline Logistics GmbH",
                     "invite_url": "https://apps.example.com/invite/7f3a22c1", "status": "Registered"},
                    {"organization_name": "Harbourline Design Studio", "invite_url": "", "status": "Registered"},
                    {"organization_name": "Kestrel Freight AG", "status": "Retired"}]}},
        },
        "answers": {
            "get_general_information": {"mode": "normal", "delayMs": 300},
        },
        "progressions": {
            "install": [
                {"delayMs": 500, "status": "WAITING_FOR_INSTALLATION"},
                {"delayMs": 800, "status": "DOWNLOADING", "progress": 0.25},
                {"delayMs": 800, "status": "DOWNLOADING", "progress": 0.7},
                {"delayMs": 800, "status": "INSTALLING"},
                {"delayMs": 1200, "status": "INSTALLED", "uninstallability": "Uninstallable",
                 "reinstallability": "Reinstallable"}],
            "reinstall": [
                {"delayMs": 500, "status": "REINSTALL"},
                {"delayMs": 1000, "status": "INSTALLING"},
                {"delayMs": 1200, "status": "INSTALLED"}],
            "uninstall": [
                {"delayMs": 600, "status": "UNINSTALLING"},
                {"delayMs": 1500, "status": "NOT_INSTALLED", "uninstallability": "NotUninstallable"}],
        },
        "filesetProgressions": {
            str(by_title["Brightdesk PDF Studio"]): {"install": [
                {"delayMs": 500, "status": "DOWNLOADING", "progress": 0.5},
                {"delayMs": 1500, "status": "INSTALL_FAILED",
                 "errorMessage": "Not enough disk space on C: (1.2 GB needed, 0.4 GB free)."}]},
            str(by_title["Quarry Data Loader"]): {"reinstall": [
                {"delayMs": 600, "status": "INSTALLING"},
                {"delayMs": 1200, "status": "INSTALLED", "uninstallability": "Uninstallable"}]},
            str(by_title["Reelcut Video"]): {"install": [
                {"delayMs": 600, "status": "APP_STORE_INSTALLING"},
                {"delayMs": 2000, "status": "APP_STORE_INSTALLED", "uninstallability": "Uninstallable"}]},
            str(by_title["Fernwood IDE"]): {"install": [
                {"delayMs": 800, "status": "WAITING_FOR_DOWNLOAD"},
                {"delayMs": 1500, "status": "DOWNLOADING", "progress": 0.1},
                {"delayMs": 1500, "status": "DOWNLOADING", "progress": 0.4},
                {"delayMs": 1500, "status": "DOWNLOADING", "progress": 0.8},
                {"delayMs": 2500, "status": "INSTALLING"},
                {"delayMs": 3000, "status": "INSTALLED", "uninstallability": "Uninstallable",
                 "reinstallability": "Reinstallable"}]},
        },
    }
    json.dump(scenario, sys.stdout, indent=1, ensure_ascii=False)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
