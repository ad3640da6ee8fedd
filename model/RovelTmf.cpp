// SPDX-License-Identifier: MIT
// 3MF through lib3mf's plain C interface. lib3mf keeps the whole mesh in its
// own structures (handed over vertex by vertex, so that the caller need not
// hold one too) and zips the model as it writes; the bytes reach the file
// through TEscritor, so a failure leaves the earlier file as it was.
#include "RovelTmf.h"

#include "RovelEscritor.h"
#include "RovelMiniatura.h"

#include <Model/COM/NMR_DLLInterfaces.h>

#include <dlfcn.h>

#include <QFileInfo>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <future>
#include <string>
#include <vector>

namespace RovelUnit {

namespace {

using namespace NMR;

// lib3mf is loaded when the first 3MF is written, not when the program
// starts: it brings libzip and, through it, libcrypto, which would cost
// every run of batch mode about a third of its start-up (some 2 ms) though
// most write no 3MF. Its interface is plain C, so its functions are looked
// up by name, each with the type the header gives it.
#define ROVEL_FUNCOES_LIB3MF(F)                                                                              \
    F(attachment_readfrombuffer)                                                                             \
    F(basematerial_addmaterialutf8)                                                                          \
    F(basematerial_getresourceid)                                                                            \
    F(basematerial_setdisplaycolorrgba)                                                                      \
    F(builditem_setuuidutf8)                                                                                 \
    F(createmodel)                                                                                           \
    F(defaultpropertyhandler_setbasematerial)                                                                \
    F(getlasterror)                                                                                          \
    F(meshobject_addtriangle)                                                                                \
    F(meshobject_addvertex)                                                                                  \
    F(model_addbasematerialgroup)                                                                            \
    F(model_addbuilditem)                                                                                    \
    F(model_addmeshobject)                                                                                   \
    F(model_addmetadatautf8)                                                                                 \
    F(model_getpackagethumbnailattachment)                                                                   \
    F(model_querywriter)                                                                                     \
    F(model_setbuilduuidutf8)                                                                                \
    F(model_setunit)                                                                                         \
    F(object_createdefaultpropertyhandler)                                                                   \
    F(object_setnameutf8)                                                                                    \
    F(object_setuuidutf8)                                                                                    \
    F(release)                                                                                               \
    F(writer_writetocallback)

struct TLib3mf {
#define ROVEL_PONTEIRO(Nome) decltype(&lib3mf_##Nome) Nome = nullptr;
    ROVEL_FUNCOES_LIB3MF(ROVEL_PONTEIRO)
#undef ROVEL_PONTEIRO
    bool Carregada = false;
};

// The library, loaded the first time it is asked for; Carregada false when
// it cannot be (the rest is then never called).
const TLib3mf& Lib3mf()
{
    static const TLib3mf lib = [] {
        TLib3mf l;
        void* biblioteca = dlopen(ROVEL_LIB3MF_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!biblioteca)
            return l;
        bool todas = true;
#define ROVEL_PROCURA(Nome)                                                                                  \
    l.Nome = reinterpret_cast<decltype(&lib3mf_##Nome)>(dlsym(biblioteca, "lib3mf_" #Nome));                 \
    todas = todas && l.Nome;
        ROVEL_FUNCOES_LIB3MF(ROVEL_PROCURA)
#undef ROVEL_PROCURA
        l.Carregada = todas;
        return l;
    }();
    return lib;
}

// A lib3mf handle, released when it goes.
class TRecurso {
public:
    TRecurso() = default;
    TRecurso(const TRecurso&) = delete;
    TRecurso& operator=(const TRecurso&) = delete;
    ~TRecurso()
    {
        if (p)
            Lib3mf().release(p);
    }
    PLib3MFBase* Get() const { return p; }
    PLib3MFBase** operator&() { return &p; }

private:
    PLib3MFBase* p = nullptr;
};

// The escritor's own error (a full disk...) is kept here and raised once
// lib3mf returns. lib3mf is never told: it answers a failed callback with an
// exception thrown from inside its zip compressor's C code, which ends the
// process. So after a failure the rest of the bytes are dropped, and the
// earlier file stays as it was.
struct TDestino {
    TEscritor& Escritor;
    std::exception_ptr Erro;
};

extern "C" uint32_t EscreveBloco(uint8_t* Dados, uint32_t Tamanho, void* Usuario)
{
    auto* destino = static_cast<TDestino*>(Usuario);
    if (destino->Erro)
        return 0;
    try {
        for (uint32_t feito = 0; feito < Tamanho;) {
            const uint32_t n = std::min<uint32_t>(Tamanho - feito, TEscritor::TamanhoBloco);
            std::memcpy(destino->Escritor.Reserva(n), Dados + feito, n);
            feito += n;
        }
    } catch (...) {
        destino->Erro = std::current_exception();
    }
    return 0;
}

extern "C" uint32_t Posiciona(uint64_t Posicao, void* Usuario)
{
    auto* destino = static_cast<TDestino*>(Usuario);
    if (destino->Erro)
        return 0;
    try {
        destino->Escritor.Busca(static_cast<qint64>(Posicao));
    } catch (...) {
        destino->Erro = std::current_exception();
    }
    return 0;
}

// The production extension asks for a UUID on the object, the build and its
// item. They are made from the mesh itself (a 128-bit FNV-1a hash of the
// part's role, then of the mesh's coordinates and corners), as a version 8
// UUID, so the same solid always gives the same file. The three hashes go
// through the mesh together, in one pass.
struct TUuids {
    std::string Objeto, Montagem, Item;
};

TUuids Uuids(const TFonteMalha& Malha)
{
    __extension__ typedef unsigned __int128 TNatural128;
    constexpr TNatural128 Primo = (TNatural128 { 0x0000000001000000u } << 64) | 0x000000000000013Bu;
    constexpr TNatural128 Base = (TNatural128 { 0x6c62272e07bb0142u } << 64) | 0x62b821756295c58du;
    constexpr const char* Papeis[] = { "objeto", "montagem", "item" };
    TNatural128 h[3] = { Base, Base, Base };
    for (int k = 0; k < 3; ++k)
        for (const char* c = Papeis[k]; *c; ++c) {
            h[k] ^= static_cast<unsigned char>(*c);
            h[k] *= Primo;
        }
    // The bytes of each position and corner as the lists hold them.
    static_assert(sizeof(TPosicao) == 12 && sizeof(TTriangulo) == 12);
    auto mistura = [&h](const void* Dados) {
        unsigned char b[12];
        std::memcpy(b, Dados, sizeof b);
        for (const unsigned char c : b)
            for (TNatural128& x : h) {
                x ^= c;
                x *= Primo;
            }
    };
    Malha.Posicoes([&](const TPosicao& P) { mistura(&P); });
    Malha.Triangulos([&](const TTriangulo& T) { mistura(&T); });
    auto texto = [](TNatural128 H) {
        unsigned char b[16];
        for (int i = 0; i < 16; ++i)
            b[i] = static_cast<unsigned char>(H >> (8 * (15 - i)));
        b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x80);
        b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
        char t[37];
        std::snprintf(t, sizeof t, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
            b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14],
            b[15]);
        return std::string(t);
    };
    return { texto(h[0]), texto(h[1]), texto(h[2]) };
}

// lib3mf's own texts are English: the user gets the step and its code.
[[noreturn]] void Recusa(const TEscritor& Escritor, PLib3MFBase* Objeto, const char* Etapa)
{
    DWORD codigo = 0;
    LPCSTR mensagem = nullptr;
    if (Objeto)
        Lib3mf().getlasterror(Objeto, &codigo, &mensagem);
    throw EErroArquivo(QFileInfo(Escritor.NomeArquivo()).absoluteFilePath(),
        QStringLiteral("3MF: a biblioteca lib3mf recusou a etapa \"%1\" (código %2)")
            .arg(QString::fromUtf8(Etapa))
            .arg(codigo));
}

} // namespace

