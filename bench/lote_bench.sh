#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Batch mode against the yardstick (bench/rovel_regua.cpp), as whole
# processes: read the profile, generate, write the file. For each size and
# format, hyperfine times both (outputs removed before every run, so neither
# pays for deleting the last one), /usr/bin/time -v gives peak memory, and
# cmp checks that both wrote the same bytes. Prints a Markdown table.
#
#   bench/lote_bench.sh [BUILD_DIR] [--grande]
#
# BUILD_DIR defaults to build/. Files go to /dev/shm when it exists (memory,
# so the disk's mood does not enter the figures), else to a temporary
# directory. --grande adds one run of rovel alone per format at 100,000
# points x 360 copies (36 million vertices: about 2 GB of memory, and up to
# 4 GB of file).
set -euo pipefail

raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$raiz/build"
grande=0
for a in "$@"; do
  case "$a" in
    --grande) grande=1 ;;
    *) build="$(cd "$a" && pwd)" ;;
  esac
done
rovel="$build/app/rovel"
regua="$build/bench/rovel_regua"
for p in "$rovel" "$regua"; do
  [ -x "$p" ] || { echo "falta $p: compile antes com -DROVEL_BENCH=ON (scripts/test.sh o faz)" >&2; exit 1; }
done
for p in hyperfine /usr/bin/time; do
  command -v "$p" >/dev/null || { echo "falta $p (scripts/common.sh instala)" >&2; exit 1; }
done

base=/dev/shm
[ -d "$base" ] && [ -w "$base" ] || base="${TMPDIR:-/tmp}"
pasta="$(mktemp -d "$base/rovel_bench.XXXXXX")"
trap 'rm -rf "$pasta"' EXIT
cd "$pasta"

# A wavy vase wall, never on the axis: every point makes triangles.
perfil() {
  /usr/bin/python3 -c "
import math, sys
n = int(sys.argv[1])
for i in range(n):
    print(100 + round(50 * math.sin(i / 37)), n // 2 - i)" "$1" > "p$1.txt"
}

# Peak resident memory of one run, in MB.
pico() {
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident/ { printf "%.0f", $2 / 1024 }'
}

media_ms() {
  /usr/bin/python3 -c "import json, sys; print(round(json.load(open(sys.argv[1]))['results'][$2]['mean'] * 1000))" "$1"
}

casos=("101 36" "1000 360" "10000 360")

echo "| pontos x cópias | formato | rovel (ms) | régua (ms) | rovel / régua | pico rovel (MB) | pico régua (MB) |"
echo "|---|---|---:|---:|---:|---:|---:|"
for caso in "${casos[@]}"; do
  read -r n c <<< "$caso"
  perfil "$n"
  execucoes=10
  [ "$n" -ge 10000 ] && execucoes=5
  # Each format against the yardstick, and the mesh formats welded too. The
  # same file name in two folders: an OBJ names its material file after
  # itself. Unwelded mesh files need --separar, welding being rovel's default.
  mkdir -p r g
  for f in txt stl obj ply stl:s obj:s ply:s; do
    fmt=${f%%:s}
    solda=()
    separar=()
    [ "$f" != "$fmt" ] && solda=(--soldar)
    [ "$f" = "$fmt" ] && [ "$fmt" != txt ] && separar=(--separar)
    lote=("$rovel" --perfil "p$n.txt" --perfis "$c" --formato "$fmt" --saida "r/s.$fmt" "${solda[@]}" "${separar[@]}")
    simples=("$regua" "--$fmt" "p$n.txt" "$c" "g/s.$fmt" "${solda[@]}")
    hyperfine -N -w 1 -r "$execucoes" --prepare "rm -f r/s.$fmt" --prepare "rm -f g/s.$fmt" --export-json t.json \
      "${lote[*]}" "${simples[*]}" >/dev/null
    cmp -s "r/s.$fmt" "g/s.$fmt" || { echo "rovel e a régua gravaram arquivos diferentes ($n x $c, $f)" >&2; exit 1; }
    r=$(media_ms t.json 0)
    g=$(media_ms t.json 1)
    rm -f "r/s.$fmt" "g/s.$fmt"
    pr=$(pico "${lote[@]}")
    rm -f "r/s.$fmt"
    pg=$(pico "${simples[@]}")
    rm -f "g/s.$fmt"
    razao=$(awk -v r="$r" -v g="$g" 'BEGIN { printf "%.2f", r / g }')
    echo "| $n x $c | $fmt ${solda[*]} | $r | $g | $razao | $pr | $pg |"
  done
  # 3MF and glTF are written by their libraries, which the yardstick does
  # not repeat: rovel alone.
  for f in 3mf glb; do
    lote=("$rovel" --perfil "p$n.txt" --perfis "$c" --formato "$f" --saida "s.$f" --soldar)
    hyperfine -N -w 1 -r "$execucoes" --prepare "rm -f s.$f" --export-json t.json "${lote[*]}" >/dev/null
    r=$(media_ms t.json 0)
    rm -f "s.$f"
    pr=$(pico "${lote[@]}")
    rm -f "s.$f"
    echo "| $n x $c | $f --soldar | $r | | | $pr | |"
  done
done

if [ "$grande" = 1 ]; then
  perfil 100000
  for f in txt stl obj ply 3mf glb; do
    medida=$(/usr/bin/time -f "%e %M" "$rovel" --perfil p100000.txt --perfis 360 --formato "$f" --saida "r.$f" \
      2>&1 >/dev/null | tail -1)
    rm -f "r.$f"
    read -r segundos kb <<< "$medida"
    echo "| 100000 x 360 | $f | $(awk -v s="$segundos" 'BEGIN { printf "%.0f", s * 1000 }') | | | $((kb / 1024)) | |"
  done
fi
