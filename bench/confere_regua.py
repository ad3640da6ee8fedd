#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The yardstick of batch mode must write the very bytes rovel writes, or its
timings compare two different jobs. Runs both on a table of profiles (closed
and open, drawn either way, with points on the axis and repeated points) in
every format the yardstick knows, welded and not, and compares the files;
the STL and the flat glTF's binary chunk, the limit's one-buffer writers,
on one thread and on two.

    confere_regua.py ROVEL_EXECUTABLE ROVEL_REGUA_EXECUTABLE
"""
import os
import subprocess
import sys
import tempfile

ROVEL, REGUA = sys.argv[1], sys.argv[2]
PERFIS = {
    "vaso": [(0, 100), (30, 100), (45, 60), (35, 20), (60, -60), (50, -100), (0, -100)],
    "vaso_subindo": [(0, -100), (50, -100), (60, -60), (35, 20), (45, 60), (30, 100), (0, 100)],
    "tubo": [(60, 50), (60, 0), (60, -50)],
    "repetidos": [(0, 80), (40, 80), (40, 80), (70, 0), (40, -80), (0, -80)],
    "anel": [(50, 10), (70, 10), (70, -10), (50, -10), (50, 10)],
    "abajur_subindo": [(60, 0), (40, 60), (30, 90)],
    "onda": [(100 + round(50 * __import__("math").sin(i / 37)), 500 - i) for i in range(1000)],
}
falhas = 0
with tempfile.TemporaryDirectory() as pasta:
    for lado in ("rovel", "regua"):
        os.mkdir(os.path.join(pasta, lado))
    for nome, pontos in PERFIS.items():
        perfil = os.path.join(pasta, nome + ".txt")
        with open(perfil, "w") as f:
            f.write("".join(f"{x} {y}\n" for x, y in pontos))
        for copias in (4, 7, 36):
            for formato in ("txt", "stl", "obj", "ply"):
                for soldar in ((False,) if formato == "txt" else (False, True)):
                    # The same name in two folders: an OBJ names its
                    # material file after itself.
                    a, b = os.path.join(pasta, "rovel", "solido"), os.path.join(pasta, "regua", "solido")
                    extra = ["--soldar"] if soldar else []
                    separar = ["--separar"] if formato != "txt" and not soldar else []
                    subprocess.run([ROVEL, "--perfil", perfil, "--perfis", str(copias), "--formato", formato,
                                    "--saida", a, *extra, *separar], check=True, capture_output=True)
                    # The STL is the one-buffer writer, on one thread and on two.
                    for fios in ((1, 2) if formato == "stl" else (1,)):
                        subprocess.run([REGUA, "--" + formato, perfil, str(copias), b, *extra,
                                        "--fios", str(fios)], check=True)
                        with open(a, "rb") as fa, open(b, "rb") as fb:
                            if fa.read() != fb.read():
                                falhas += 1
                                print(f"FALHA: {nome} x {copias}, {formato}{' --soldar' if soldar else ''}, "
                                      f"{fios} fio(s): bytes differ")
        # The flat glTF's binary chunk, the yardstick's --glb, at its Z up
        # and scale 1: after the 12-byte header, the JSON chunk (its length
        # at byte 12, after its own 8-byte header) and the binary chunk's
        # header.
        for copias in (4, 7, 36):
            a, b = os.path.join(pasta, "rovel", "solido.glb"), os.path.join(pasta, "regua", "solido.bin")
            subprocess.run([ROVEL, "--perfil", perfil, "--perfis", str(copias), "--saida", a, "--eixo", "z",
                            "--escala", "1"], check=True, capture_output=True)
            for fios in (1, 2):
                subprocess.run([REGUA, "--glb", perfil, str(copias), b, "--fios", str(fios)], check=True)
                with open(a, "rb") as fa, open(b, "rb") as fb:
                    glb = fa.read()
                    inicio = 20 + int.from_bytes(glb[12:16], "little") + 8
                    if glb[inicio:] != fb.read():
                        falhas += 1
                        print(f"FALHA: {nome} x {copias}, glb, {fios} fio(s): bytes differ")
print(f"{falhas} falha(s)")
sys.exit(1 if falhas else 0)
