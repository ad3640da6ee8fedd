#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The desktop entry as a desktop uses it: its commands run as a file
manager or a launcher runs them (Exec with %f for a profile file, with no
file, and the "Nova janela" action), with the program found on PATH, and
each opens a window whose title says what it opened. The entry opens the
profile type that the package's MIME definition declares, and text files.

Run under an X server (xvfb-run), with xwininfo on PATH.

Usage: entrada_desktop.py ROVEL_EXE DESKTOP_FILE MIME_XML"""
import configparser
import os
import re
import shlex
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

LEGENDA = "Rovel - Equipe Rovel"
ESPERA_S = 30


def le_entrada(caminho: str) -> configparser.ConfigParser:
    entrada = configparser.ConfigParser(interpolation=None, delimiters=("=",))
    entrada.optionxform = str  # keys are case-sensitive ("Name[pt]")
    with open(caminho, encoding="utf-8") as f:
        entrada.read_file(f)
    return entrada


def lista(valor: str) -> list[str]:
    return [v for v in valor.split(";") if v]


def tipos_definidos(caminho: str) -> dict[str, list[str]]:
    ns = {"m": "http://www.freedesktop.org/standards/shared-mime-info"}
    raiz = ET.parse(caminho).getroot()
    return {t.get("type"): [g.get("pattern") for g in t.findall("m:glob", ns)]
            for t in raiz.findall("m:mime-type", ns)}


def titulos() -> list[str]:
    arvore = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True,
                            timeout=10).stdout
    return re.findall(r'^\s*0x[0-9a-f]+ "(.*)": \(', arvore, re.M)


def comando(exec_: str, arquivo: str | None) -> list[str]:
    """Exec's words with %f as the desktop replaces it: the file, or nothing."""
    palavras = []
    for p in shlex.split(exec_):
        if p == "%f":
            if arquivo:
                palavras.append(arquivo)
        else:
            palavras.append(p)
    return palavras


def abre_janela(argv: list[str], titulo: str, ambiente: dict[str, str], pasta: str) -> str | None:
    """Runs argv and waits for a window titled titulo; the fault, or None."""
    with tempfile.TemporaryFile() as erro:
        processo = subprocess.Popen(argv, env=ambiente, cwd=pasta, stdout=subprocess.DEVNULL,
                                    stderr=erro)
        try:
            fim = time.monotonic() + ESPERA_S
            while time.monotonic() < fim:
                if titulo in titulos():
                    return None
                if processo.poll() is not None:
                    break
                time.sleep(0.1)
            erro.seek(0)
            return (f"{' '.join(argv)}: no window titled {titulo!r} (windows: {titulos()}; "
                    f"exit {processo.poll()}; stderr: {erro.read().decode(errors='replace')!r})")
        finally:
            if processo.poll() is None:
                processo.send_signal(signal.SIGTERM)
                try:
                    processo.wait(10)
                except subprocess.TimeoutExpired:
                    processo.kill()
                    processo.wait()


def main() -> int:
    rovel, caminho_entrada, caminho_mime = sys.argv[1:4]
    entrada = le_entrada(caminho_entrada)
    principal = entrada["Desktop Entry"]
    falhas = []

    tipos = lista(principal.get("MimeType", ""))
    definidos = tipos_definidos(caminho_mime)
    for tipo, globs in definidos.items():
        if tipo not in tipos:
            falhas.append(f"MimeType lacks {tipo}, which {caminho_mime} defines")
        if "*.rovel" not in globs:
            falhas.append(f"{tipo} has no *.rovel glob: {globs}")
    if "text/plain" not in tipos:
        falhas.append(f"MimeType lacks text/plain, so .txt profiles would not open: {tipos}")
    if "%f" not in shlex.split(principal.get("Exec", "")):
        falhas.append(f"Exec takes no file: {principal.get('Exec')!r}")

    acoes = lista(principal.get("Actions", ""))
    secao = "Desktop Action nova-janela"
    if "nova-janela" not in acoes or secao not in entrada:
        falhas.append(f"no nova-janela action: Actions={acoes}")
        nova = None
    else:
        nova = entrada[secao]
        for chave in ("Name[pt]", "Name[pt_BR]"):
            if nova.get(chave) != "Nova janela":
                falhas.append(f"{secao} {chave} is {nova.get(chave)!r}, not 'Nova janela'")

    with tempfile.TemporaryDirectory() as pasta:
        ambiente = dict(os.environ)
        ambiente["PATH"] = os.path.dirname(os.path.abspath(rovel)) + os.pathsep + ambiente["PATH"]
        ambiente["XDG_CONFIG_HOME"] = os.path.join(pasta, "config")
        perfis = {"vaso.rovel": "0 100\n60 50\n60 -50\n0 -100\n", "antigo.txt": "0 10\n20 10\n"}
        for nome, texto in perfis.items():
            with open(os.path.join(pasta, nome), "w", encoding="utf-8") as f:
                f.write(texto)
        # What the desktop runs, and the title of the window it opens.
        casos = [(comando(principal["Exec"], os.path.join(pasta, nome)), f"{nome} - {LEGENDA}")
                 for nome in perfis]
        casos.append((comando(principal["Exec"], None), LEGENDA))
        if nova is not None:
            casos.append((comando(nova["Exec"], None), LEGENDA))
        for argv, titulo in casos:
            if falha := abre_janela(argv, titulo, ambiente, pasta):
                falhas.append(falha)

    for falha in falhas:
        print(f"entrada_desktop: {falha}", file=sys.stderr)
    return 1 if falhas else 0


if __name__ == "__main__":
    sys.exit(main())
