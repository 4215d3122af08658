#!/usr/bin/env bash
# Installs every Debian and npm package that a build, test or demo of this project needs.
# Safe to run again: packages already present are skipped.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

debian_packages=(
  # build
  build-essential cmake ninja-build pkg-config git ccache lld
  # kiosk
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-svg-dev qt6-positioning-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qcoro-qt6-dev libqt6svg6
  qml6-module-qtquick qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtquick-controls
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtquick-templates
  qml6-module-qtqml-workerscript qml6-module-qttest qml6-module-qtquick-dialogs
  qml6-module-qt-labs-platform qml6-module-qtpositioning libqt6positioning6-plugins
  libgl1-mesa-dri xvfb xauth dbus dbus-x11 x11-apps x11-utils xdotool imagemagick libxcb1-dev
  # the accessibility tests: the AT-SPI bus and its Python client
  at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  # the demo's notification service
  python3-dbus python3-gi libglib2.0-bin
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev unzip
  # the writer of the kiosk's JSON texts, the compression of its log archive
  rapidjson-dev zlib1g-dev
  # the fast reader of the daemon's fileset records
  libsimdjson-dev
  clang llvm libclang-rt-14-dev
  # windows programs and their tests
  g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64 wine wine64 osslsigncode openssl
  # the Windows installer package (wixl, wixl-heat; msiinfo reads a package back)
  wixl msitools
  # checks of the shipped Windows files' resources
  python3-pefile
)

missing=()
for package in "${debian_packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# simdjson's single-file sources, for the Windows build of the kiosk: from
# Debian's source package of the libsimdjson-dev installed above.
simdjson_dir="$here/build/deps/simdjson"
if [ ! -f "$simdjson_dir/singleheader/simdjson.cpp" ]; then
  sources=/etc/apt/sources.list.d/debian-sources.sources
  if ! grep -rqs "^Types: deb-src" /etc/apt/sources.list.d/; then
    printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: bookworm" "Components: main" \
      "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" | $SUDO tee "$sources" >/dev/null
    $SUDO apt-get update -qq
  fi
  version=$(dpkg-query -W -f='${Version}' libsimdjson-dev)
  upstream=${version%-*}
  download=$(mktemp -d)
  (cd "$download" && apt-get source --download-only -qq "simdjson=$version" 2>/dev/null)
  mkdir -p "$simdjson_dir"
  tar -xzf "$download/simdjson_$upstream.orig.tar.gz" -C "$simdjson_dir" --strip-components=1 \
    "simdjson-$upstream/singleheader" "simdjson-$upstream/LICENSE"
  rm -rf "$download"
fi

# Unpacks Debian's source package <source> of the installed <binary> package,
# with Debian's patches applied, and copies the named parts of it into
# build/deps/<name> for the Windows build of the kiosk.
unpack_debian_source() {
  local source=$1 binary=$2 name=$3
  shift 3
  if ! grep -rqs "^Types: deb-src" /etc/apt/sources.list.d/; then
    printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: bookworm" "Components: main" \
      "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" \
      | $SUDO tee /etc/apt/sources.list.d/debian-sources.sources >/dev/null
    $SUDO apt-get update -qq
  fi
  local version download part
  version=$(dpkg-query -W -f='${Version}' "$binary")
  download=$(mktemp -d)
  (cd "$download" && apt-get source --download-only -qq "$source=$version" 2>/dev/null)
  dpkg-source --no-check -x "$download"/*.dsc "$download/tree" >/dev/null
  mkdir -p "$here/build/deps/$name"
  for part in "$@"; do
    cp -R "$download/tree/$part" "$here/build/deps/$name/"
  done
  rm -rf "$download"
}

# RapidJSON's headers: the JSON writer of the kiosk.
if [ ! -f "$here/build/deps/rapidjson/include/rapidjson/writer.h" ]; then
  unpack_debian_source rapidjson rapidjson-dev rapidjson include license.txt
fi

# zlib's sources: the checksum and compression of the kiosk's log archive.
# LICENSE is copied last: with it, all is there.
if [ ! -f "$here/build/deps/zlib/LICENSE" ]; then
  unpack_debian_source zlib zlib1g-dev zlib adler32.c crc32.c crc32.h deflate.c deflate.h trees.c trees.h \
    zutil.c zutil.h gzguts.h zlib.h zconf.h LICENSE
fi

# Icons and font, pinned by package-lock.json. The machine image ships Node.js
# with npm; Debian's own nodejs is only a fallback.
if ! command -v npm >/dev/null; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends nodejs npm >/dev/null
fi
if [ -f "$here/package-lock.json" ] && [ ! -d "$here/node_modules/@carbon/icons" ]; then
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
fi

echo "install-deps: done"
