#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test.
# Window and OpenGL tests start their own X server (Xvfb), so no screen is needed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

rovel_install_missing "${ROVEL_PACKAGES[@]}"
rovel_build "$ROVEL_ROOT/build" -DROVEL_WERROR=ON
ctest --test-dir "$ROVEL_ROOT/build" --output-on-failure --parallel "$(nproc)"
