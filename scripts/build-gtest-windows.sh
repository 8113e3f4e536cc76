#!/usr/bin/env bash
# Builds GoogleTest for Windows with the project's mingw-w64 toolchain from the
# sources Debian's googletest package installs, into <prefix> (once; a second
# call finds it there and does nothing).
set -euo pipefail
prefix=${1:?usage: build-gtest-windows.sh <install prefix>}
here=$(cd "$(dirname "$0")/.." && pwd)
src=/usr/src/googletest
[ -f "$prefix/lib/cmake/GTest/GTestConfig.cmake" ] && exit 0
work="$prefix.build"
cmake -S "$src" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON \
  -Dgtest_force_shared_crt=ON >/dev/null
cmake --build "$work" -j "${JOBS:-2}"
cmake --install "$work" >/dev/null
rm -rf "$work"
