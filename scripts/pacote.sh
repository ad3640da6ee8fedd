#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building and packaging need, builds a release of the program alone
# (build-pacote/) and makes its Debian package, rovel_<version>_amd64.deb,
# in this folder: then `sudo apt install ./rovel_*.deb`.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

rovel_install_missing "${ROVEL_PACKAGES[@]}" "${ROVEL_PACKAGING_PACKAGES[@]}"
rovel_build "$ROVEL_ROOT/build-pacote" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DROVEL_BENCH=OFF
deb="$(rovel_package "$ROVEL_ROOT/build-pacote")"
cp "$deb" "$ROVEL_ROOT/"
echo "$ROVEL_ROOT/$(basename "$deb")"
