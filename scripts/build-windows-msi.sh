#!/usr/bin/env bash
# Builds the Windows product's installer package (packaging/windows/zephrin-client.wxs)
# from the deployed kiosk folder and the service launcher, with wixl.
#   build-windows-msi.sh VERSION KIOSK_DIR LAUNCHER_EXE OUTPUT_MSI
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 4 ] || { echo "usage: build-windows-msi.sh VERSION KIOSK_DIR LAUNCHER_EXE OUTPUT_MSI" >&2; exit 2; }
version=$1
kiosk=$(realpath "$2")
launcher=$(realpath "$3")
output=$4
[ -f "$kiosk/kiosk.exe" ] || { echo "build-windows-msi: no kiosk.exe in $kiosk" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# wixl finds sources by relative paths only.
ln -s "$kiosk" "$work/kiosk"
ln -s "$launcher" "$work/zpservicelauncher.exe"
ln -s "$here/kiosk/assets/images/tray-icon-light.ico" "$work/kiosk.ico"

# Every file of the deployed folder but kiosk.exe, which the package names
# itself. wixl-heat derives each component's GUID from the file's path, so a
# file keeps its component from one version to the next.
(cd "$kiosk" && find . -type f ! -path ./kiosk.exe | LC_ALL=C sort) |
  wixl-heat -p ./ --directory-ref KIOSKFOLDER --component-group KioskFiles --var var.KioskDir |
  sed 's/Guid="\*"/Guid="*" Win64="yes"/' >"$work/kiosk-files.wxs"

# wixl warns on stderr about attributes it does not know; none are used.
(cd "$work" && wixl --arch x64 -D Version="$version" -D KioskDir=kiosk -D LauncherExe=zpservicelauncher.exe \
  -D IconFile=kiosk.ico -o package.msi "$here/packaging/windows/zephrin-client.wxs" kiosk-files.wxs)

# What wixl cannot express, set in the tables: the configuration's component
# is permanent (msidbComponentAttributesPermanent, 16), and the properties an
# administrator may give on the command line pass to the installation itself.
msi_value() { msiinfo export "$work/package.msi" "$1" | awk -F'\t' -v key="$2" -v column="$3" '$1 == key { print $column }'; }
attributes=$(msi_value Component ClientConfiguration 4)
msibuild "$work/package.msi" -q "UPDATE Component SET Attributes = $((attributes | 16)) WHERE Component = 'ClientConfiguration'"
secure=$(msi_value Property SecureCustomProperties 2)
msibuild "$work/package.msi" -q \
  "UPDATE Property SET Value = '${secure:+$secure;}KIOSKPORT;DEBUGLEVEL;ARPHELPLINK' WHERE Property = 'SecureCustomProperties'"

mkdir -p "$(dirname "$output")"
mv "$work/package.msi" "$output"
echo "msi: $(du -h "$output" | cut -f1) in $output"
