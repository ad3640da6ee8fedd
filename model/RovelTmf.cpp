// 3MF through lib3mf's plain C interface. lib3mf keeps the whole mesh in its
// own structures and zips the model as it writes; the bytes reach the file
// through TEscritor, so a failure leaves the earlier file as it was.
#include "RovelTmf.h"

#include "RovelEscritor.h"

#include <Model/COM/NMR_DLLInterfaces.h>

#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <vector>

namespace RovelUnit {

namespace {

using namespace NMR;

// A lib3mf handle, released when it goes.
class TRecurso {
public:
    TRecurso() = default;
    TRecurso(const TRecurso&) = delete;
    TRecurso& operator=(const TRecurso&) = delete;
    ~TRecurso()
    {
        if (p)
            lib3mf_release(p);
    }
    PLib3MFBase* Get() const { return p; }
    PLib3MFBase** operator&() { return &p; }

private:
    PLib3MFBase* p = nullptr;
};

// The escritor's own error (a full disk...) travels out of lib3mf as a
// failed callback; it is kept here and raised again once lib3mf returns.
struct TDestino {
    TEscritor& Escritor;
    std::exception_ptr Erro;
};

extern "C" uint32_t EscreveBloco(uint8_t* Dados, uint32_t Tamanho, void* Usuario)
{
    auto* destino = static_cast<TDestino*>(Usuario);
    try {
        for (uint32_t feito = 0; feito < Tamanho;) {
            const uint32_t n = std::min<uint32_t>(Tamanho - feito, TEscritor::TamanhoBloco);
            std::memcpy(destino->Escritor.Reserva(n), Dados + feito, n);
            feito += n;
        }
        return 0;
    } catch (...) {
        destino->Erro = std::current_exception();
        return 1;
    }
}

extern "C" uint32_t Posiciona(uint64_t Posicao, void* Usuario)
{
    auto* destino = static_cast<TDestino*>(Usuario);
    try {
        destino->Escritor.Busca(static_cast<qint64>(Posicao));
        return 0;
    } catch (...) {
        destino->Erro = std::current_exception();
        return 1;
    }
}

[[noreturn]] void Recusa(const TEscritor& Escritor, PLib3MFBase* Objeto, const char* Etapa)
{
    DWORD codigo = 0;
    LPCSTR mensagem = nullptr;
    if (Objeto)
        lib3mf_getlasterror(Objeto, &codigo, &mensagem);
    throw EErroArquivo(QFileInfo(Escritor.NomeArquivo()).absoluteFilePath(),
        QStringLiteral("3MF: %1 (%2)").arg(QString::fromUtf8(Etapa), QString::fromUtf8(mensagem ? mensagem : "")));
}

} // namespace

void EscreveTmf(TEscritor& Escritor, const TMalhaArquivo& Malha, TCorMalha Cor)
{
    TRecurso modelo;
    if (lib3mf_createmodel(&modelo) != 0)
        Recusa(Escritor, nullptr, "modelo");
    lib3mf_model_setunit(modelo.Get(), MODELUNIT_MILLIMETER);

    TRecurso materiais;
    DWORD grupo = 0, indice = 0;
    if (lib3mf_model_addbasematerialgroup(modelo.Get(), &materiais) != 0
        || lib3mf_basematerial_addmaterialutf8(materiais.Get(), "Rovel", static_cast<BYTE>(Cor.R),
               static_cast<BYTE>(Cor.G), static_cast<BYTE>(Cor.B), &indice)
            != 0
        || lib3mf_basematerial_getresourceid(materiais.Get(), &grupo) != 0)
        Recusa(Escritor, modelo.Get(), "material");

    std::vector<MODELMESHVERTEX> vertices;
    vertices.reserve(Malha.Posicoes().size());
    for (const TPosicao& p : Malha.Posicoes())
        vertices.push_back({ { p.x, p.y, p.z } });
    std::vector<MODELMESHTRIANGLE> triangulos;
    triangulos.reserve(Malha.Triangulos().size());
    for (const TTriangulo& t : Malha.Triangulos())
        triangulos.push_back(
            { { static_cast<DWORD>(t.V1), static_cast<DWORD>(t.V2), static_cast<DWORD>(t.V3) } });

    TRecurso objeto;
    if (lib3mf_model_addmeshobject(modelo.Get(), &objeto) != 0)
        Recusa(Escritor, modelo.Get(), "objeto");
    lib3mf_object_setnameutf8(objeto.Get(), "Solido de revolucao");
    if (lib3mf_meshobject_setgeometry(objeto.Get(), vertices.data(), static_cast<DWORD>(vertices.size()),
            triangulos.data(), static_cast<DWORD>(triangulos.size()))
        != 0)
        Recusa(Escritor, objeto.Get(), "malha");
    vertices = {};
    triangulos = {};
    TRecurso propriedade;
    if (lib3mf_object_createdefaultpropertyhandler(objeto.Get(), &propriedade) != 0
        || lib3mf_defaultpropertyhandler_setbasematerial(propriedade.Get(), grupo, indice) != 0)
        Recusa(Escritor, objeto.Get(), "material do objeto");

    TRecurso item, escritor3mf;
    if (lib3mf_model_addbuilditem(modelo.Get(), objeto.Get(), nullptr, &item) != 0
        || lib3mf_model_querywriter(modelo.Get(), "3mf", &escritor3mf) != 0)
        Recusa(Escritor, modelo.Get(), "montagem");
    TDestino destino { Escritor, nullptr };
    const LIB3MFRESULT r = lib3mf_writer_writetocallback(escritor3mf.Get(),
        reinterpret_cast<void*>(&EscreveBloco), reinterpret_cast<void*>(&Posiciona), &destino);
    if (destino.Erro)
        std::rethrow_exception(destino.Erro);
    if (r != 0)
        Recusa(Escritor, escritor3mf.Get(), "gravação");
}

} // namespace RovelUnit
