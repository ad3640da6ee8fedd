#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The man page against the program: the options it describes are exactly
those "rovel --help" lists, so are the window's gestures and keys (in the
same order), its exit statuses are those of the help, and groff formats it
without a warning.

Usage: pagina_manual.py ROVEL_EXE ROVEL_1"""
import re
import subprocess
import sys


def opcoes_da_ajuda(ajuda: str) -> set[str]:
    # The option list: lines indented by two spaces that start with a dash.
    opcoes = set()
    for linha in ajuda.splitlines():
        m = re.match(r"  (-[^ ].*?)(?:  |$)", linha)
        if m:
            opcoes.update(re.findall(r"--?[a-z]+", m.group(1)))
    return opcoes


def opcoes_da_pagina(pagina: str) -> set[str]:
    # Each option is the tag of a .TP paragraph in the OPÇÕES section.
    secao = pagina.split('.SH OPÇÕES', 1)[1].split('.SH ', 1)[0]
    linhas = secao.splitlines()
    opcoes = set()
    for i, linha in enumerate(linhas):
        if linha == '.TP' and i + 1 < len(linhas):
            opcoes.update(o.replace('\\-', '-') for o in re.findall(r"(?:\\-)+[a-z]+", linhas[i + 1]))
    return opcoes


def gestos_da_ajuda(ajuda: str) -> list[str]:
    # The window's entries: indented by two spaces like the options, but not
    # starting with a dash; the heading ends at two spaces or the line's end.
    gestos = []
    for linha in ajuda.split('Estado de saída:', 1)[0].splitlines():
        m = re.match(r"  ([^ -].*?)(?:  |$)", linha)
        if m:
            gestos.append(m.group(1))
    return gestos


def gestos_da_pagina(pagina: str) -> list[str]:
    # The tags of the .TP paragraphs in NA JANELA, as '.B "tag"'.
    secao = pagina.split('.SH "NA JANELA"', 1)[1].split('.SH ', 1)[0]
    linhas = secao.splitlines()
    return [re.sub(r'^\.B "(.*)"$', r'\1', linhas[i + 1]).replace('\\-', '-')
            for i, linha in enumerate(linhas) if linha == '.TP' and i + 1 < len(linhas)]


def estados_da_pagina(pagina: str) -> set[str]:
    secao = pagina.split('.SH "ESTADO DE SAÍDA"', 1)[1].split('.SH ', 1)[0]
    return set(re.findall(r"^\.B (\d+)$", secao, re.M))


def main() -> int:
    rovel, caminho = sys.argv[1], sys.argv[2]
    ajuda = subprocess.run([rovel, '--help'], capture_output=True, text=True, check=True).stdout
    with open(caminho, encoding='utf-8') as f:
        pagina = f.read()
    falhas = []
    na_ajuda, na_pagina = opcoes_da_ajuda(ajuda), opcoes_da_pagina(pagina)
    if len(na_ajuda) < 5:
        falhas.append(f'the option list of --help was not found: {sorted(na_ajuda)}')
    if na_ajuda != na_pagina:
        falhas.append(f'options only in --help: {sorted(na_ajuda - na_pagina)}; '
                      f'only in the man page: {sorted(na_pagina - na_ajuda)}')
    gestos_ajuda, gestos_pagina = gestos_da_ajuda(ajuda), gestos_da_pagina(pagina)
    if len(gestos_ajuda) < 10:
        falhas.append(f'the window\'s gestures were not found in --help: {gestos_ajuda}')
    if gestos_ajuda != gestos_pagina:
        falhas.append(f'window gestures: --help {gestos_ajuda}, man page {gestos_pagina}')
    estados_ajuda = set(re.findall(r"(\d) [a-zãé]", ajuda.split('Estado de saída:', 1)[1]))
    if estados_ajuda != estados_da_pagina(pagina):
        falhas.append(f'exit statuses: --help {sorted(estados_ajuda)}, '
                      f'man page {sorted(estados_da_pagina(pagina))}')
    groff = subprocess.run(['groff', '-man', '-ww', '-z', '-K', 'utf8', caminho],
                           capture_output=True, text=True)
    if groff.returncode != 0 or groff.stderr:
        falhas.append(f'groff: {groff.stderr.strip()}')
    for f in falhas:
        print(f, file=sys.stderr)
    return 1 if falhas else 0


if __name__ == '__main__':
    sys.exit(main())
