#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Times whole processes in interleaved rounds: each round runs every command
once, in turn, so that a neighbour's build or a cooling core weighs on all of
them alike. Before each run the command's output file is removed (neither
side pays for deleting the last one). The first round warms the caches and
is not counted. What the commands print (the result line, notes) is dropped. Peak memory is the child's own (ru_maxrss).

    rodadas.py RODADAS SAIDA 'COMANDO ...' [SAIDA 'COMANDO ...' ...]

Prints one line per command: median, fastest and slowest wall time in ms,
and the largest and smallest peak resident memory over the rounds in MB.
"""
import os
import shlex
import statistics
import sys
import time

rodadas = int(sys.argv[1])
pares = [(sys.argv[i], shlex.split(sys.argv[i + 1])) for i in range(2, len(sys.argv), 2)]
tempos = [[] for _ in pares]
picos = [[] for _ in pares]
for rodada in range(rodadas + 1):
    for k, (saida, comando) in enumerate(pares):
        if os.path.exists(saida):
            os.remove(saida)
        inicio = time.perf_counter()
        filho = os.posix_spawn(comando[0], comando, os.environ,
                               file_actions=[(os.POSIX_SPAWN_OPEN, fd, os.devnull, os.O_WRONLY, 0) for fd in (1, 2)])
        _, estado, uso = os.wait4(filho, 0)
        fim = time.perf_counter()
        if os.waitstatus_to_exitcode(estado) != 0:
            sys.exit(f"falhou ({os.waitstatus_to_exitcode(estado)}): {' '.join(comando)}")
        if rodada > 0:
            tempos[k].append((fim - inicio) * 1000)
            picos[k].append(uso.ru_maxrss)
for t, pico in zip(tempos, picos):
    print(f"{statistics.median(t):.1f} {min(t):.1f} {max(t):.1f} {max(pico) / 1024:.0f} {min(pico) / 1024:.0f}")
