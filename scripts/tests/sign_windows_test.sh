#!/usr/bin/env bash
# scripts/sign-windows.sh on a program and on an MSI package: with a throwaway
# certificate, with an organisation's PKCS#12 file and password from the
# environment, and with a wrong password. Needs ZP_WINDOWS_BUILD_DIR,
# ZP_SOURCE_DIR and ZP_PYTHON (set by CTest); exits with 77 (skipped) without
# wixl (Debian package msitools) to make the package.
set -uo pipefail
sign="$ZP_SOURCE_DIR/scripts/sign-windows.sh"
check=("$ZP_PYTHON" "$ZP_SOURCE_DIR/scripts/check-windows-signatures.py")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

if ! command -v wixl >/dev/null; then
  echo "wixl is missing (Debian package msitools): no package to sign"
  exit 77
fi

# A small program and a small package.
cp "$ZP_WINDOWS_BUILD_DIR/tools/winrun/winrun.exe" "$work/program.exe"
echo "read me" >"$work/readme.txt"
cat >"$work/package.wxs" <<'WXS'
<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="*" Name="Zephrin signing check" Language="1033" Version="1.0.0" Manufacturer="Zephrin"
           UpgradeCode="8C3F5B7E-2D41-4F6A-9B0E-1A2B3C4D5E6F">
    <Package InstallerVersion="200" Compressed="yes" InstallScope="perMachine"/>
    <Media Id="1" Cabinet="files.cab" EmbedCab="yes"/>
    <Directory Id="TARGETDIR" Name="SourceDir">
      <Directory Id="ProgramFiles64Folder">
        <Directory Id="INSTALLDIR" Name="ZephrinSigningCheck">
          <Component Id="Readme" Guid="*">
            <File Id="Readme" Source="readme.txt" KeyPath="yes"/>
          </Component>
        </Directory>
      </Directory>
    </Directory>
    <Feature Id="Main" Level="1"><ComponentRef Id="Readme"/></Feature>
  </Product>
</Wix>
WXS
(cd "$work" && wixl -a x64 -o package.msi package.wxs) || { fail "wixl made no package"; exit 1; }
cp "$work/program.exe" "$work/unsigned.exe"

# Throwaway certificate: both files verify under its root, with a time stamp.
export ZP_SIGN_THROWAWAY_DIR="$work/throwaway"
unset ZP_SIGN_PFX ZP_SIGN_PASSWORD ZP_SIGN_TIMESTAMP_URL
if "$sign" "$work/program.exe" "$work/package.msi" >"$work/out" 2>&1; then pass "signed with the throwaway certificate"
else fail "signing with the throwaway certificate:"; cat "$work/out"; fi
if "${check[@]}" --ca "$ZP_SIGN_THROWAWAY_DIR/ca.crt" "$work/program.exe" "$work/package.msi"; then
  pass "throwaway signatures verify"; else fail "throwaway signatures"; fi
if "${check[@]}" --ca "$ZP_SIGN_THROWAWAY_DIR/ca.crt" "$work/unsigned.exe" >/dev/null; then
  fail "an unsigned program passed the check"; else pass "an unsigned program fails the check"; fi

# An organisation's certificate: a PKCS#12 file with a password, both from the
# environment. The password never shows in the output.
password='Org pass $1 "quoted"'
openssl pkcs12 -export -inkey "$ZP_SIGN_THROWAWAY_DIR/codesign.key" -in "$ZP_SIGN_THROWAWAY_DIR/codesign.crt" \
  -certfile "$ZP_SIGN_THROWAWAY_DIR/ca.crt" -name "Zephrin" -out "$work/organisation.pfx" -passout fd:3 3<<<"$password"
cp "$work/unsigned.exe" "$work/organisation.exe"
if ZP_SIGN_PFX="$work/organisation.pfx" ZP_SIGN_PASSWORD="$password" "$sign" "$work/organisation.exe" >"$work/out" 2>&1
then pass "signed with the organisation's certificate"; else fail "signing with the organisation's certificate:"; cat "$work/out"; fi
grep -q "not timestamped" "$work/out" && pass "says that no time stamp was added" || fail "no word about the missing time stamp"
osslsigncode verify -CAfile "$ZP_SIGN_THROWAWAY_DIR/ca.crt" -in "$work/organisation.exe" >"$work/verify" 2>&1 &&
  grep -q "Signature verification: ok" "$work/verify" && pass "organisation's signature verifies" ||
  { fail "organisation's signature:"; cat "$work/verify"; }

cp "$work/unsigned.exe" "$work/wrong.exe"
if ZP_SIGN_PFX="$work/organisation.pfx" ZP_SIGN_PASSWORD="not the password" "$sign" "$work/wrong.exe" >>"$work/out" 2>&1
then fail "a wrong password signed"; else pass "a wrong password is refused"; fi
cmp -s "$work/unsigned.exe" "$work/wrong.exe" && pass "the refused file is unchanged" || fail "the refused file changed"
grep -qF "Org pass" "$work/out" && fail "the password was printed" || pass "the password is not printed"

if [ $failures -ne 0 ]; then echo "$failures check(s) failed"; exit 1; fi
echo "all checks passed"
