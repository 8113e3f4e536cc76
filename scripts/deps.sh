#!/usr/bin/env bash
# Installs the Debian packages of the named sets, when any is missing:
#   scripts/deps.sh build            what the programs and the demo need
#   scripts/deps.sh build test       and what the Linux tests need
#   scripts/deps.sh windows wine     the Windows build, and Wine to test it
# Uses sudo when not run as root; does nothing when everything is present.
# `scripts/deps.sh --list SET...` prints the packages of the sets, one a line.
set -euo pipefail

# build: the compiler, CMake, Ninja and ncurses (fsconfig's screen).
build=(g++ cmake ninja-build libncurses-dev)
# test: GoogleTest; clang with libFuzzer and the sanitizer runtimes for the
# fuzz build; clang-format-14 checks the formatting; tmux drives fsconfig;
# valgrind: the memcheck run of the reliability tests; groff-base formats the
# manual pages; strace: make bench counts the turn run's system calls with it;
# libxml2-utils, librsvg2-bin, netpbm: the fsstatus tests check its map with
# xmllint, render it with rsvg-convert and read the pixels with pngtopnm;
# python3 parses fsstatus's JSON; faketime: scripts/same-runs.sh holds
# farspan's clock still to compare two builds.
test=(clang clang-format-14 libclang-rt-dev libgtest-dev libgmock-dev tmux valgrind groff-base strace
  libxml2-utils librsvg2-bin netpbm python3 faketime)
# windows: the cross compiler, GoogleTest's sources (built for Windows) and
# groff-base for the manual pages of the zip.
windows=(g++-mingw-w64-x86-64 googletest groff-base)
# wine: runs the Windows tests.
wine=(wine wine64)
# bench: strace counts the system calls of the timed run; time: GNU time
# reads the programs' peak resident size.
bench=(strace time)

list=false
if [ "${1:-}" = "--list" ]; then
  list=true
  shift
fi
[ $# -gt 0 ] || { echo "usage: scripts/deps.sh [--list] SET... (build, test, windows, wine, bench)" >&2; exit 2; }
packages=()
for set in "$@"; do
  case "$set" in
    build) packages+=("${build[@]}") ;;
    test) packages+=("${test[@]}") ;;
    windows) packages+=("${windows[@]}") ;;
    wine) packages+=("${wine[@]}") ;;
    bench) packages+=("${bench[@]}") ;;
    *) echo "scripts/deps.sh: no set '$set' (build, test, windows, wine, bench)" >&2; exit 2 ;;
  esac
done
if $list; then
  printf '%s\n' "${packages[@]}" | awk '!seen[$0]++'
  exit 0
fi
missing=()
for p in $(printf '%s\n' "${packages[@]}" | awk '!seen[$0]++'); do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing packages: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q "${missing[@]}"
