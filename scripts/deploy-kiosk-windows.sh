#!/usr/bin/env bash
# Lays out a runnable Windows kiosk folder the way windeployqt does, and zips
# it as the Windows deliverable:
#   kiosk.exe, the Qt and MinGW runtime DLLs it loads (found by following the
#   DLL imports), platforms/ and the other plugins, the QML modules its views
#   import, and custom/ with the branding settings to edit.
#   deploy-kiosk-windows.sh [--sign] KIOSK_EXE QT_PREFIX OUT_DIR
# Makes OUT_DIR/kiosk/ and OUT_DIR/kiosk-windows.zip. The kiosk.exe that ships
# is stripped; the unstripped one is kept as OUT_DIR/symbols/kiosk.exe to name
# the functions of a crash dump. With --sign, the deployed kiosk.exe is signed
# (scripts/sign-windows.sh) before it is zipped.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
sign=0
if [ "${1:-}" = "--sign" ]; then
  sign=1
  shift
fi
exe=$1
qt=$2
out=$3
target="$out/kiosk"
objdump=x86_64-w64-mingw32-objdump
strip=x86_64-w64-mingw32-strip
scanner=/usr/lib/qt6/libexec/qmlimportscanner
runtime_dirs=(
  "$qt/bin"
  "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")"
  /usr/x86_64-w64-mingw32/lib
)

rm -rf "$target"
mkdir -p "$target" "$out/symbols"
cp "$exe" "$out/symbols/kiosk.exe"
"$strip" --strip-all -o "$target/kiosk.exe" "$exe"

# Plugins: the window system (offscreen too, for headless runs), the image
# formats and the SVG icon engine.
for plugin in platforms/qwindows platforms/qoffscreen imageformats/qico imageformats/qsvg imageformats/qjpeg \
              imageformats/qgif iconengines/qsvgicon tls/qschannelbackend; do
  mkdir -p "$target/$(dirname "$plugin")"
  cp "$qt/plugins/$plugin.dll" "$target/$plugin.dll"
done

# QML modules the views import. The kiosk uses the Fusion style (over Basic):
# the other styles are left out.
"$scanner" -rootPath "$here/kiosk/src" -importPath "$qt/qml" | python3 -c '
import json, os, sys
skipped = ("Material", "Imagine", "Universal", "Windows", "macOS", "iOS", "NativeStyle")
qml = sys.argv[1]
for module in json.load(sys.stdin):
    path = module.get("path")
    if module.get("type") != "module" or not path:
        continue
    if any(part in skipped for part in module["name"].split(".")):
        continue
    print(os.path.relpath(path, qml))
' "$qt/qml" | sort -u | while read -r module; do
  mkdir -p "$target/qml/$module"
  # A module folder without its sub-modules (they are listed themselves).
  find "$qt/qml/$module" -maxdepth 1 -type f -exec cp {} "$target/qml/$module/" \;
done

# The DLLs every program file imports, found in Qt's and MinGW's folders,
# until nothing new is imported.
find_dll() {
  for dir in "${runtime_dirs[@]}"; do
    if [ -f "$dir/$1" ]; then echo "$dir/$1"; return 0; fi
  done
  return 1
}
while true; do
  added=0
  while read -r dll; do
    [ -f "$target/$dll" ] && continue
    if source=$(find_dll "$dll"); then
      cp "$source" "$target/$dll"
      added=1
    fi
  done < <(find "$target" -name '*.dll' -o -name '*.exe' | xargs "$objdump" -p | sed -n 's/^\s*DLL Name: //p' | sort -u)
  [ $added -eq 0 ] && break
done
# MinGW's C++ runtime ships with its debugging symbols (24 MB).
"$strip" --strip-unneeded "$target"/lib*.dll

mkdir -p "$target/custom"
cp "$here/kiosk/assets/custom/settings.json" "$target/custom/settings.json"

if [ $sign -eq 1 ]; then
  "$here/scripts/sign-windows.sh" "$target/kiosk.exe"
fi

rm -f "$out/kiosk-windows.zip"
(cd "$out" && cmake -E tar cf kiosk-windows.zip --format=zip kiosk)
echo "deploy: $(du -sh "$target" | cut -f1) in $target, $(du -h "$out/kiosk-windows.zip" | cut -f1) zipped"
