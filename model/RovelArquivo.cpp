// SPDX-License-Identifier: MIT
// Export of the solid as text: a header, the vertex list, the triangle list
// with a fixed colour, and an end marker, CRLF on every platform.
//
// The file is written through TEscritor, so a failed export (no permission,
// a full disk) leaves the previous file exactly as it was.
#include "RovelEscritor.h"
#include "RovelMalha.h"

namespace RovelUnit {

void EscreveTexto(TEscritor& Escritor, const TMalha& Malha, bool Inverte)
{
    Escritor.Texto("OBJETO GERADO PELO ROVEL\r\nVERTICES ");
    Escritor.Numero(Malha.NumVertices());
    Escritor.Texto("\r\n");
    Malha.PercorreVertices([&Escritor](const TVertice& V) {
        Escritor.Coordenada(V.x);
        Escritor.Texto(" ");
        Escritor.Coordenada(V.y);
        Escritor.Texto(" ");
        Escritor.Coordenada(V.z);
        Escritor.Texto("\r\n");
    });
    Escritor.Texto("FACES ");
    Escritor.Numero(Malha.NumTriangulos());
    Escritor.Texto("\r\n");
    Malha.PercorreTriangulos([&Escritor, Inverte](int32_t A, int32_t B, int32_t C) {
        if (Inverte)
            std::swap(A, C);
        Escritor.Texto("3 ");
        Escritor.Numero(A);
        Escritor.Texto(" ");
        Escritor.Numero(B);
        Escritor.Texto(" ");
        Escritor.Numero(C);
        Escritor.Texto(" 0000FF\r\n");
    });
    Escritor.Texto("FIM\r\n");
}

void GravaArquivo(const QString& NomeArquivo)
{
    GravaTexto(NomeArquivo, TMalha(), false);
}

} // namespace RovelUnit
