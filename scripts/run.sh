#!/usr/bin/env bash
# Installs what is missing, builds Rovel and starts it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

rovel_install_missing "${ROVEL_PACKAGES[@]}"
rovel_install_gltf_validator
rovel_build "$ROVEL_ROOT/build"
exec "$ROVEL_ROOT/build/ui/rovel" "$@"
