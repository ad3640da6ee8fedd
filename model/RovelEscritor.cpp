// SPDX-License-Identifier: MIT
// The buffered, atomic file writer shared by every export.
#include "RovelEscritor.h"

#include <QFileInfo>

namespace RovelUnit {

TEscritor::TEscritor(const QString& NomeArquivo)
    : arquivo(NomeArquivo)
    , bloco(new char[TamanhoBloco])
    , cursor(bloco.get())
    , fim(bloco.get() + TamanhoBloco)
{
    // Unbuffered: the blocks are already large, a second copy would only cost.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        Falha();
}

void TEscritor::Descarrega()
{
    // A write cut short by a full disk or the file size limit returns the
    // bytes it wrote and keeps the system's reason to itself: the user saw
    // "Unknown error". Writing the rest fails at once, with the reason.
    const char* p = bloco.get();
    for (qint64 resto = cursor - p; resto > 0;) {
        const qint64 n = arquivo.write(p, resto);
        if (n <= 0)
            Falha();
        p += n;
        resto -= n;
    }
    cursor = bloco.get();
}

void TEscritor::Busca(qint64 Posicao)
{
    Descarrega();
    if (!arquivo.seek(Posicao))
        Falha();
}

void TEscritor::Conclui()
{
    Descarrega();
    if (!arquivo.commit())
        Falha();
}

void TEscritor::Falha()
{
    const QString motivo = arquivo.errorString();
    arquivo.cancelWriting();
    throw EErroArquivo(QFileInfo(arquivo.fileName()).absoluteFilePath(), motivo);
}

} // namespace RovelUnit
