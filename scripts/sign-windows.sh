#!/usr/bin/env bash
# Signs Windows files (EXE, DLL, MSI) in place with an Authenticode signature.
#   sign-windows.sh FILE...
#
# An organisation signs with its own code-signing certificate, given by the
# environment (never stored in the checkout, never printed):
#   ZP_SIGN_PFX             the PKCS#12 file holding the certificate, its chain and key
#   ZP_SIGN_PASSWORD        the file's password
#   ZP_SIGN_TIMESTAMP_URL   the RFC 3161 time-stamping service to countersign with
#                           (optional, but without it the signatures expire with
#                           the certificate)
# Without ZP_SIGN_PFX the files are signed with a throwaway certificate made
# once in ZP_SIGN_THROWAWAY_DIR (default build/mingw/signing, the one the
# mingw build uses, so that one root covers all): a root authority, a
# code-signing certificate and a time-stamping certificate issued by it, which
# countersigns each signature without a server. Nothing trusts that root but
# our own checks (verify with -CAfile ca.crt -TSA-CAfile ca.crt).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

if [ $# -eq 0 ]; then
  echo "usage: sign-windows.sh FILE..." >&2
  exit 2
fi
for file in "$@"; do
  [ -f "$file" ] || { echo "sign-windows: $file does not exist" >&2; exit 1; }
done

description="Zephrin"
throwaway=${ZP_SIGN_THROWAWAY_DIR:-$here/build/mingw/signing}

# Makes the throwaway authority and its two certificates, valid for 90 days;
# made again when the code-signing certificate ends within a day.
make_throwaway_certificates() {
  local dir=$1
  if [ -f "$dir/codesign.crt" ] && openssl x509 -checkend 86400 -noout -in "$dir/codesign.crt" >/dev/null; then
    return 0
  fi
  local config="$dir/extensions.cnf"
  cat >"$config" <<'CNF'
[root_authority]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[code_signing]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[time_stamping]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = critical, timeStamping
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
CNF
  openssl req -x509 -newkey rsa:2048 -nodes -days 90 -keyout "$dir/ca.key" -out "$dir/ca.crt" \
    -subj "/O=Zephrin build/CN=Zephrin throwaway root" -config "$config" -extensions root_authority 2>/dev/null
  local name serial=1
  for name in codesign tsa; do
    serial=$((serial + 1))
    openssl req -newkey rsa:2048 -nodes -keyout "$dir/$name.key" -out "$dir/$name.csr" \
      -subj "/O=Zephrin build/CN=Zephrin throwaway $name" -config /dev/null 2>/dev/null
    openssl x509 -req -days 90 -in "$dir/$name.csr" -CA "$dir/ca.crt" -CAkey "$dir/ca.key" \
      -set_serial "$(date +%s)$serial" -extfile "$config" \
      -extensions "$([ $name = tsa ] && echo time_stamping || echo code_signing)" -out "$dir/$name.crt" 2>/dev/null
    rm -f "$dir/$name.csr"
  done
  cat "$dir/tsa.crt" "$dir/ca.crt" >"$dir/tsa-chain.crt"
  echo "sign-windows: made a throwaway code-signing certificate in $dir" >&2
}

signer=()
if [ -n "${ZP_SIGN_PFX:-}" ]; then
  [ -f "$ZP_SIGN_PFX" ] || { echo "sign-windows: ZP_SIGN_PFX names no file" >&2; exit 1; }
  # The password reaches osslsigncode through a pipe, not its command line.
  signer=(-pkcs12 "$ZP_SIGN_PFX" -readpass -)
  if [ -n "${ZP_SIGN_TIMESTAMP_URL:-}" ]; then
    signer+=(-ts "$ZP_SIGN_TIMESTAMP_URL")
  else
    echo "sign-windows: no ZP_SIGN_TIMESTAMP_URL, the signatures are not timestamped" >&2
  fi
  kind="the certificate of ZP_SIGN_PFX"
else
  mkdir -p "$throwaway"
  # One maker at a time: parallel build steps sign at once.
  (umask 077 && flock 9 && make_throwaway_certificates "$throwaway") 9>"$throwaway/.lock"
  signer=(-certs "$throwaway/codesign.crt" -key "$throwaway/codesign.key"
          -TSA-certs "$throwaway/tsa-chain.crt" -TSA-key "$throwaway/tsa.key")
  kind="the throwaway certificate"
fi

for file in "$@"; do
  signed="$file.signing"
  rm -f "$signed"
  if ! printf '%s' "${ZP_SIGN_PASSWORD:-}" |
       osslsigncode sign "${signer[@]}" -h sha256 -n "$description" -in "$file" -out "$signed" >"$signed.log" 2>&1; then
    cat "$signed.log" >&2
    rm -f "$signed" "$signed.log"
    echo "sign-windows: could not sign $file" >&2
    exit 1
  fi
  rm -f "$signed.log"
  chmod --reference="$file" "$signed"
  mv "$signed" "$file"
  echo "sign-windows: signed $(basename "$file") with $kind"
done
