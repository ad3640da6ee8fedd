// SPDX-License-Identifier: MIT
// RovelCsv: a listing of the solid (its vertices or its triangles) as CSV,
// for a spreadsheet. The window's listings show the first rows only; this is
// every row, numbered as the listings number them, with the numbers of the
// text export ("points.TXT"): coordinates in fixed point with two decimals
// and '.' as decimal separator, whatever the locale, so ',' can part fields.
#pragma once

#include "RovelUnit.h"

#include <QString>

namespace RovelUnit {

// Which of the solid's lists a listing holds.
enum class TListagem { Vertices, Triangulos };

// The CSV: a header line ("Nº,X,Y,Z" or "Nº,V1,V2,V3", as the listings'
// headers), then one line per vertex or triangle below the solid's counts,
// from 0: "0,40.00,50.00,-0.00" or "0,1,2,3". CRLF line ends, as the text
// export. Written to NomeArquivo, replaced atomically: on failure the earlier
// file is left as it was and EErroArquivo is thrown.
void GravaCsv(const QString& NomeArquivo, const TSolido& Solido, TListagem Listagem);

// The same text, for the clipboard.
QString TextoCsv(const TSolido& Solido, TListagem Listagem);

} // namespace RovelUnit
