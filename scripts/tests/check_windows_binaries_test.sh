#!/usr/bin/env bash
# check-windows-binaries.py refuses programs whose manifest, version resource
# or message table is missing or wrong. Needs ZP_WINDOWS_BUILD_DIR, ZP_SOURCE_DIR,
# ZP_PYTHON and ZP_PROJECT_VERSION (set by CTest).
set -uo pipefail
build=$ZP_WINDOWS_BUILD_DIR
check=("$ZP_PYTHON" "$ZP_SOURCE_DIR/scripts/check-windows-binaries.py")
launcher="$build/deploy/launcher/zpservicelauncher.exe"
kiosk="$build/deploy/kiosk/kiosk.exe"
version=$ZP_PROJECT_VERSION
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# The launcher under another name, and the launcher marked as a program with a window.
cp "$launcher" "$work/renamed.exe"
"$ZP_PYTHON" - "$launcher" "$work/zpservicelauncher.exe" <<'PY'
import sys, pefile
pe = pefile.PE(sys.argv[1])
pe.OPTIONAL_HEADER.Subsystem = pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"]
pe.write(sys.argv[2])
PY

# what | arguments | expected problem lines (one per line)
cases=(
  "a program without resources|$build/launcher/tests/wine/test_service.exe|test_service.exe: no application manifest
test_service.exe: no version resource"
  "another maker's program|$build/launcher/tests/wine/fake_redist.exe|fake_redist.exe: no application manifest
fake_redist.exe: file version 14.50.35719.0, expected $version.0
fake_redist.exe: version string CompanyName"
  "a renamed program|$work/renamed.exe|renamed.exe: version string OriginalFilename is 'zpservicelauncher.exe', expected 'renamed.exe'"
  "a window without DPI awareness|$work/zpservicelauncher.exe|zpservicelauncher.exe: DPI awareness [], expected PerMonitorV2 first
zpservicelauncher.exe: manifest does not declare dpiAware true/pm"
  "a program without the message table|--event-messages $kiosk $kiosk|kiosk.exe: 0 message tables, expected one"
  "another version|--version 9.8.7 $launcher|zpservicelauncher.exe: file version $version.0, expected 9.8.7.0
zpservicelauncher.exe: version string FileVersion is '$version.0', expected '9.8.7.0'"
)

for entry in "${cases[@]}"; do
  what=${entry%%|*}
  rest=${entry#*|}
  arguments=${rest%%|*}
  expected=${rest#*|}
  # shellcheck disable=SC2086
  output=$("${check[@]}" --version "$version" $arguments 2>&1)
  status=$?
  if [ $status -ne 1 ]; then
    echo "FAIL: $what: exit status $status, expected 1"; failures=$((failures + 1))
  fi
  while IFS= read -r line; do
    if ! grep -qF -- "$line" <<<"$output"; then
      echo "FAIL: $what: no line containing [$line] in:"; echo "$output"; failures=$((failures + 1))
    fi
  done <<<"$expected"
  [ $status -eq 1 ] && echo "ok: $what"
done

if [ $failures -ne 0 ]; then echo "$failures check(s) failed"; exit 1; fi
echo "all checks passed"
