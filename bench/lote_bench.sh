#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Batch mode against the yardstick (bench/rovel_regua.cpp), as whole
# processes: read the profile, generate, write the file. bench/rodadas.py
# times them in interleaved rounds and gives each one's median, fastest and
# slowest run and largest and smallest peak memory; cmp checks that both
# wrote the same bytes.
# Prints Markdown tables:
#   1. the limit: the yardstick's STL and flat glTF (one buffer, one write,
#      on one and on two threads) against rovel's STL, GLB and 3MF of the
#      same welded mesh, at 101 x 36, 200 x 360, 1,000 x 360 and 10,000 x
#      360, with the machine's load before and after;
#   2. every format the yardstick writes, welded and not, against rovel.
#
#   bench/lote_bench.sh [BUILD_DIR] [--limite] [--grande]
#
# BUILD_DIR defaults to build/. Files go to /dev/shm when it exists (memory,
# so the disk's mood does not enter the figures), else to a temporary
# directory. --limite prints the first table only. --grande adds one run of
# rovel alone per format at 100,000 points x 360 copies (36 million
# vertices: about 2 GB of memory, and up to 4 GB of file).
set -euo pipefail

raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$raiz/build"
grande=0
so_limite=0
for a in "$@"; do
  case "$a" in
    --grande) grande=1 ;;
    --limite) so_limite=1 ;;
    *) build="$(cd "$a" && pwd)" ;;
  esac
done
rovel="$build/app/rovel"
regua="$build/bench/rovel_regua"
for p in "$rovel" "$regua"; do
  [ -x "$p" ] || { echo "falta $p: compile antes com -DROVEL_BENCH=ON (scripts/test.sh o faz)" >&2; exit 1; }
done
rodadas="$raiz/bench/rodadas.py"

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