namespace {

// The package of Malha, with Png as its thumbnail (none when empty) and the
// UUIDs Uuids gives.
void EscreveTmfCom(TEscritor& Escritor, const TFonteMalha& Malha, const QByteArray& Png, const TUuids& uuids,
    const TDescricaoMalha& Descricao)
{
    TRecurso modelo;
    if (Lib3mf().createmodel(&modelo) != 0)
        Recusa(Escritor, nullptr, "modelo");
    Lib3mf().model_setunit(modelo.Get(), MODELUNIT_MILLIMETER);
    const std::string nome = Descricao.Nome.toStdString();
    if (Lib3mf().model_addmetadatautf8(modelo.Get(), "Title", nome.c_str()) != 0
        || Lib3mf().model_addmetadatautf8(
               modelo.Get(), "Application", Descricao.Aplicacao.toStdString().c_str())
            != 0
        || (!Descricao.Data.isEmpty()
            && Lib3mf().model_addmetadatautf8(
                   modelo.Get(), "CreationDate", Descricao.Data.toStdString().c_str())
                != 0))
        Recusa(Escritor, modelo.Get(), "metadados");
    if (!Png.isEmpty()) {
        QByteArray png = Png;
        TRecurso miniatura;
        if (Lib3mf().model_getpackagethumbnailattachment(modelo.Get(), true, &miniatura) != 0
            || Lib3mf().attachment_readfrombuffer(
                   miniatura.Get(), reinterpret_cast<BYTE*>(png.data()), static_cast<ULONG64>(png.size()))
                != 0)
            Recusa(Escritor, modelo.Get(), "miniatura");
    }
    const TCorMalha& cor = Descricao.Cor;

    TRecurso materiais;
    DWORD grupo = 0, indice = 0;
    if (Lib3mf().model_addbasematerialgroup(modelo.Get(), &materiais) != 0
        || Lib3mf().basematerial_addmaterialutf8(materiais.Get(), "Rovel", static_cast<BYTE>(cor.R),
               static_cast<BYTE>(cor.G), static_cast<BYTE>(cor.B), &indice)
            != 0
        || Lib3mf().basematerial_setdisplaycolorrgba(materiais.Get(), indice, static_cast<BYTE>(cor.R),
               static_cast<BYTE>(cor.G), static_cast<BYTE>(cor.B), 255)
            != 0
        || Lib3mf().basematerial_getresourceid(materiais.Get(), &grupo) != 0)
        Recusa(Escritor, modelo.Get(), "material");

    TRecurso objeto;
    if (Lib3mf().model_addmeshobject(modelo.Get(), &objeto) != 0)
        Recusa(Escritor, modelo.Get(), "objeto");
    Lib3mf().object_setnameutf8(objeto.Get(), nome.c_str());
    if (Lib3mf().object_setuuidutf8(objeto.Get(), uuids.Objeto.c_str()) != 0
        || Lib3mf().model_setbuilduuidutf8(modelo.Get(), uuids.Montagem.c_str()) != 0)
        Recusa(Escritor, objeto.Get(), "identificador");
    // Vertex by vertex and face by face: the mesh need not be held whole
    // anywhere but in lib3mf.
    bool aceito = true;
    Malha.Posicoes([&](const TPosicao& P) {
        MODELMESHVERTEX v { { P.x, P.y, P.z } };
        aceito = aceito && Lib3mf().meshobject_addvertex(objeto.Get(), &v, nullptr) == 0;
    });
    Malha.Triangulos([&](const TTriangulo& T) {
        MODELMESHTRIANGLE t { { static_cast<DWORD>(T.V1), static_cast<DWORD>(T.V2),
            static_cast<DWORD>(T.V3) } };
        aceito = aceito && Lib3mf().meshobject_addtriangle(objeto.Get(), &t, nullptr) == 0;
    });
    if (!aceito)
        Recusa(Escritor, objeto.Get(), "malha");
    TRecurso propriedade;
    if (Lib3mf().object_createdefaultpropertyhandler(objeto.Get(), &propriedade) != 0
        || Lib3mf().defaultpropertyhandler_setbasematerial(propriedade.Get(), grupo, indice) != 0)
        Recusa(Escritor, objeto.Get(), "material do objeto");

    TRecurso item, escritor3mf;
    if (Lib3mf().model_addbuilditem(modelo.Get(), objeto.Get(), nullptr, &item) != 0
        || Lib3mf().builditem_setuuidutf8(item.Get(), uuids.Item.c_str()) != 0
        || Lib3mf().model_querywriter(modelo.Get(), "3mf", &escritor3mf) != 0)
        Recusa(Escritor, modelo.Get(), "montagem");
    TDestino destino { Escritor, nullptr };
    const LIB3MFRESULT r = Lib3mf().writer_writetocallback(escritor3mf.Get(),
        reinterpret_cast<void*>(&EscreveBloco), reinterpret_cast<void*>(&Posiciona), &destino);
    if (destino.Erro)
        std::rethrow_exception(destino.Erro);
    if (r != 0)
        Recusa(Escritor, escritor3mf.Get(), "gravação");
}

// The package of Malha, whose UUIDs are hashed on another thread while
// Miniatura draws its thumbnail (both only read the mesh).
template <typename TMiniatura>
void EscreveTmfDe(
    TEscritor& Escritor, const TFonteMalha& Malha, const TDescricaoMalha& Descricao, TMiniatura&& Miniatura)
{
    if (!Lib3mf().Carregada)
        throw EErroArquivo(QFileInfo(Escritor.NomeArquivo()).absoluteFilePath(),
            QStringLiteral("3MF: não foi possível carregar a biblioteca lib3mf (%1)")
                .arg(QString::fromLatin1(ROVEL_LIB3MF_SONAME)));
    auto uuids = std::async(std::launch::async, [&Malha] { return Uuids(Malha); });
    const QByteArray png = Descricao.Miniatura ? Miniatura() : QByteArray();
    EscreveTmfCom(Escritor, Malha, png, uuids.get(), Descricao);
}

} // namespace

void EscreveTmf(TEscritor& Escritor, const TMalhaArquivo& Malha, const TDescricaoMalha& Descricao)
{
    const TFonteMalha fonte = TFonteMalha::De(Malha);
    EscreveTmfDe(Escritor, fonte, Descricao,
        [&] { return MiniaturaPng(Malha.Posicoes(), fonte, Descricao.Cor, Descricao.Eixo); });
}

void EscreveTmf(TEscritor& Escritor, const TFonteMalha& Malha, const TDescricaoMalha& Descricao)
{
    EscreveTmfDe(Escritor, Malha, Descricao, [&] {
        // The thumbnail looks up its faces' corners: the positions are held
        // while it is drawn, and let go before lib3mf takes the mesh.
        std::vector<TPosicao> posicoes;
        posicoes.reserve(Malha.NumPosicoes);
        Malha.Posicoes([&posicoes](const TPosicao& P) { posicoes.push_back(P); });
        return MiniaturaPng(posicoes, Malha, Descricao.Cor, Descricao.Eixo);
    });
}

} // namespace RovelUnit
