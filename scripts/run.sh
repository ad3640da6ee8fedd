#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building and running need, builds Rovel (no tests, no
# benchmarks) and starts it, handing it its arguments.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

rovel_install_missing "${ROVEL_PACKAGES[@]}"
rovel_build "$ROVEL_ROOT/build" -DBUILD_TESTING=OFF -DROVEL_BENCH=OFF
exec "$ROVEL_ROOT/build/app/rovel" "$@"
