#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
# Uses sudo when not run as root; does nothing when everything is present.
set -euo pipefail
# libclang-rt-dev: libFuzzer and the sanitizer runtimes for the fuzz build;
# valgrind: the memcheck run of the reliability tests; strace: make bench counts
# the turn run's system calls with it.
# clang-format-14: make test checks the formatting with it.
# faketime: scripts/same-runs.sh holds farspan's clock still to compare two builds.
# time: make bench reads the programs' peak resident size off GNU time.
# libxml2-utils, librsvg2-bin, netpbm: the fsstatus tests check its map with
# xmllint, render it with rsvg-convert and read the pixels with pngtopnm.
# g++-mingw-w64-x86-64, wine, wine64, googletest: the Windows build and its
# tests under Wine (GoogleTest is built for Windows from Debian's sources).
packages=(g++ clang clang-format-14 libclang-rt-dev cmake ninja-build libgtest-dev libgmock-dev libncurses-dev tmux valgrind groff-base strace libxml2-utils librsvg2-bin netpbm
  g++-mingw-w64-x86-64 wine wine64 googletest faketime time)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing packages: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q "${missing[@]}"
