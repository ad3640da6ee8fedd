#!/usr/bin/python3
"""The mesh files of batch mode read back by readers that are not Rovel's:
meshio (STL, OBJ, PLY) and admesh (STL). For solids of known shape, checks
what the readers find (counts, boundary and non-manifold edges, boundary
loops, Euler characteristic, enclosed volume and its sign) against the shape
and against the check line rovel printed.

    leitores_malha.py ROVEL_EXECUTABLE
"""
import collections
import math
import os
import re
import subprocess
import sys
import tempfile

import meshio
import numpy

ROVEL = sys.argv[1]
COPIAS = 36
falhas = []


def confere(condicao, texto):
    if not condicao:
        falhas.append(texto)


def esfera(n, r):
    return [(round(r * math.sin(math.pi * i / (n - 1))), round(r * math.cos(math.pi * i / (n - 1))))
            for i in range(n)]


# name: profile, expected with --soldar (closed, Euler characteristic,
# boundary loops), volume of the solid of revolution the mesh approximates.
FORMAS = {
    "esfera": (esfera(37, 100), True, 2, 0, 4 / 3 * math.pi * 100 ** 3),
    "tubo": ([(60, 50), (60, 0), (60, -50)], False, 0, 2, None),
    "cone_aberto": ([(0, 100), (80, -100)], False, 1, 1, None),
    "cone_fechado": ([(0, 100), (80, -100), (0, -100)], True, 2, 0, math.pi * 80 ** 2 * 200 / 3),
}


def executa(pasta, *argumentos):
    ambiente = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    r = subprocess.run([ROVEL, *argumentos], cwd=pasta, env=ambiente, capture_output=True, text=True)
    confere(r.returncode == 0, f"rovel {argumentos}: exit {r.returncode}: {r.stderr}")
    m = re.fullmatch(r".*: (\d+) vértices, (\d+) triângulos, (\d+) arestas de borda, "
                     r"(\d+) arestas não-manifold, (fechada|aberta)\n", r.stdout)
    confere(m is not None, f"rovel {argumentos}: unexpected line {r.stdout!r}")
    return tuple(int(x) for x in m.groups()[:4]) + (m.group(5) == "fechada",) if m else None


def examina(pontos, triangulos):
    """Counts, edges, loops and signed volume of an indexed triangle mesh."""
    usos = collections.Counter()
    for a, b, c in triangulos:
        for de, para in ((a, b), (b, c), (c, a)):
            usos[(int(de), int(para))] += 1
    arestas = {tuple(sorted(e)) for e in usos}
    borda, nao_manifold = [], 0
    for a, b in arestas:
        ida, volta = usos[(a, b)], usos[(b, a)]
        if ida + volta == 1:
            borda.append((a, b))
        elif (ida, volta) != (1, 1):
            nao_manifold += 1
    # Boundary loops: connected pieces of the boundary edges.
    pai = {}

    def raiz(v):
        while pai.setdefault(v, v) != v:
            v = pai[v]
        return v

    for a, b in borda:
        pai[raiz(a)] = raiz(b)
    lacos = len({raiz(v) for v in pai})
    p = numpy.asarray(pontos, dtype=float)
    t = numpy.asarray(triangulos)
    volume = numpy.einsum("ij,ij->i", p[t[:, 0]], numpy.cross(p[t[:, 1]], p[t[:, 2]])).sum() / 6 if len(t) else 0.0
    return {"V": len(pontos), "F": len(triangulos), "E": len(arestas), "borda": len(borda),
            "nao_manifold": nao_manifold, "lacos": lacos, "volume": volume}


def admesh(arquivo):
    texto = subprocess.run(["admesh", arquivo], capture_output=True, text=True, check=True).stdout
    original = {}
    for nome, chave in (("Number of facets", "F"), ("Facets with 1 disconnected edge", "d1"),
                        ("Facets with 2 disconnected edges", "d2"), ("Facets with 3 disconnected edges", "d3")):
        original[chave] = int(re.search(re.escape(nome) + r"\s*:\s*(\d+)", texto).group(1))
    original["partes"] = int(re.search(r"Number of parts\s*:\s*(\d+)", texto).group(1))
    original["volume"] = float(re.search(r"Volume\s*:\s*([-\d.]+)", texto).group(1))
    original["invertidas"] = int(re.search(r"Facets reversed\s*:\s*(\d+)", texto).group(1))
    return original


with tempfile.TemporaryDirectory() as pasta:
    for nome, (perfil, fechada, euler, lacos, volume_solido) in FORMAS.items():
        with open(os.path.join(pasta, nome + ".txt"), "w") as f:
            f.write("".join(f"{x} {y}\n" for x, y in perfil))
        for formato in ("stl", "obj", "ply"):
            for soldar in (True, False):
                for inverter in (False, True):
                    saida = f"{nome}_{soldar}_{inverter}.{formato}"
                    args = ["--perfil", nome + ".txt", "--perfis", str(COPIAS), "--saida", saida]
                    args += ["--soldar"] * soldar + ["--inverter"] * inverter
                    linha = executa(pasta, *args)
                    if not linha:
                        continue
                    caminho = os.path.join(pasta, saida)
                    malha = meshio.read(caminho)
                    confere([c.type for c in malha.cells] == ["triangle"], f"{saida}: cells {malha.cells}")
                    m = examina(malha.points, malha.cells[0].data)
                    caso = f"{saida}: read {m}, printed {linha}"
                    # An STL has no shared vertices: the reader joins equal
                    # corners, so it always reads the welded mesh.
                    confere(m["F"] == linha[1], caso)
                    if soldar or formato != "stl":
                        confere((m["V"], m["borda"], m["nao_manifold"]) == linha[0:1] + linha[2:4], caso)
                    if soldar or formato == "stl":
                        confere(m["borda"] == 0 and m["nao_manifold"] == 0 if fechada else m["borda"] > 0, caso)
                        confere(linha[4] == fechada or not soldar, caso)
                        confere(m["V"] - m["E"] + m["F"] == euler, caso)
                        confere(m["lacos"] == lacos, caso)
                    if volume_solido:
                        # Faces drawn outward (the profile runs from the top
                        # down): positive volume, negative when reversed.
                        esperado = -volume_solido if inverter else volume_solido
                        confere(abs(m["volume"] - esperado) < 0.02 * volume_solido, caso)
                    if formato == "stl" and soldar:
                        a = admesh(caminho)
                        desconexas = a["d1"] + 2 * a["d2"] + 3 * a["d3"]
                        confere(a["F"] == linha[1] and desconexas == linha[2] and a["partes"] == 1,
                                f"{saida}: admesh {a}, printed {linha}")
                        if volume_solido:
                            confere(abs(a["volume"] - abs(m["volume"])) < 1e-4 * volume_solido,
                                    f"{saida}: admesh {a}, meshio {m}")
                            confere(a["invertidas"] == (linha[1] if inverter else 0), f"{saida}: admesh {a}")

for falha in falhas:
    print("FALHA:", falha)
print(f"{len(falhas)} falha(s)")
sys.exit(1 if falhas else 0)
