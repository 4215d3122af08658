#!/usr/bin/env bash
# Rebuilds Qt 6.4.2 for Windows (MinGW-w64, posix threads) and QCoro 0.8.0
# from sources, and packs the two archives that scripts/qt-windows.sh unpacks:
#   qt6.4.2-windows-x86_64-mingw.tar.xz        qtbase, qtshadertools, qtsvg, QCoro
#   qt6.4.2-windows-x86_64-mingw-quick.tar.xz  qtdeclarative (Qt Quick), unpacked over the first
# Slow (about three hours on two cores) and not part of the tests.
#   build-qt-windows.sh [WORK_DIR] [OUT_DIR]
# Sources: qtbase and qtshadertools are Debian's source packages (apt-get
# source, which needs deb-src lines); qtsvg, qtdeclarative and QCoro are the
# archives in ../shared/qt-windows/src. Host tools are Debian's Qt 6.4.2, whose
# version must match.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(realpath -m "${1:-$here/build/qt-windows-source}")
out=$(realpath -m "${2:-$work/out}")
sources="$here/../shared/qt-windows/src"
prefix="$work/qt6-mingw"
jobs=$(nproc)
mkdir -p "$work" "$out"
cd "$work"

apt-get install -y -qq --no-install-recommends dpkg-dev qt6-base-dev qt6-base-dev-tools qt6-declarative-dev \
  qt6-declarative-dev-tools qt6-shadertools-dev qt6-shader-baker qt6-tools-dev-tools g++-mingw-w64-x86-64-posix \
  cmake ninja-build >/dev/null

# The toolchain Qt is built with; it is shipped in the archive's root.
cat >mingw-posix-toolchain.cmake <<'TOOLCHAIN'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TOOLCHAIN_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   ${TOOLCHAIN_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER  ${TOOLCHAIN_PREFIX}-windres)
set(CMAKE_AR      /usr/bin/${TOOLCHAIN_PREFIX}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB  /usr/bin/${TOOLCHAIN_PREFIX}-ranlib CACHE FILEPATH "")
set(CMAKE_STRIP   /usr/bin/${TOOLCHAIN_PREFIX}-strip CACHE FILEPATH "")
set(CMAKE_OBJCOPY /usr/bin/${TOOLCHAIN_PREFIX}-objcopy CACHE FILEPATH "")
set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN
toolchain="$work/mingw-posix-toolchain.cmake"
host=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)

# qtbase and qtshadertools from Debian's source packages.
[ -d qt6-base-6.4.2* ] 2>/dev/null || ls -d qt6-base-*/ >/dev/null 2>&1 || apt-get source qt6-base=6.4.2+dfsg-10
[ -d qt6-shadertools-6.4.2 ] || ls -d qt6-shadertools-*/ >/dev/null 2>&1 || apt-get source qt6-shadertools=6.4.2-1
qtbase=$(ls -d qt6-base-*/ | head -n1)
shadertools=$(ls -d qt6-shadertools-*/ | head -n1)
for archive in qtsvg-everywhere-src-6.4.2 qtdeclarative-everywhere-src-6.4.2 qcoro-0.8.0; do
  [ -d "$archive" ] || tar -xJf "$sources/$archive.tar.xz"
done

# Debian's repack drops src/3rdparty/wintab, hence no tablet events.
mkdir -p build-qtbase
(cd build-qtbase && "$work/$qtbase/configure" -prefix "$prefix" -xplatform win32-g++ -qt-host-path /usr \
  -release -shared -nomake examples -nomake tests \
  -no-pkg-config -no-dbus -no-icu -no-openssl \
  -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -qt-doubleconversion \
  -no-feature-sql -no-feature-printsupport -no-feature-vulkan -no-feature-tabletevent \
  -- -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake &&
  cmake --build . --parallel "$jobs" && cmake --install . --strip)
cp "$toolchain" "$prefix/mingw-posix-toolchain.cmake"

module() { # source folder, extra options...
  local source=$1
  shift
  mkdir -p "build-$(basename "$source")"
  (cd "build-$(basename "$source")" && "$prefix/bin/qt-configure-module" "$work/$source" -- "${host[@]}" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF "$@" &&
    cmake --build . --parallel "$jobs" && cmake --install . --strip)
}
module "${shadertools%/}"
module qtsvg-everywhere-src-6.4.2

mkdir -p build-qcoro
(cd build-qcoro && "$prefix/bin/qt-cmake" -G Ninja "$work/qcoro-0.8.0" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DUSE_QT_VERSION=6 -DQCORO_WITH_QML=OFF -DQCORO_WITH_QTQUICK=OFF \
  -DQCORO_WITH_QTDBUS=OFF -DQCORO_WITH_QTWEBSOCKETS=OFF -DBUILD_TESTING=OFF -DQCORO_BUILD_EXAMPLES=OFF "${host[@]}" &&
  ninja && ninja install)

# The first archive: everything so far.
tar -C "$work" -cJf "$out/qt6.4.2-windows-x86_64-mingw.tar.xz" qt6-mingw
find "$prefix" -type f -o -type l | sort >"$work/base-files.txt"

module qtdeclarative-everywhere-src-6.4.2 -DFEATURE_qml_debug=OFF -DFEATURE_qml_preview=OFF \
  -DFEATURE_qml_profiler=OFF -DFEATURE_qml_xmllistmodel=OFF -DFEATURE_quick_designer=OFF \
  -DFEATURE_quick_particles=OFF -DFEATURE_settings=OFF

# The second archive: what Qt Quick added, to unpack over the first.
find "$prefix" -type f -o -type l | sort >"$work/all-files.txt"
comm -13 "$work/base-files.txt" "$work/all-files.txt" | sed "s|^$work/||" >"$work/quick-files.txt"
tar -C "$work" -cJf "$out/qt6.4.2-windows-x86_64-mingw-quick.tar.xz" -T "$work/quick-files.txt"
(cd "$out" && sha256sum qt6.4.2-windows-x86_64-mingw*.tar.xz >SHA256SUMS)
echo "build-qt-windows: archives in $out"
