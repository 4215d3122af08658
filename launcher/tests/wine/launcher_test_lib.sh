# Shared helpers of the launcher's Wine test scripts. Needs WINEPREFIX,
# ZP_WINDOWS_BUILD_DIR and ZP_WINDOWS_TEST_DIR (set by CTest).
set -uo pipefail
export WINEDEBUG=-all

launcher_exe="$ZP_WINDOWS_BUILD_DIR/launcher/src/win32/zpservicelauncher.exe"
test_dir="$ZP_WINDOWS_TEST_DIR"
drive_c="$WINEPREFIX/drive_c"
system32="$drive_c/windows/system32"
program_data="$drive_c/ProgramData/Zephrin"
work=$(mktemp -d)
failures=0

cleanup_steps=()
on_exit() {
  local step
  for step in "${cleanup_steps[@]}"; do eval "$step" >/dev/null 2>&1; done
  rm -rf "$work"
}
trap on_exit EXIT
at_exit() { cleanup_steps=("$1" "${cleanup_steps[@]}"); }

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
finish() {
  if [ "$failures" -ne 0 ]; then echo "$failures check(s) failed"; exit 1; fi
  echo "all checks passed"
}

# Runs a Windows program with no descriptors shared with Wine's helpers.
win() { wine "$@" </dev/null >"$work/win.out" 2>&1; local s=$?; tr -d '\r' <"$work/win.out"; return $s; }

# Runs a program and prints its full exit code on the last line of "$work/run.out".
# stdout of the program goes to "$work/run.stdout".
run_full() {
  wine "$ZP_WINDOWS_BUILD_DIR/tools/winrun/winrun.exe" "$@" </dev/null >"$work/run.raw" 2>"$work/run.stderr"
  tr -d '\r' <"$work/run.raw" | grep -v '^winrun exit code:' >"$work/run.stdout"
  sed -n 's/^winrun exit code: \([0-9]*\).*/\1/p' "$work/run.raw" | tr -d '\r' | tail -n 1
}

expect_equal() { # what expected actual
  if [ "$2" == "$3" ]; then pass "$1"; else fail "$1: expected [$2], got [$3]"; fi
}

# The messages of a launcher log file or console output, without time stamps.
messages_of() { tr -d '\r' <"$1" | sed -E 's/^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} //'; }

expect_messages() { # what file expected-lines...
  local what=$1 file=$2; shift 2
  local expected actual
  expected=$(printf '%s\n' "$@")
  actual=$(messages_of "$file" 2>/dev/null)
  if [ "$expected" == "$actual" ]; then pass "$what"; else
    fail "$what"; echo "--- expected"; echo "$expected"; echo "--- got"; echo "$actual"; fi
}

# Runtime libraries in the prefix's system folder, restored at the end. Wine
# reads version resources of its own built-in libraries (which have none)
# unless the files on disk are preferred, hence the library overrides.
runtime_names=(vcruntime140 vcruntime140_1 msvcp140)
backup_runtime() {
  local name
  mkdir -p "$work/runtime-backup"
  for name in "${runtime_names[@]}"; do
    [ -f "$system32/$name.dll" ] && cp "$system32/$name.dll" "$work/runtime-backup/$name.dll"
    win reg add 'HKCU\Software\Wine\DllOverrides' /v "$name" /d native /f >/dev/null
  done
  at_exit "restore_runtime"
}
restore_runtime() {
  local name
  for name in "${runtime_names[@]}"; do
    rm -f "$system32/$name.dll"
    [ -f "$work/runtime-backup/$name.dll" ] && cp "$work/runtime-backup/$name.dll" "$system32/$name.dll"
    win reg delete 'HKCU\Software\Wine\DllOverrides' /v "$name" /f >/dev/null
  done
}
install_runtime() { # version of vcruntime140, vcruntime140_1, msvcp140 (e.g. 14_44_35211)
  cp "$test_dir/runtime_$1.dll" "$system32/vcruntime140.dll"
  cp "$test_dir/runtime_$2.dll" "$system32/vcruntime140_1.dll"
  cp "$test_dir/runtime_$3.dll" "$system32/msvcp140.dll"
}
remove_runtime() { rm -f "$system32/vcruntime140.dll" "$system32/vcruntime140_1.dll" "$system32/msvcp140.dll"; }

create_service() { # name command-line
  win sc create "$1" binPath= "$2" >/dev/null
  at_exit "win sc stop '$1'; win sc delete '$1'"
}

# Waits until the service is stopped and prints its Win32 exit code.
wait_stopped() { # name seconds
  local deadline=$((SECONDS + $2)) out
  while [ $SECONDS -lt $deadline ]; do
    out=$(win sc query "$1")
    if echo "$out" | grep -q 'STATE *: *1 *STOPPED'; then
      echo "$out" | sed -n 's/.*WIN32_EXIT_CODE *: *\([0-9]*\).*/\1/p'
      return 0
    fi
    sleep 0.2
  done
  echo "timeout"
}

service_state() { win sc query "$1" | sed -n 's/.*STATE *: *[0-9]* *\([A-Z_]*\).*/\1/p'; }

wait_for_line() { # file text seconds
  local deadline=$((SECONDS + $3))
  while [ $SECONDS -lt $deadline ]; do
    if [ -f "$1" ] && tr -d '\r' <"$1" | grep -qF "$2"; then return 0; fi
    sleep 0.1
  done
  return 1
}
