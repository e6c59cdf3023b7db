#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build and test Nuvoro; as
# root it uses apt-get, otherwise it names the packages to install.
set -euo pipefail

need=()
have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_cmd cmake || need+=(cmake)
have_cmd ninja || need+=(ninja-build)
have_cmd g++ || need+=(g++)
have_cmd pkg-config || need+=(pkg-config)
[ -e /usr/include/ncursesw/curses.h ] || [ -e /usr/include/ncurses.h ] || need+=(libncurses-dev)
# The XML downloads' parser.
[ -e /usr/include/expat.h ] || need+=(libexpat1-dev)
if [ "${1:-}" = "--tests" ]; then
  [ -e /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
  have_cmd tmux || need+=(tmux)
  have_cmd python3 || need+=(python3)
  # The package test: dpkg-shlibdeps finds the dependencies, with file's help.
  have_cmd lintian || need+=(lintian)
  have_cmd dpkg-shlibdeps || need+=(dpkg-dev)
  have_cmd file || need+=(file)
  have_cmd man || need+=(man-db)
  [ -e /usr/share/bash-completion/bash_completion ] || need+=(bash-completion)
  # The full-record outputs are read back by a reader we did not write.
  have_cmd ris2xml || need+=(bibutils)
  # BibTeX's own readers, for a BibTeX output whose every value balances.
  have_cmd biber || need+=(biber)
  have_cmd bibtex || need+=(texlive-binaries)
  /usr/bin/python3 -c 'import pybtex' 2>/dev/null || need+=(python3-pybtex)
fi

[ ${#need[@]} -eq 0 ] && exit 0
if [ "$(id -u)" = 0 ] && have_cmd apt-get; then
  echo "Installing: ${need[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
else
  echo "Please install these packages first: ${need[*]}" >&2
  exit 1
fi
