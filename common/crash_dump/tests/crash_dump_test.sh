#!/usr/bin/env bash
# A program with the crash dump writer set fails on purpose under Wine:
#  - its dump lands in the folder it was given, named after the program,
#    holds the header signature "MDMP" and the access violation's code;
#  - the exception address, less the program's base from the dump's module
#    list, names the failing function in the unstripped copy (the program
#    that ran is the stripped one, as shipped);
#  - of the program's dumps the five newest stay; other programs' dumps,
#    other files and folders are left alone;
#  - abort() and a C++ exception that nothing catches leave a dump too, with
#    the code 0x40000015, and each time the oldest dump goes.
# Needs WINEPREFIX, ZP_WINDOWS_BUILD_DIR, ZP_WINDOWS_TEST_DIR and ZP_SOURCE_DIR.
set -uo pipefail
: "${WINEPREFIX:?}" "${ZP_WINDOWS_BUILD_DIR:?}" "${ZP_WINDOWS_TEST_DIR:?}" "${ZP_SOURCE_DIR:?}"
export WINEDEBUG=-all
here=$(cd "$(dirname "$0")" && pwd)

shipped="$ZP_WINDOWS_TEST_DIR/stripped/crash_on_purpose.exe"
unstripped="$ZP_WINDOWS_TEST_DIR/symbols/crash_on_purpose.exe"
addr2line=x86_64-w64-mingw32-addr2line
command -v "$addr2line" >/dev/null || addr2line=addr2line
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

if x86_64-w64-mingw32-objdump -h "$shipped" | grep -q '\.debug_'; then
  fail "the program that runs still carries its debugging sections"
fi

# Six earlier dumps of the program, oldest first, and what must stay.
dumps="$work/dumps"
mkdir -p "$dumps/crash_on_purpose-20190101-000000-1.dmp"
for n in 1 2 3 4 5 6; do
  touch -d "2020-01-0$n 12:00" "$dumps/crash_on_purpose-2020010$n-120000-$n.dmp"
done
touch -d "2019-01-01 12:00" "$dumps/other-20190101-120000-7.dmp" "$dumps/crash_on_purpose.log"

"$ZP_SOURCE_DIR/scripts/wine-run.sh" --expect 3221225477 -- "$shipped" "$(winepath -w "$dumps")" ||
  fail "the program did not end with the access violation's code 0xC0000005"

mapfile -t own < <(cd "$dumps" && find . -maxdepth 1 -type f -name 'crash_on_purpose-*.dmp' -printf '%f\n' | sort)
new=$(printf '%s\n' "${own[@]}" | grep -v -- '-20200' || true)
echo "dumps after the failure: ${own[*]}"
[ -n "$new" ] || fail "no new dump in the folder"
[ "${#own[@]}" -eq 5 ] || fail "${#own[@]} dumps of the program stayed, not 5"
for gone in crash_on_purpose-20200101-120000-1.dmp crash_on_purpose-20200102-120000-2.dmp; do
  [ ! -e "$dumps/$gone" ] || fail "the old dump $gone stayed"
done
for kept in crash_on_purpose-20200103-120000-3.dmp crash_on_purpose-20200106-120000-6.dmp \
            other-20190101-120000-7.dmp crash_on_purpose.log; do
  [ -f "$dumps/$kept" ] || fail "$kept was removed"
done
[ -d "$dumps/crash_on_purpose-20190101-000000-1.dmp" ] || fail "a folder named like a dump was removed"
echo "$new" | grep -Eq '^crash_on_purpose-[0-9]{8}-[0-9]{6}-[0-9]+\.dmp$' || fail "unexpected dump name $new"

if [ -n "$new" ]; then
  echo "dump size: $(stat -c %s "$dumps/$new") bytes"
  if ! python3 "$here/minidump_reader.py" "$dumps/$new" crash_on_purpose.exe >"$work/dump.txt"; then
    fail "the dump could not be read"
  fi
  cat "$work/dump.txt"
  grep -qx 'signature=MDMP' "$work/dump.txt" || fail "no MDMP signature"
  grep -qx 'code=0xc0000005' "$work/dump.txt" || fail "the exception code is not 0xC0000005"
  address=$(sed -n 's/^address=//p' "$work/dump.txt")
  base=$(sed -n 's/^module_base=//p' "$work/dump.txt")
  image_base=$(x86_64-w64-mingw32-objdump -p "$unstripped" | awk '/^ImageBase/ { print "0x" $2 }')
  if [ -n "$address" ] && [ -n "$base" ] && [ -n "$image_base" ]; then
    where=$(printf '0x%x' $((address - base + image_base)))
    named=$("$addr2line" -f -C -e "$unstripped" "$where" | head -n 1)
    echo "exception at $address, module base $base: $where in the unstripped copy is $named"
    case "$named" in
      *crashOnPurpose*) ;;
      *) fail "addr2line named $named, not crashOnPurpose" ;;
    esac
  else
    fail "no exception address, module base or image base"
  fi
fi

# abort() and an escaping C++ exception: each leaves a dump with the code
# 0x40000015, and each time the oldest dump goes.
known="$new"
oldest=3
for how in abort throw; do
  echo "== $how"
  "$ZP_SOURCE_DIR/scripts/wine-run.sh" --expect 1073741845 -- "$shipped" "$(winepath -w "$dumps")" "$how" ||
    fail "$how did not end the program with 0x40000015"
  mapfile -t after < <(cd "$dumps" && find . -maxdepth 1 -type f -name 'crash_on_purpose-*.dmp' -printf '%f\n' | sort)
  echo "dumps after $how: ${after[*]}"
  [ "${#after[@]}" -eq 5 ] || fail "${#after[@]} dumps of the program stayed after $how, not 5"
  [ ! -e "$dumps/crash_on_purpose-2020010$oldest-120000-$oldest.dmp" ] || fail "the oldest dump stayed after $how"
  oldest=$((oldest + 1))
  latest=$(printf '%s\n' "${after[@]}" | grep -v -- '-20200' | grep -vxF -- "$known" || true)
  if [ -z "$latest" ]; then
    fail "$how left no dump"
    continue
  fi
  known=$(printf '%s\n%s' "$known" "$latest")
  python3 "$here/minidump_reader.py" "$dumps/$latest" crash_on_purpose.exe >"$work/$how.txt" ||
    fail "the dump of $how could not be read"
  grep -qx 'code=0x40000015' "$work/$how.txt" || fail "the dump of $how: $(grep code= "$work/$how.txt")"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
