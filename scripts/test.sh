#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds with warnings as errors and runs every test.
# Window and OpenGL tests start their own X server (Xvfb), so no screen is needed.
#
# Three passes, each stopping the script at its first failure:
#   1. the normal build (build/) and the whole suite, then its Debian package
#      checked by lintian, desktop-file-validate and appstreamcli;
#   2. a build with AddressSanitizer and UndefinedBehaviorSanitizer
#      (build-sanitize/) and the whole suite again, where any sanitizer
#      report fails its test (options and leak suppressions: tests/CMakeLists.txt);
#   3. bounded fuzz runs (build-fuzz/, clang and libFuzzer) of generation and
#      export, from the seeds in tests/fuzz/corpus, and of the profile file
#      reader, from the seeds in tests/fuzz/corpus_perfil; then new random
#      sessions on the real window (build/tests/sessao_test, whose suite run
#      always plays the same one) for a minute, each seed printed.
# scripts/test.sh --rapido runs the first pass only, for quick iteration.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

rapido=false
for arg in "$@"; do
  case "$arg" in
    --rapido) rapido=true ;;
    *) echo "uso: $0 [--rapido]" >&2; exit 2 ;;
  esac
done

rovel_install_missing "${ROVEL_PACKAGES[@]}" "${ROVEL_PACKAGING_PACKAGES[@]}" "${ROVEL_TEST_PACKAGES[@]}"
rovel_install_gltf_validator

# Runs a tree's suite and adds its count to the closing summary.
testes_passados=0
rovel_ctest() {
  local log
  log="$(mktemp)"
  ctest --test-dir "$1" --output-on-failure --parallel "$(nproc)" | tee "$log"
  testes_passados=$((testes_passados + $(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)))
  rm -f "$log"
}
resumo() { echo "testes: $testes_passados passed, 0 failed"; }

echo "== Testes: build normal =="
rovel_build "$ROVEL_ROOT/build" -DBUILD_TESTING=ON -DROVEL_BENCH=ON -DROVEL_WERROR=ON
rovel_ctest "$ROVEL_ROOT/build"

echo "== Pacote Debian: lintian, desktop-file-validate, appstreamcli =="
rovel_check_package "$(rovel_package "$ROVEL_ROOT/build")"
testes_passados=$((testes_passados + 1))
if $rapido; then
  resumo
  exit 0
fi

echo "== Testes: build com sanitizers (ASan, UBSan) =="
rovel_build "$ROVEL_ROOT/build-sanitize" -DBUILD_TESTING=ON -DROVEL_SANITIZE=ON -DROVEL_WERROR=ON -DROVEL_BENCH=OFF
rovel_ctest "$ROVEL_ROOT/build-sanitize"

echo "== Fuzzing limitado: geração e exportação (libFuzzer) =="
rovel_build "$ROVEL_ROOT/build-fuzz" -DCMAKE_CXX_COMPILER=clang++ -DROVEL_FUZZ=ON -DROVEL_GUI=OFF \
  -DBUILD_TESTING=OFF -DROVEL_BENCH=OFF -DROVEL_WERROR=ON
# New inputs go to a scratch corpus in the build tree; the checked-in seeds
# are only read. Each export is fsynced, so a RAM-backed temporary directory
# keeps the runs fast. A crash, a hang (-timeout) or a memory blow-up stops
# the script with the reproducer in build-fuzz/.
mkdir -p "$ROVEL_ROOT/build-fuzz/corpus"
tmp_fuzz="${TMPDIR:-/tmp}"
[ -d /dev/shm ] && [ -w /dev/shm ] && tmp_fuzz=/dev/shm
TMPDIR="$tmp_fuzz" "$ROVEL_ROOT/build-fuzz/tests/fuzz/geracao_fuzz" \
  -max_total_time="${ROVEL_FUZZ_SEGUNDOS:-60}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$ROVEL_ROOT/build-fuzz/" \
  "$ROVEL_ROOT/build-fuzz/corpus" "$ROVEL_ROOT/tests/fuzz/corpus"
testes_passados=$((testes_passados + 1))

echo "== Fuzzing limitado: leitor de perfis (libFuzzer) =="
mkdir -p "$ROVEL_ROOT/build-fuzz/corpus_perfil"
"$ROVEL_ROOT/build-fuzz/tests/fuzz/perfil_fuzz" \
  -max_total_time="${ROVEL_FUZZ_SEGUNDOS_PERFIL:-30}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$ROVEL_ROOT/build-fuzz/perfil-" \
  "$ROVEL_ROOT/build-fuzz/corpus_perfil" "$ROVEL_ROOT/tests/fuzz/corpus_perfil"
testes_passados=$((testes_passados + 1))

echo "== Sessões aleatórias na janela =="
# ROVEL_SEMENTE=<seed> build/tests/sessao_test replays a session that failed.
fim=$((SECONDS + ${ROVEL_SESSAO_SEGUNDOS:-60}))
while [ "$SECONDS" -lt "$fim" ]; do
  XDG_CONFIG_HOME="$(mktemp -d)" ROVEL_SEMENTE=aleatoria ROVEL_EVENTOS=10000 QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$ROVEL_ROOT/build/tests/sessao_test" randomSessionKeepsTheModelWhole
done
testes_passados=$((testes_passados + 1))
resumo
