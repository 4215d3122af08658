#!/usr/bin/env bash
# Unpacks Qt for Windows (MinGW) into build/qt-windows once and prints its
# prefix. ZP_QT_WINDOWS, when set, names another Qt >= 6.4 for Windows to use
# instead; nothing is unpacked then.
#   qt-windows.sh            unpack if needed, print the prefix
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

if [ -n "${ZP_QT_WINDOWS:-}" ]; then
  [ -f "$ZP_QT_WINDOWS/lib/cmake/Qt6/Qt6Config.cmake" ] || { echo "qt-windows: no Qt 6 at ZP_QT_WINDOWS=$ZP_QT_WINDOWS" >&2; exit 1; }
  echo "$ZP_QT_WINDOWS"
  exit 0
fi

archives="$here/../shared/qt-windows"
target="$here/build/qt-windows"
prefix="$target/qt6-mingw"
base=qt6.4.2-windows-x86_64-mingw.tar.xz
quick=qt6.4.2-windows-x86_64-mingw-quick.tar.xz

if [ ! -f "$archives/$base" ]; then
  echo "qt-windows: $archives/$base is missing" >&2
  exit 1
fi

# The archives' checksums name what is unpacked; new archives unpack afresh.
wanted=$(cd "$archives" && sha256sum "$base" $( [ -f "$quick" ] && echo "$quick"))
if [ -f "$target/unpacked.sha256" ] && [ "$(cat "$target/unpacked.sha256")" = "$wanted" ]; then
  echo "$prefix"
  exit 0
fi

(cd "$archives" && grep -E " ($base|$quick)\$" SHA256SUMS | sha256sum --check --quiet) >&2
rm -rf "$target"
mkdir -p "$target"
tar -xJf "$archives/$base" -C "$target"
if [ -f "$archives/$quick" ]; then
  tar -xJf "$archives/$quick" -C "$target"
fi
echo "$wanted" >"$target/unpacked.sha256"
echo "qt-windows: unpacked into $prefix" >&2
echo "$prefix"
