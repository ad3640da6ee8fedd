// Export of the solid as text: a header, the vertex list, the triangle list
// with a fixed colour, and an end marker, CRLF on every platform.
//
// The file is written through QSaveFile, so a failed export (no permission,
// a full disk) leaves the previous file exactly as it was. Numbers are
// formatted with std::to_chars, which ignores the locale: the decimal
// separator is always '.'.
#include "RovelUnit.h"

#include <QFileInfo>
#include <QSaveFile>

#include <charconv>
#include <string>

namespace RovelUnit {

EErroArquivo::EErroArquivo(const QString& Arquivo, const QString& Motivo)
    : std::runtime_error(QStringLiteral("%1: %2").arg(Arquivo, Motivo).toStdString())
    , arquivo(Arquivo)
    , motivo(Motivo)
{
}

QString EErroArquivo::Mensagem() const
{
    return QStringLiteral("Não foi possível gravar \"%1\":\n%2").arg(arquivo, motivo);
}

namespace {

// Collects the text and hands it to the file in large pieces, so that a
// solid of millions of vertices is streamed rather than built whole.
class TEscritor {
public:
    explicit TEscritor(QSaveFile& Arquivo)
        : arquivo(Arquivo)
    {
        texto.reserve(TamanhoBloco + 1024);
    }

    void Texto(std::string_view T) { texto.append(T); }

    template <typename N> void Numero(N Valor)
    {
        char buf[32];
        const auto fim = std::to_chars(buf, buf + sizeof buf, Valor).ptr;
        texto.append(buf, fim);
    }

    // Fixed point, two decimals. A negative value keeps its sign even when it
    // rounds to zero ("-0.00"). Coordinates come from 32-bit profile points,
    // far inside the buffer; anything wider is an invariant broken upstream.
    void Coordenada(double Valor)
    {
        char buf[400];
        const auto r = std::to_chars(buf, buf + sizeof buf, Valor, std::chars_format::fixed, 2);
        texto.append(buf, r.ptr);
    }

    void FimLinha()
    {
        texto.append("\r\n");
        if (texto.size() >= TamanhoBloco)
            Descarrega();
    }

    void Descarrega()
    {
        if (!texto.empty() && arquivo.write(texto.data(), qint64(texto.size())) != qint64(texto.size()))
            Falha();
        texto.clear();
    }

    [[noreturn]] void Falha()
    {
        const QString motivo = arquivo.errorString();
        arquivo.cancelWriting();
        throw EErroArquivo(QFileInfo(arquivo.fileName()).absoluteFilePath(), motivo);
    }

private:
    static constexpr std::size_t TamanhoBloco = 1 << 16;
    QSaveFile& arquivo;
    std::string texto;
};

} // namespace

void GravaArquivo(const QString& NomeArquivo)
{
    QSaveFile arquivo(NomeArquivo);
    TEscritor escritor(arquivo);
    if (!arquivo.open(QIODevice::WriteOnly))
        escritor.Falha();

    escritor.Texto("OBJETO GERADO PELO ROVEL");
    escritor.FimLinha();
    escritor.Texto("VERTICES ");
    escritor.Numero(NumVertices);
    escritor.FimLinha();
    for (int32_t i = 0; i < NumVertices; ++i) {
        const TVertice& v = Vertices[static_cast<std::size_t>(i)];
        escritor.Coordenada(v.x);
        escritor.Texto(" ");
        escritor.Coordenada(v.y);
        escritor.Texto(" ");
        escritor.Coordenada(v.z);
        escritor.FimLinha();
    }
    escritor.Texto("FACES ");
    escritor.Numero(NumTriangulos);
    escritor.FimLinha();
    for (int32_t i = 0; i < NumTriangulos; ++i) {
        const TTriangulo& t = Triangulos[static_cast<std::size_t>(i)];
        escritor.Texto("3 ");
        escritor.Numero(t.V1);
        escritor.Texto(" ");
        escritor.Numero(t.V2);
        escritor.Texto(" ");
        escritor.Numero(t.V3);
        escritor.Texto(" 0000FF");
        escritor.FimLinha();
    }
    escritor.Texto("FIM");
    escritor.FimLinha();
    escritor.Descarrega();
    if (!arquivo.commit())
        escritor.Falha();
}

} // namespace RovelUnit
