#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The mesh files of batch mode read back by programs that are not Rovel:
meshio (STL, OBJ, PLY), admesh (STL), PrusaSlicer's command line (STL, OBJ,
3MF: manifold, volume, size, parts, reversed facets), Blender's importers
run headless (STL, OBJ, PLY, GLB: vertices, boundary edges, flipped faces,
names, materials) and the Khronos glTF validator (GLB). For a table of
profiles whose shape is known, checks what the readers find against the
shape and against the line rovel printed; and the names and metadata each
format carries.

    leitores_malha.py ROVEL_EXECUTABLE GLTF_VALIDATOR_DIR BLENDER
"""
import collections
import json
import math
import os
import re
import subprocess
import sys
import tempfile
import zipfile
import zlib
import xml.etree.ElementTree as ET

import meshio
import numpy

ROVEL, VALIDADOR, BLENDER = sys.argv[1], sys.argv[2], sys.argv[3]
falhas = []


def confere(condicao, texto):
    if not condicao:
        falhas.append(texto)


def esfera(n, r):
    return [(round(r * math.sin(math.pi * i / (n - 1))), round(r * math.cos(math.pi * i / (n - 1))))
            for i in range(n)]


def volume_esfera(r):
    return 4 / 3 * math.pi * r ** 3


# name: profile, copies, the word with --soldar, Euler characteristic, the
# volume of the solid the mesh approximates (or None), and whether only the
# welded STL is tried (the large case).
FORMAS = {
    "esfera_desce": (esfera(37, 100), 36, "fechada", 2, volume_esfera(100), False),
    "esfera_sobe": (esfera(37, 100)[::-1], 36, "fechada", 2, volume_esfera(100), False),
    "vaso": ([(0, 100), (30, 100), (45, 60), (35, 20), (60, -60), (50, -100), (0, -100)], 36, "fechada", 2,
             None, False),
    "anel": ([(50, 10), (70, 10), (70, -10), (50, -10), (50, 10)], 36, "fechada", 0, None, False),
    "cone": ([(0, 100), (80, -100), (0, -100)], 36, "fechada", 2, None, False),
    "tubo": ([(60, 50), (60, 0), (60, -50)], 36, "aberta", 0, None, False),
    "abajur_subindo": ([(60, 0), (40, 60), (30, 90)], 36, "aberta", 0, None, False),
    "junto_ao_eixo": ([(0, 100), (40, 100), (40, 40), (1, 1), (0, 0)], 360, "fechada", 2, None, False),
    "pinca": ([(0, 100), (40, 100), (40, 20), (0, 0), (40, -20), (40, -100), (0, -100)], 36, "não-manifold", 3,
              None, False),
    "cruza": ([(0, 100), (60, 100), (20, 0), (60, -100), (20, 100), (0, -100)], 36, "autointersectante", 2,
              None, False),
    "esfera_grande": (esfera(10000, 4000), 360, "fechada", 2, volume_esfera(4000), True),
    # Half a sphere closed by its two flat ends, and a cup's wall of 2 mm:
    # the profile file's lines ask for them (CABECALHOS).
    "meia_esfera_tampada": (esfera(37, 100), 36, "fechada", 2, volume_esfera(100) / 2, False),
    "copo_parede": ([(0, -30), (30, -30), (30, 30)], 36, "fechada", 2, math.pi * (30 ** 2 * 60 - 28 ** 2 * 58),
                    False),
}
CABECALHOS = {"meia_esfera_tampada": "# ângulo: 180\n", "copo_parede": "# espessura: 2\n"}
# Profiles that make no triangle, or no volume: refused with the reason,
# nothing written.
VAZIAS = {"um_ponto": ([(30, 0)], 36, "vazia"), "eixo": ([(0, 50), (0, -50)], 36, "vazia"),
          "uma_copia": (esfera(9, 50), 1, "pelo menos 3 cópias"), "duas_copias": (esfera(9, 50), 2, "pelo menos 3 cópias")}

# An open surface (boundary edges) is given no volume.
LINHA = re.compile(r"(.*): (\d+) vértices, (\d+) triângulos, (\d+) arestas de borda, (\d+) arestas não-manifold, "
                   r"(\d+) vértices não-manifold, (\d+) componentes, (?:volume (\S+), )?caixa \[(\S+), (\S+)\] x "
                   r"\[(\S+), (\S+)\] x \[(\S+), (\S+)\], (\S+)\n")


def executa(pasta, *argumentos):
    ambiente = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    return subprocess.run([ROVEL, *argumentos], cwd=pasta, env=ambiente, capture_output=True, text=True)


def linha(r, argumentos):
    m = LINHA.fullmatch(r.stdout)
    confere(r.returncode == 0 and m is not None, f"rovel {argumentos}: exit {r.returncode}: {r.stdout!r} {r.stderr}")
    if not m:
        return None
    g = m.groups()
    return {"V": int(g[1]), "F": int(g[2]), "borda": int(g[3]), "nao_manifold": int(g[4]), "vnm": int(g[5]),
            "componentes": int(g[6]), "volume": None if g[7] is None else float(g[7]), "caixa": [float(x) for x in g[8:14]], "palavra": g[14]}


def examina(pontos, triangulos):
    """Counts, edges and signed volume of an indexed triangle mesh."""
    usos = collections.Counter()
    for a, b, c in triangulos:
        for de, para in ((a, b), (b, c), (c, a)):
            usos[(int(de), int(para))] += 1
    arestas = {tuple(sorted(e)) for e in usos}
    borda = nao_manifold = 0
    for a, b in arestas:
        ida, volta = usos[(a, b)], usos[(b, a)]
        if ida + volta == 1:
            borda += 1
        elif (ida, volta) != (1, 1):
            nao_manifold += 1
    p = numpy.asarray(pontos, dtype=float)
    t = numpy.asarray(triangulos)
    volume = numpy.einsum("ij,ij->i", p[t[:, 0]], numpy.cross(p[t[:, 1]], p[t[:, 2]])).sum() / 6 if len(t) else 0.0
    return {"V": len(pontos), "F": len(triangulos), "E": len(arestas), "borda": borda,
            "nao_manifold": nao_manifold, "volume": volume}


def admesh(arquivo):
    texto = subprocess.run(["admesh", arquivo], capture_output=True, text=True, check=True).stdout
    r = {}
    for nome, chave in (("Number of facets", "F"), ("Facets with 1 disconnected edge", "d1"),
                        ("Facets with 2 disconnected edges", "d2"), ("Facets with 3 disconnected edges", "d3"),
                        ("Number of parts", "partes"), ("Facets reversed", "invertidas")):
        r[chave] = int(re.search(re.escape(nome) + r"\s*:\s*(\d+)", texto).group(1))
    r["volume"] = float(re.search(r"Volume\s*:\s*([-\d.]+)", texto).group(1))
    return r


def prusa(arquivo):
    """What `prusa-slicer --info` says of a file: its key = value lines."""
    r = subprocess.run(["prusa-slicer", "--info", arquivo], capture_output=True, text=True)
    confere(r.returncode == 0, f"prusa-slicer --info {arquivo}: exit {r.returncode}: {r.stderr[-500:]}")
    return dict(re.findall(r"^(\w+) = (.*)$", r.stdout, re.M))


def confere_prusa(arquivo, l, altura, em_pe):
    """A closed solid: manifold, nothing repaired, the volume the line says and
    standing on Z (its height the profile's) when written Z-up."""
    p = prusa(arquivo)
    caso = f"{arquivo}: prusa-slicer {p}, rovel {l}"
    confere(p.get("manifold") == "yes", caso)
    for reparo in ("open_edges", "facets_reversed", "backwards_edges", "edges_fixed", "degenerate_facets"):
        confere(int(float(p.get(reparo, 0))) == 0, caso + f" ({reparo})")
    confere(int(p.get("number_of_parts", "0").strip()) == l["componentes"], caso)
    # PrusaSlicer sums the volume in single precision: over millions of
    # facets it drifts by a percent or so.
    tolerancia = 2e-2 if l["F"] > 1000000 else 1e-4
    confere(abs(float(p["volume"]) - l["volume"]) <= tolerancia * l["volume"], caso)
    if em_pe:
        confere(abs(float(p["size_z"]) - altura) < 1e-3 * altura, caso)


def confere_meshio(caminho, formato, soldar, inverter, l, euler, volume_solido, caso, nota):
    malha = meshio.read(caminho)
    confere([c.type for c in malha.cells] == ["triangle"], f"{caso}: cells {malha.cells}")
    m = examina(malha.points, malha.cells[0].data)
    caso += f": read {m}"
    confere(m["F"] == l["F"], caso)
    # The line describes the file as readers that join corners by position
    # see it. An STL has no shared vertices: meshio joins equal corners, so
    # it reads just that; OBJ and PLY it reads by their indices, which the
    # welded files share and --separar keeps apart, as the note then says.
    if soldar or formato == "stl":
        confere((m["V"], m["borda"], m["nao_manifold"]) == (l["V"], l["borda"], l["nao_manifold"]), caso)
        confere(not nota, f"{caso}: note {nota!r}")
    elif m["V"] != l["V"]:
        confere(f"o arquivo guarda {m['V']} vértices para {l['V']} posições" in nota, f"{caso}: note {nota!r}")
    if soldar:
        confere(m["V"] - m["E"] + m["F"] == euler, caso)
    confere((l["volume"] is None) == (l["borda"] > 0), caso)
    if l["volume"] is not None:
        confere(abs(m["volume"] - l["volume"]) <= 1e-4 * abs(l["volume"]) + 1e-6, caso)
    if volume_solido and soldar:
        esperado = -volume_solido if inverter else volume_solido
        confere(abs(m["volume"] - esperado) < 0.02 * volume_solido, caso)


def confere_longe_do_eixo(caminho, inverter, caso):
    """An open surface, read back: every face points away from the axis (Z),
    or every one towards it when reversed on request."""
    malha = meshio.read(caminho)
    p, t = malha.points, malha.cells[0].data
    n = numpy.cross(p[t[:, 1]] - p[t[:, 0]], p[t[:, 2]] - p[t[:, 0]])
    centro = p[t].mean(axis=1)
    radial = n[:, 0] * centro[:, 0] + n[:, 1] * centro[:, 1]
    confere(bool((radial < 0).all() if inverter else (radial > 0).all()), f"{caso}: faces towards the axis")


def json_glb(caminho):
    """The JSON chunk of a binary glTF."""
    with open(caminho, "rb") as f:
        dados = f.read()
    tamanho = int.from_bytes(dados[12:16], "little")
    return json.loads(dados[20:20 + tamanho])


def valida_glb(arquivos):
    """Errors and warnings of the Khronos validator for each file."""
    programa = ("const v = require(process.argv[1] + '/node_modules/gltf-validator'); const fs = require('fs');"
                "Promise.all(process.argv.slice(2).map(f => v.validateBytes(new Uint8Array(fs.readFileSync(f)))"
                ".then(r => [f, r.issues.numErrors, r.issues.numWarnings, r.issues.messages.slice(0, 3)])))"
                ".then(r => console.log(JSON.stringify(r)));")
    r = subprocess.run(["node", "-e", programa, VALIDADOR, *arquivos], capture_output=True, text=True)
    confere(r.returncode == 0, f"gltf-validator: {r.stderr[-500:]}")
    return json.loads(r.stdout) if r.returncode == 0 else []


# Run inside Blender: imports each file into an empty scene and prints, as
# JSON, what Blender holds: vertices, faces, boundary and non-manifold edges,
# faces whose normal bmesh turns when it makes them consistent and outward,
# the signed volume, the objects' and materials' names.
NO_BLENDER = r"""
import json, sys
import numpy
# Debian's Blender 3.4 glTF importer still uses numpy.bool, gone from numpy.
if not hasattr(numpy, "bool"):
    numpy.bool = bool
import bmesh, bpy
importa = {"stl": bpy.ops.import_mesh.stl, "obj": bpy.ops.wm.obj_import, "ply": bpy.ops.import_mesh.ply,
           "glb": bpy.ops.import_scene.gltf}
resultado = {}
for arquivo in sys.argv[sys.argv.index("--") + 1:]:
    bpy.ops.wm.read_factory_settings(use_empty=True)
    importa[arquivo.rsplit(".", 1)[1]](filepath=arquivo)
    objetos = [o for o in bpy.context.scene.objects if o.type == "MESH"]
    bm = bmesh.new()
    for o in objetos:
        bm.from_mesh(o.data)
    antes = [f.normal.copy() for f in bm.faces]
    volume = bm.calc_volume(signed=True)
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    virados = sum(1 for f, n in zip(bm.faces, antes) if f.normal.dot(n) < 0)
    resultado[arquivo] = {"V": len(bm.verts), "F": len(bm.faces),
                          "borda": sum(1 for e in bm.edges if e.is_boundary),
                          "nao_manifold": sum(1 for e in bm.edges if not e.is_manifold and not e.is_boundary),
                          "virados": virados, "volume": volume, "objetos": [o.name for o in objetos],
                          "materiais": [m.name for o in objetos for m in o.data.materials if m]}
print("JSON" + json.dumps(resultado))
"""


def blender(arquivos):
    """What Blender reads from each file, in one headless run."""
    with tempfile.NamedTemporaryFile("w", suffix=".py") as programa:
        programa.write(NO_BLENDER)
        programa.flush()
        r = subprocess.run([BLENDER, "-b", "--factory-startup", "--python-exit-code", "1", "--python", programa.name,
                            "--", *arquivos], capture_output=True, text=True)
    saida = [x for x in r.stdout.splitlines() if x.startswith("JSON")]
    confere(r.returncode == 0 and saida, f"blender: exit {r.returncode}: {(r.stdout + r.stderr)[-800:]}")
    return json.loads(saida[0][4:]) if saida else {}


def confere_blender(lidos, esperados):
    """Blender's mesh against the line, by the note's count where the file
    keeps corners apart; a closed solid's faces all agree with what bmesh
    takes as outward (all disagree when reversed on request)."""
    for caminho, (l, nota, nome, material) in esperados.items():
        b = lidos.get(caminho)
        caso = f"{os.path.basename(caminho)}: blender {b}, rovel {l}"
        if b is None:
            confere(False, caso)
            continue
        confere(b["F"] == l["F"], caso)
        separados = re.search(r"(\d+) vértices", nota)
        if separados:
            confere(b["V"] == int(separados.group(1)), caso + f", note {nota!r}")
        else:
            confere((b["V"], b["borda"], b["nao_manifold"]) == (l["V"], l["borda"], l["nao_manifold"]), caso)
        if l["palavra"] in ("fechada", "invertida") and not separados:
            confere(b["virados"] == (l["F"] if l["palavra"] == "invertida" else 0), caso)
            confere((b["volume"] > 0) == (l["volume"] > 0), caso)
        confere(b["objetos"] == [nome], caso + " (object name)")
        confere(b["materiais"] == ([material] if material else []), caso + " (material)")


def confere_metadados(pasta):
    """What each format says besides the mesh: the profile's name, the
    program, the date and a thumbnail in 3MF; an OBJ's material beside it;
    glTF's generator and names; PLY's comments."""
    with open(os.path.join(pasta, "taça.txt"), "w") as f:
        f.write("0 0\n40 0\n40 60\n0 60\n")
    ambiente = dict(os.environ, SOURCE_DATE_EPOCH="1765843200")
    for formato in ("3mf", "obj", "ply", "glb"):
        r = subprocess.run([ROVEL, "--perfil", "taça.txt", "--saida", f"copa.{formato}"], cwd=pasta, env=ambiente,
                           capture_output=True, text=True)
        confere(r.returncode == 0, f"copa.{formato}: {r.stderr}")
    with zipfile.ZipFile(os.path.join(pasta, "copa.3mf")) as z:
        modelo = ET.fromstring(z.read("3D/3dmodel.model"))
        rels = z.read("_rels/.rels").decode()
        png = z.read("Metadata/thumbnail.png")
    ns = "{http://schemas.microsoft.com/3dmanufacturing/core/2015/02}"
    meta = {m.get("name"): m.text for m in modelo.findall(ns + "metadata")}
    confere(meta.get("Title") == "taça" and re.fullmatch(r"Rovel \d+\.\d+(\.\d+)?", meta.get("Application", ""))
            and meta.get("CreationDate") == "2025-12-16", f"copa.3mf: metadata {meta}")
    confere("relationships/metadata/thumbnail" in rels and "/Metadata/thumbnail.png" in rels, f"copa.3mf: {rels}")
    # The thumbnail: a 256 x 256 RGBA PNG whose pixels decode, some opaque.
    confere(png[:8] == b"\x89PNG\r\n\x1a\n" and png[16:26] == b"\0\0\1\0\0\0\1\0\x08\x06", "copa.3mf: thumbnail header")
    tamanho = int.from_bytes(png[33:37], "big")
    linhas = zlib.decompress(png[41:41 + tamanho])
    confere(len(linhas) == 256 * (1 + 4 * 256) and 255 in linhas[1 + 3::4], "copa.3mf: thumbnail pixels")
    obj = open(os.path.join(pasta, "copa.obj"), encoding="utf-8").read().splitlines()
    confere(obj[1:3] == ["mtllib copa.mtl", "o taça"] and "usemtl Rovel" in obj, f"copa.obj: {obj[:3]}")
    mtl = open(os.path.join(pasta, "copa.mtl")).read()
    confere("newmtl Rovel\n" in mtl and "\nKd 1 1 1\n" in mtl, f"copa.mtl: {mtl!r}")
    with open(os.path.join(pasta, "copa.ply"), "rb") as f:
        cabecalho = f.read(200)
    confere(re.search(rb"\ncomment Rovel \S+: solido de revolucao\ncomment taca\n", cabecalho), f"copa.ply: {cabecalho}")
    j = json_glb(os.path.join(pasta, "copa.glb"))
    confere(j["asset"]["generator"].startswith("Rovel ") and j["nodes"][0]["name"] == "taça"
            and j["meshes"][0]["name"] == "taça", f"copa.glb: {j['asset']} {j['nodes']}")


with tempfile.TemporaryDirectory() as pasta:
    glbs = []
    no_blender = {}
    linhas = {}
    for nome, (perfil, copias, palavra, euler, volume_solido, grande) in FORMAS.items():
        with open(os.path.join(pasta, nome + ".txt"), "w", encoding="utf-8") as f:
            f.write(CABECALHOS.get(nome, "") + "".join(f"{x} {y}\n" for x, y in perfil))
        altura = max(y for _, y in perfil) - min(y for _, y in perfil)
        combinacoes = [("stl", True, False)] if grande else [
            (formato, soldar, inverter) for formato in ("stl", "obj", "ply", "3mf", "glb")
            for soldar in (True, False) for inverter in (False, True)
            if soldar or not inverter]
        for formato, soldar, inverter in combinacoes:
            saida = f"{nome}_{soldar}_{inverter}.{formato}"
            args = ["--perfil", nome + ".txt", "--perfis", str(copias), "--saida", saida]
            # Welded is the default; --separar gives one vertex per profile
            # point and copy.
            args += ["--separar"] * (not soldar) + ["--inverter"] * inverter
            r = executa(pasta, *args)
            l = linha(r, args)
            if not l:
                continue
            caminho = os.path.join(pasta, saida)
            caso = f"{saida}: printed {l}"
            # The same word welded or not: the readers join the corners.
            esperada = "invertida" if inverter and palavra == "fechada" else palavra
            confere(l["palavra"] == esperada, caso)
            linhas[(nome, formato, soldar, inverter)] = r.stdout.split(": ", 1)[1]
            if volume_solido:
                escala = 1e-9 if formato == "glb" else 1
                confere(abs(abs(l["volume"]) - volume_solido * escala) < 0.02 * volume_solido * escala, caso)
            em_pe = formato != "glb"
            if em_pe:
                confere(abs(l["caixa"][5] - l["caixa"][4] - altura) < 1e-3 * altura, caso + " (height on Z)")
            if formato in ("stl", "obj", "ply") and not grande:
                nota = "\n".join(x for x in r.stderr.splitlines() if x.startswith("rovel: nota:") and "guarda" in x)
                confere_meshio(caminho, formato, soldar, inverter, l, euler, volume_solido, caso, nota)
            if formato == "stl" and soldar and not grande:
                a = admesh(caminho)
                desconexas = a["d1"] + 2 * a["d2"] + 3 * a["d3"]
                confere(a["F"] == l["F"] and desconexas == l["borda"], f"{saida}: admesh {a}, printed {l}")
                if l["palavra"] == "fechada":
                    confere(a["invertidas"] == (l["F"] if inverter else 0) and a["partes"] == 1,
                            f"{saida}: admesh {a}")
                    confere(abs(a["volume"] - abs(l["volume"])) < 1e-4 * abs(l["volume"]), f"{saida}: admesh {a}")
            if formato in ("stl", "obj", "3mf") and soldar and not inverter and l["palavra"] == "fechada":
                confere_prusa(caminho, l, altura, em_pe)
            if palavra == "aberta" and soldar and formato in ("stl", "obj", "ply"):
                confere_longe_do_eixo(caminho, inverter, caso)
            if formato == "glb":
                glbs.append(caminho)
                confere(json_glb(caminho)["materials"][0].get("doubleSided", False) == (palavra == "aberta"),
                        f"{caso}: doubleSided")
            if formato != "3mf" and not grande:
                nota = "\n".join(x for x in r.stderr.splitlines() if x.startswith("rovel: nota:") and "guarda" in x)
                # Blender names an STL's or PLY's object after the file, the
                # others after the name they carry: the profile's.
                objeto = saida[:-4] if formato in ("stl", "ply") else nome
                no_blender[caminho] = (l, nota, objeto, "Rovel" if formato in ("obj", "glb") else None)

    # Welded or not, an STL is the same bytes (it keeps no shared corners),
    # and gets the same line.
    for (nome, formato, soldar, inverter), texto in linhas.items():
        if formato == "stl" and not soldar:
            with open(os.path.join(pasta, f"{nome}_False_False.stl"), "rb") as a, \
                    open(os.path.join(pasta, f"{nome}_True_False.stl"), "rb") as b:
                confere(a.read() == b.read(), f"{nome}: welded and unwelded STL differ")
            confere(texto == linhas[(nome, "stl", True, False)], f"{nome}: {texto!r}")

    # Smooth normals: the readers take the normals, and the validator the file.
    for nome in ("vaso", "esfera_sobe", "cone"):
        perfil, copias, palavra = FORMAS[nome][0], FORMAS[nome][1], FORMAS[nome][2]
        for formato in ("obj", "ply", "glb"):
            saida = f"{nome}_suave.{formato}"
            args = ["--perfil", nome + ".txt", "--perfis", str(copias), "--soldar", "--suave", "--saida", saida]
            r = executa(pasta, *args)
            l = linha(r, args)
            if not l:
                continue
            caminho = os.path.join(pasta, saida)
            confere(l["palavra"] == palavra, f"{saida}: printed {l}")
            nota = "\n".join(x for x in r.stderr.splitlines() if x.startswith("rovel: nota:") and "guarda" in x)
            no_blender[caminho] = (l, nota, saida[:-4] if formato == "ply" else nome,
                                   None if formato == "ply" else "Rovel")
            if formato == "glb":
                glbs.append(caminho)
                continue
            if formato == "obj":
                # meshio reads no OBJ whose normals outnumber its vertices:
                # the slicer reads it, and finds the same closed solid.
                confere_prusa(caminho, l, 0, False)
                continue
            malha = meshio.read(caminho)
            confere(sum(len(c.data) for c in malha.cells) == l["F"], f"{saida}: {malha}")
            # One vertex a position, creases and all: the surface read by
            # the file's indices is the closed one the line describes.
            m = examina(malha.points, malha.cells[0].data)
            confere((m["V"], m["borda"], m["nao_manifold"]) == (l["V"], l["borda"], l["nao_manifold"]),
                    f"{saida}: read {m}, printed {l}")
            normais = numpy.column_stack([malha.point_data[k] for k in ("nx", "ny", "nz")])
            confere(numpy.allclose(numpy.linalg.norm(normais, axis=1), 1, atol=1e-5), f"{saida}: normals {normais[:3]}")

    for nome, (perfil, copias, motivo) in VAZIAS.items():
        with open(os.path.join(pasta, nome + ".txt"), "w") as f:
            f.write("".join(f"{x} {y}\n" for x, y in perfil))
        for formato in ("stl", "obj", "ply", "3mf", "glb"):
            saida = f"{nome}.{formato}"
            r = executa(pasta, "--perfil", nome + ".txt", "--perfis", str(copias), "--soldar", "--saida", saida)
            confere(r.returncode == 2 and motivo in r.stderr and not os.path.exists(os.path.join(pasta, saida)),
                    f"{saida}: exit {r.returncode}, {r.stdout!r} {r.stderr!r}")

    # A chess pawn's default 3MF slices whole, to its top layer: unwelded,
    # its thin top once lost a millimetre to empty layers.
    peao = [(0, 0), (30, 0), (30, 6), (24, 10), (14, 14), (12, 40), (10, 60), (18, 64), (18, 68), (9, 72),
            (12, 80), (12, 90), (8, 96), (0, 98)]
    with open(os.path.join(pasta, "peao.txt"), "w") as f:
        f.write("".join(f"{x} {y}\n" for x, y in peao))
    r = executa(pasta, "--perfil", "peao.txt", "--perfis", "36", "--saida", "peao.3mf")
    confere(r.returncode == 0, f"peao.3mf: {r.stderr}")
    fatia = subprocess.run(["prusa-slicer", "--export-gcode", "--output", os.path.join(pasta, "peao.gcode"),
                            os.path.join(pasta, "peao.3mf")], capture_output=True, text=True)
    confere(fatia.returncode == 0 and "Empty layer" not in fatia.stdout + fatia.stderr,
            f"peao.3mf sliced: {fatia.returncode} {(fatia.stdout + fatia.stderr)[-500:]}")
    if fatia.returncode == 0:
        with open(os.path.join(pasta, "peao.gcode")) as f:
            topo = max(float(z) for z in re.findall(r"^G1 Z([0-9.]+)", f.read(), re.M))
        confere(abs(topo - 98) < 0.5, f"peao.3mf: top layer at {topo}")

    confere_blender(blender(list(no_blender)), no_blender)
    confere_metadados(pasta)

    for arquivo, erros, avisos, mensagens in valida_glb(glbs):
        confere(erros == 0 and avisos == 0, f"{arquivo}: gltf-validator {erros} errors, {avisos} warnings {mensagens}")
    confere(len(glbs) > 0, "no GLB was validated")

for falha in falhas:
    print("FALHA:", falha)
print(f"{len(falhas)} falha(s)")
sys.exit(1 if falhas else 0)
