# SPDX-License-Identifier: MIT
# Shared by the project's scripts: installs the Debian packages the build,
# the program and the tests need, and configures and builds a tree.
# ROVEL_PACKAGES is what building and running the program needs (run.sh);
# ROVEL_PACKAGING_PACKAGES what making its Debian package needs besides
# (pacote.sh, and test.sh, which makes and checks the package too);
# ROVEL_TEST_PACKAGES the rest, for the tests, benchmarks, fuzzing and the
# package checks (test.sh). Each list names what it needs beyond a bare
# Debian 12 root (debootstrap's minbase), not only beyond a desktop.
# Source it; it does not run anything on its own.

ROVEL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

ROVEL_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libqt6opengl6-dev libglu1-mesa-dev libgl1-mesa-dri
  fonts-liberation
  lib3mf-dev libtinygltf-dev
  # The ends of a solid turned less than a full turn (CGAL's triangulation)
  # and the wall of an open profile (Clipper).
  libcgal-dev libpolyclipping-dev
  # The icon, rendered from its SVG at build time.
  librsvg2-bin
  # Qt's own Portuguese texts: file dialogs, message-box buttons, edit menus.
  qt6-translations-l10n
)
# cpack -G DEB (from cmake) runs file on every file it packs, to find the
# programs whose libraries dpkg-shlibdeps (dpkg-dev) turns into dependencies;
# without either it stops. file is priority "standard", so not in minbase.
ROVEL_PACKAGING_PACKAGES=(
  dpkg-dev file
)
ROVEL_TEST_PACKAGES=(
  xvfb xauth
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  admesh python3-meshio prusa-slicer nodejs
  # Blender's importers, run headless on the mesh files.
  blender
  # bench/lote_bench.sh's largest runs: their time and peak memory.
  time
  # The man page test, and the checks of the Debian package.
  groff-base desktop-file-utils appstream lintian
  # The package's profile type, as the desktop would see it: xmllint for its
  # XML, update-mime-database to build a MIME database from it, and xdg-mime
  # to ask that database for a file's type (with no desktop session, xdg-mime
  # asks mimetype, from libfile-mimeinfo-perl: file alone reads no database).
  libxml2-utils shared-mime-info xdg-utils libfile-mimeinfo-perl
  # xwininfo: the titles of the windows that the desktop entry's commands open.
  x11-utils
)

# Installs whatever of the given packages is missing: with sudo for a desktop
# user, plainly when already root (as in CI).
rovel_install_missing() {
  local missing=() pkg
  for pkg in "$@"; do
    if [ "$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null)" != installed ]; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Instalando pacotes: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

# The glTF validator, from npm at the version the lock file names, into
# tests/validador_gltf/node_modules. Debian's nodejs comes without npm (a
# separate package); a nodejs that brings its own npm needs nothing more.
rovel_install_gltf_validator() {
  command -v npm >/dev/null || rovel_install_missing npm
  local dir="$ROVEL_ROOT/tests/validador_gltf"
  [ -f "$dir/node_modules/gltf-validator/package.json" ] && return 0
  npm ci --prefix "$dir" --no-audit --no-fund --loglevel=error
}

# rovel_build BUILD_DIR [cmake options...]: configures (once) and builds.
rovel_build() {
  local dir="$1"
  shift
  cmake -S "$ROVEL_ROOT" -B "$dir" -G Ninja "$@"
  cmake --build "$dir" --parallel "$(nproc)"
}

# rovel_package BUILD_DIR: makes the Debian package of a built tree with
# cpack and prints its path (rovel_<version>_amd64.deb in BUILD_DIR/pacote).
rovel_package() {
  local dir
  dir="$(cd "$1" && pwd)"
  rm -rf "$dir/pacote"
  (cd "$dir" && cpack -G DEB -B "$dir/pacote" >&2)
  ls "$dir"/pacote/rovel_*_*.deb
}

# rovel_check_package DEB: lintian with no error, and the desktop entry and
# the metainfo in it valid; a profile file is of the package's own type once
# the MIME database is built from the package alone; the installed program
# reports its version and writes a mesh without loading the window's
# libraries, and finds the window's own library in its private folder (on Qt's
# offscreen platform the window, once loaded, says it has no OpenGL).
rovel_check_package() {
  local deb="$1" tmp tipo
  [ -f "$deb" ] || { echo "rovel_check_package: no package: '$deb'" >&2; return 1; }
  lintian --fail-on error --info "$deb"
  tmp="$(mktemp -d)"
  dpkg-deb -x "$deb" "$tmp"
  desktop-file-validate "$tmp"/usr/share/applications/*.desktop
  appstreamcli validate --no-net "$tmp"/usr/share/metainfo/*.metainfo.xml
  xmllint --noout "$tmp"/usr/share/mime/packages/*.xml
  XDG_DATA_DIRS="$tmp/usr/share:/usr/share" update-mime-database "$tmp/usr/share/mime"
  printf '0 100\n60 0\n0 -100\n' >"$tmp/perfil.rovel"
  tipo="$(XDG_DATA_HOME="$tmp/home" XDG_DATA_DIRS="$tmp/usr/share:/usr/share" \
    xdg-mime query filetype "$tmp/perfil.rovel")"
  [ "$tipo" = application/x-rovel-perfil ] \
    || { echo "rovel_check_package: perfil.rovel is '$tipo', not application/x-rovel-perfil" >&2; return 1; }
  "$tmp/usr/bin/rovel" --version
  local carregadas
  carregadas="$(LD_DEBUG=libs "$tmp/usr/bin/rovel" --perfil "$tmp/perfil.rovel" --perfis 8 \
    --saida "$tmp/perfil.stl" 2>&1 >/dev/null)"
  if grep -E 'libQt6(Gui|Widgets|OpenGL)|libGL|librovel_janela' <<<"$carregadas"; then
    echo "rovel_check_package: batch mode loads the window's libraries" >&2
    return 1
  fi
  local janela
  janela="$(QT_QPA_PLATFORM=offscreen "$tmp/usr/bin/rovel" 2>&1 || true)"
  grep -q 'não oferece OpenGL' <<<"$janela" \
    || { echo "rovel_check_package: the window did not load: $janela" >&2; return 1; }
  rm -rf "$tmp"
}