# The same wall closed at both ends on the axis, N points in all: a closed
# vase, whose welded mesh is a closed surface.
vaso() {
  /usr/bin/python3 -c "
import math, sys
n = int(sys.argv[1])
print(0, n // 2 + 1)
for i in range(n - 2):
    print(100 + round(50 * math.sin(i / 37)), n // 2 - i)
print(0, n // 2 - n + 2)" "$1" > "v$1.txt"
}

# Times commands given as pairs of output file and command line: one line
# each of median, fastest, slowest (ms) and peak memory (MB).
mede() {
  /usr/bin/python3 "$rodadas" "$@"
}

# "median (fastest-slowest)" from one of mede's lines.
tempo() {
  awk '{ printf "%.0f (%.0f–%.0f)", $1, $2, $3 }' <<< "$1"
}
campo() {
  awk -v k="$2" '{ print $k }' <<< "$1"
}
razao() {
  awk -v a="$(campo "$1" 1)" -v b="$(campo "$2" 1)" 'BEGIN { printf "%.2f", a / b }'
}
rodadas_de() {
  [ "$1" -ge 10000 ] && echo 5 || echo 10
}

# "largest (smallest-largest)" peak memory from one of mede's lines.
pico() {
  awk '{ printf "%.0f (%.0f–%.0f)", $4, $5, $4 }' <<< "$1"
}
# The byte where a GLB's binary chunk begins: after the 12-byte header, the
# JSON chunk's 8-byte header and its length, and the binary chunk's header.
binario_glb() {
  echo $((20 + $(od -An -tu4 -j12 -N4 "$1") + 8))
}
carga() {
  cut -d' ' -f1-3 /proc/loadavg
}

# The limit: the yardstick's STL and flat glTF body (one buffer, one
# writev, on one and two threads) against rovel's STL, glTF and 3MF of the
# same welded mesh. The glTF at Z up and scale 1, as the yardstick makes it
# (no cost of its own): its binary chunk must be the yardstick's bytes. 3MF
# has no yardstick of its own (its zip and XML are lib3mf's), and is put
# against the STL's.
echo "carga no início (1, 5, 15 min): $(carga); $(nproc) núcleos"
echo
echo "| pontos x cópias | formato | limite, 1 fio (ms) | limite, 2 fios (ms) | rovel (ms) | rovel / limite 2 fios | pico rovel (MB) | pico limite 2 fios (MB) |"
echo "|---|---|---:|---:|---:|---:|---:|---:|"
for caso in "101 36" "200 360" "1000 360" "10000 360"; do
  read -r n c <<< "$caso"
  vaso "$n"
  mkdir -p r g
  linhas=()
  mapfile -t linhas < <(mede "$(rodadas_de "$n")" \
    g/s.stl "$regua --stl v$n.txt $c g/s.stl --fios 1" \
    g/s.stl "$regua --stl v$n.txt $c g/s.stl --fios 2" \
    r/s.stl "$rovel --perfil v$n.txt --perfis $c --saida r/s.stl" \
    g/s.bin "$regua --glb v$n.txt $c g/s.bin --fios 1" \
    g/s.bin "$regua --glb v$n.txt $c g/s.bin --fios 2" \
    r/s.glb "$rovel --perfil v$n.txt --perfis $c --saida r/s.glb --eixo z --escala 1" \
    r/s.3mf "$rovel --perfil v$n.txt --perfis $c --saida r/s.3mf")
  cmp -s r/s.stl g/s.stl || { echo "rovel e a régua gravaram STL diferentes ($n x $c)" >&2; exit 1; }
  cmp -s -i "$(binario_glb r/s.glb):0" r/s.glb g/s.bin \
    || { echo "rovel e a régua gravaram glTF diferentes ($n x $c)" >&2; exit 1; }
  rm -f r/s.* g/s.*
  echo "| $n x $c | stl | $(tempo "${linhas[0]}") | $(tempo "${linhas[1]}") | $(tempo "${linhas[2]}")" \
    "| $(razao "${linhas[2]}" "${linhas[1]}") | $(pico "${linhas[2]}") | $(pico "${linhas[1]}") |"
  echo "| $n x $c | glb | $(tempo "${linhas[3]}") | $(tempo "${linhas[4]}") | $(tempo "${linhas[5]}")" \
    "| $(razao "${linhas[5]}" "${linhas[4]}") | $(pico "${linhas[5]}") | $(pico "${linhas[4]}") |"
  echo "| $n x $c | 3mf (limite do stl) | | | $(tempo "${linhas[6]}")" \
    "| $(razao "${linhas[6]}" "${linhas[1]}") | $(pico "${linhas[6]}") | |"
done
echo
echo "carga no fim (1, 5, 15 min): $(carga)"
[ "$so_limite" = 1 ] && exit 0

echo
echo "| pontos x cópias | formato | rovel (ms) | régua (ms) | rovel / régua | pico rovel (MB) | pico régua (MB) |"
echo "|---|---|---:|---:|---:|---:|---:|"
for caso in "101 36" "1000 360" "10000 360"; do
  read -r n c <<< "$caso"
  perfil "$n"
  # Each format against the yardstick, and the mesh formats welded too. The
  # same file name in two folders: an OBJ names its material file after
  # itself. Unwelded mesh files need --separar, welding being rovel's default.
  mkdir -p r g
  for f in txt stl obj ply stl:s obj:s ply:s; do
    fmt=${f%%:s}
    solda=""
    separar=""
    [ "$f" != "$fmt" ] && solda=--soldar
    [ "$f" = "$fmt" ] && [ "$fmt" != txt ] && separar=--separar
    mapfile -t linhas < <(mede "$(rodadas_de "$n")" \
      "r/s.$fmt" "$rovel --perfil p$n.txt --perfis $c --formato $fmt --saida r/s.$fmt $solda $separar" \
      "g/s.$fmt" "$regua --$fmt p$n.txt $c g/s.$fmt $solda")
    cmp -s "r/s.$fmt" "g/s.$fmt" || { echo "rovel e a régua gravaram arquivos diferentes ($n x $c, $f)" >&2; exit 1; }
    rm -f "r/s.$fmt" "g/s.$fmt"
    echo "| $n x $c | $fmt $solda | $(tempo "${linhas[0]}") | $(tempo "${linhas[1]}") | $(razao "${linhas[0]}" "${linhas[1]}")" \
      "| $(campo "${linhas[0]}" 4) | $(campo "${linhas[1]}" 4) |"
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
