// SPDX-License-Identifier: MIT
// TEscritor: the one way the model writes a file. Every export (the text
// file, the mesh files, profile files) goes through it, so all of them are
// atomic in the same way and stream in the same way.
//
// The bytes are gathered in a fixed buffer and written in large blocks: a
// solid of millions of triangles is streamed, never built whole in memory.
//
// A regular file (or a new one) is replaced atomically: the bytes go to a
// temporary file beside it, which is synced and renamed over the old one only
// once everything is written, with the old file's mode and, where the process
// may set it, its owner. A failed write (no permission, a full disk, a size
// limit) leaves any earlier file of that name exactly as it was. The rename
// gives the name a new file: other hard links to the old one keep the old
// contents.
//
// Anything else that already exists (a device such as /dev/null, a FIFO, a
// terminal, or standard output) cannot be replaced without destroying it, so
// it is written straight through, as any program writing to it would.
//
// Symbolic links are followed as the kernel follows them, with the rule of its
// protected_symlinks setting applied here whatever the setting: a link in a
// world-writable sticky folder (such as /tmp) is not followed when it belongs
// to neither the writer nor the folder's owner, since another user may have
// planted it to make us overwrite a file of theirs' choosing.
//
// Numbers are formatted with std::to_chars, which ignores the locale: the
// decimal separator is always '.'.
#pragma once

#include "RovelTexto.h"

#include <QString>
#include <QtGlobal>

#include <bit>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

struct stat;

namespace RovelUnit {

class TEscritor {
public:
    // Whether the format's writer goes back to fill in what it wrote before
    // (Busca). Written straight through to something that cannot seek (a pipe,
    // a terminal), such a file is first gathered in an unnamed temporary file.
    enum class TAcesso { Sequencial, ComBusca };

    // Opens NomeArquivo for writing as said above; throws EErroArquivo when it
    // cannot (the reason in Portuguese).
    explicit TEscritor(const QString& NomeArquivo, TAcesso Acesso = TAcesso::Sequencial);
    // Writes to the process's standard output, straight through.
    struct TSaidaPadrao { };
    TEscritor(TSaidaPadrao, TAcesso Acesso = TAcesso::Sequencial);
    // Without Conclui, the temporary file goes and the earlier file stays.
    ~TEscritor();
    TEscritor(const TEscritor&) = delete;
    TEscritor& operator=(const TEscritor&) = delete;

    // Returns room for N more bytes (N at most TamanhoBloco); the caller
    // fills all N of them before the next call.
    char* Reserva(std::size_t N)
    {
        Q_ASSERT(N <= TamanhoBloco);
        if (static_cast<std::size_t>(fim - cursor) < N)
            Descarrega();
        char* p = cursor;
        cursor += N;
        return p;
    }

    // After Reserva: the reserved bytes from Fim on were not used after all.
    void Devolve(char* Fim)
    {
        Q_ASSERT(Fim >= bloco.get() && Fim <= cursor);
        cursor = Fim;
    }

    void Texto(std::string_view T) { std::memcpy(Reserva(T.size()), T.data(), T.size()); }

    template <std::integral N> void Numero(N Valor)
    {
        char* p = Reserva(MaxNumero);
        cursor = std::to_chars(p, p + MaxNumero, Valor).ptr;
    }

    // Fixed point with two decimals. A negative value keeps its sign even when
    // it rounds to zero ("-0.00").
    void Coordenada(double Valor)
    {
        char* p = Reserva(MaxFixo);
        cursor = EscreveCoordenada(p, Valor);
    }

    // Coordenada's text at P, which has room for MaxFixo bytes; returns the
    // end. For text gathered elsewhere (the clipboard) in the files' format.
    static char* EscreveCoordenada(char* P, double Valor)
    {
        return std::to_chars(P, P + MaxFixo, Valor, std::chars_format::fixed, 2).ptr;
    }

    // The shortest text that reads back as the same float.
    void Real(float Valor)
    {
        char* p = Reserva(MaxNumero);
        cursor = std::to_chars(p, p + MaxNumero, Valor).ptr;
    }

    // Writes N bytes gathered elsewhere (any number of them), after what is
    // gathered here: a large block goes to the file as it is, not copied.
    void Dados(const char* P, std::size_t N);

    // Stores Valor at P in little-endian byte order and returns the position
    // after it.
    template <typename T> static char* PoeLE(char* P, T Valor)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        std::memcpy(P, &Valor, sizeof Valor);
        if constexpr (std::endian::native == std::endian::big)
            for (std::size_t i = 0; i < sizeof Valor / 2; ++i)
                std::swap(P[i], P[sizeof Valor - 1 - i]);
        return P + sizeof Valor;
    }

    // Writes what is gathered and moves to byte Posicao of the file, for
    // formats whose writer goes back to fill in sizes (3MF's zip).
    void Busca(qint64 Posicao);

    // Writes what is left and replaces the file; throws EErroArquivo on failure.
    // A writer dropped without it leaves the earlier file as it was.
    void Conclui();

    QString NomeArquivo() const { return nome; }
    // True while the writer replaces a file through a temporary beside it
    // (not a device, a FIFO or standard output), until Conclui.
    bool Substitui() const { return !temporario.empty(); }

    static constexpr std::size_t TamanhoBloco = std::size_t { 1 } << 18;
    // Room for any integer or shortest float, and for any double in fixed
    // point (the largest has 309 digits before the point).
    static constexpr std::size_t MaxNumero = 32;
    static constexpr std::size_t MaxFixo = 320;

private:
    void AbreSubstituicao(const std::string& Final, const struct stat* Anterior);
    void AbreDireto(const std::string& Caminho, TAcesso Acesso);
    void PreparaBusca(TAcesso Acesso);
    void EscreveTudo(int Fd, const char* Dados, std::size_t N);
    void CopiaRascunho();
    int Fecha() noexcept;
    void Descarrega();
    [[noreturn]] void Falha(int Erro);

    QString nome; // as the caller gave it, for messages
    int fd = -1; // where the bytes go: the temporary, the target, or the draft
    bool saidaPadrao = false; // standard output is not ours to close
    std::string temporario; // the temporary file beside the target, while it exists
    std::string final; // the file the temporary replaces
    int fdDestino = -1; // with a draft: the target it is copied to at the end
    std::unique_ptr<char[]> bloco;
    char* cursor;
    char* fim;
};

// Writes Pedacos pieces through Escritor in order, formatted on two threads:
// this one formats and writes the even pieces, another formats the odd ones
// a round ahead, into two buffers in turn, so it never waits for the write of
// the piece before. Formata(K, Destino) puts piece K at the start of Destino,
// growing it when it needs more room, and returns its size; it must be safe
// to call from two threads at once.
template <typename TFormata> void EscreveEmPedacos(TEscritor& Escritor, int32_t Pedacos, TFormata&& Formata)
{
    std::vector<char> meu;
    std::vector<char> dele[2];
    // Last, so that it is waited for before the buffers go.
    std::future<std::size_t> outro;
    auto lanca = [&](int32_t K) {
        if (K < Pedacos)
            outro = std::async(
                std::launch::async, [&Formata, &dele, K] { return Formata(K, dele[(K / 2) % 2]); });
    };
    lanca(1);
    for (int32_t k = 0; k < Pedacos; k += 2) {
        Escritor.Dados(meu.data(), Formata(k, meu));
        if (k + 1 < Pedacos) {
            const std::size_t n = outro.get();
            lanca(k + 3);
            Escritor.Dados(dele[(k / 2) % 2].data(), n);
        }
    }
}

} // namespace RovelUnit
