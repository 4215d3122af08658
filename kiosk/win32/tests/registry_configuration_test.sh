#!/usr/bin/env bash
# Reads the client configuration key and watches it under Wine, with values
# written by reg.exe as an administrator would. Also reads the log folder with
# its registry value and key removed (both restored at the end).
set -uo pipefail
: "${WINEPREFIX:?}" "${ZP_WINDOWS_TEST_DIR:?}" "${ZP_SOURCE_DIR:?}"
export WINEDEBUG=-all

key='HKLM\SOFTWARE\WOW6432Node\Zephrin\WinClient'
folders='HKLM\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders'
tests="$ZP_WINDOWS_TEST_DIR/kiosk_win32_tests.exe"
probe="$ZP_WINDOWS_TEST_DIR/registry_watch_probe.exe"
work=$(mktemp -d)
failures=0

reg() { wine reg "$@" >"$work/reg.out" 2>&1 </dev/null || { echo "reg $*: failed"; cat "$work/reg.out"; return 1; }; }
check() { # name, gtest filter
  echo "== $1"
  "$ZP_SOURCE_DIR/scripts/wine-run.sh" -- "$tests" --gtest_filter="$2" --gtest_brief=1 || failures=$((failures + 1))
}
expect_probe() { # name, change|none, action...
  local name=$1 mode=$2
  shift 2
  echo "== $name"
  rm -f "$work/stop" "$work/probe.out"
  wine "$probe" "$mode" "$(winepath -w "$work/stop" 2>/dev/null)" >"$work/probe.out" 2>&1 </dev/null &
  local pid=$!
  for _ in $(seq 600); do grep -q armed "$work/probe.out" 2>/dev/null && break; kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if grep -q armed "$work/probe.out"; then "$@"; fi
  touch "$work/stop"
  wait $pid
  local status=$?
  tr -d '\r' <"$work/probe.out"
  if [ $status -ne 0 ]; then echo "FAILED: $name (probe status $status)"; failures=$((failures + 1)); fi
}
cleanup() {
  [ -f "$work/folders.reg" ] && wine reg import "$(winepath -w "$work/folders.reg" 2>/dev/null)" >/dev/null 2>&1 </dev/null
  wine reg delete "$key" /f >/dev/null 2>&1 </dev/null
  rm -rf "$work"
}
trap cleanup EXIT

wine reg delete "$key" /f >/dev/null 2>&1 </dev/null
check "missing key" 'ConfigurationKeyFixtureMissing.*'

reg add "$key" /f
check "empty key" 'ConfigurationKeyFixtureEmpty.*'

reg add "$key" /v server /t REG_SZ /d mgmt.example.test /f
reg add "$key" /v kioskPort /t REG_SZ /d 20021 /f
reg add "$key" /v monitorPort /t REG_DWORD /d 20011 /f
reg add "$key" /v primaryPort /t REG_QWORD /d 20016 /f
reg add "$key" /v debugLevel /t REG_EXPAND_SZ /d 11 /f
reg add "$key" /v fileCheckInterval /t REG_QWORD /d 0x10000000000 /f
reg add "$key" /v tickleInterval /t REG_BINARY /d 78000000 /f
reg add "$key" /v booster1 /t REG_EXPAND_SZ /d '%SystemRoot%\relay' /f
reg add "$key" /v booster1Port /t REG_DWORD /d 0xffffffff /f
reg add "$key" /v booster2 /t REG_MULTI_SZ /d 'relay2\0relay3' /f
reg add "$key" /v booster3 /t REG_SZ /d '' /f
check "values of every type" 'ConfigurationKeyFixtureValues.*'

expect_probe "a changed value is notified" change reg add "$key" /v debugLevel /t REG_DWORD /d 100 /f
expect_probe "a new subkey value is notified" change reg add "$key\\Sub" /v note /t REG_SZ /d x /f
expect_probe "nothing is notified without a change" none true

wine reg export "$folders" "$(winepath -w "$work/folders.reg" 2>/dev/null)" /y >/dev/null 2>&1 </dev/null
reg delete "$folders" /v "Common AppData" /f
check "log folder value missing" 'ShellFoldersFixtureValueMissing.*'
reg delete "$folders" /f
check "log folder key missing" 'ShellFoldersFixtureKeyMissing.*'

if [ $failures -ne 0 ]; then
  echo "$failures registry check(s) failed"
  exit 1
fi
echo "all registry checks passed"
