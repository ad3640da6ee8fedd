// SPDX-License-Identifier: MIT
#include "RovelFormatos.h"

#include <QtGlobal>

namespace RovelUnit {

// Scans Formatos for Formato's row; each TFormatoMalha value has one, so the loop returns before
// reaching the end.
const TDadosFormato& DadosDoFormato(TFormatoMalha Formato)
{
    for (const TDadosFormato& f : Formatos)
        if (f.Formato == Formato)
            return f;
    Q_UNREACHABLE();
}

std::optional<TDadosFormato> FormatoDoNome(const QString& Nome)
{
    for (const TDadosFormato& f : Formatos)
        if (Nome.compare(QLatin1String(f.Nome), Qt::CaseInsensitive) == 0)
            return f;
    // No name matched, an empty Nome included: callers must handle the missing row.
    return std::nullopt;
}

} // namespace RovelUnit
