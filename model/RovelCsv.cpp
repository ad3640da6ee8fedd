// SPDX-License-Identifier: MIT
// The listings as CSV: one routine writes the lines, to the file writer or to
// a string, so the file and the clipboard cannot differ.
#include "RovelCsv.h"

#include "RovelEscritor.h"

#include <charconv>
#include <string>
#include <string_view>

namespace RovelUnit {

namespace {

// Gathers text as TEscritor writes it: the same calls, the same number texts.
class TTextoMemoria {
public:
    void Texto(std::string_view T) { texto += T; }
    void Numero(int32_t Valor)
    {
        char numero[TEscritor::MaxNumero];
        texto.append(numero, std::to_chars(numero, numero + sizeof numero, Valor).ptr);
    }
    void Coordenada(double Valor)
    {
        char numero[TEscritor::MaxFixo];
        texto.append(numero, TEscritor::EscreveCoordenada(numero, Valor));
    }
    const std::string& Resultado() const { return texto; }

private:
    std::string texto;
};

template <typename TSaida> void EscreveLinhas(TSaida& Saida, const TSolido& Solido, TListagem Listagem)
{
    int32_t i = 0;
    if (Listagem == TListagem::Vertices) {
        Saida.Texto("Nº,X,Y,Z\r\n");
        for (const TVertice& v : Solido.VerticesUsados()) {
            Saida.Numero(i++);
            for (const double c : { v.x, v.y, v.z }) {
                Saida.Texto(",");
                Saida.Coordenada(c);
            }
            Saida.Texto("\r\n");
        }
        return;
    }
    Saida.Texto("Nº,V1,V2,V3\r\n");
    for (const TTriangulo& t : Solido.TriangulosUsados()) {
        Saida.Numero(i++);
        for (const int32_t v : { t.V1, t.V2, t.V3 }) {
            Saida.Texto(",");
            Saida.Numero(v);
        }
        Saida.Texto("\r\n");
    }
}

} // namespace

void GravaCsv(const QString& NomeArquivo, const TSolido& Solido, TListagem Listagem)
{
    TEscritor escritor(NomeArquivo);
    EscreveLinhas(escritor, Solido, Listagem);
    escritor.Conclui();
}

QString TextoCsv(const TSolido& Solido, TListagem Listagem)
{
    TTextoMemoria texto;
    EscreveLinhas(texto, Solido, Listagem);
    return QString::fromStdString(texto.Resultado());
}

} // namespace RovelUnit
