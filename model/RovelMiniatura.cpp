// SPDX-License-Identifier: MIT
// The thumbnail: the mesh projected orthographically, filled triangle by
// triangle into a depth buffer at twice the size, averaged down to smooth the
// edges, and written as a PNG. PNG's image data is a zlib stream, which
// QtCore's qCompress makes (behind a 4-byte length of its own).
#include "RovelMiniatura.h"

#include "RovelNormal.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace RovelUnit {

namespace {

struct TVetor {
    double x = 0, y = 0, z = 0;
};

double Escalar(const TVetor& A, const TVetor& B)
{
    return A.x * B.x + A.y * B.y + A.z * B.z;
}

TVetor Vetorial(const TVetor& A, const TVetor& B)
{
    return { A.y * B.z - A.z * B.y, A.z * B.x - A.x * B.z, A.x * B.y - A.y * B.x };
}

TVetor Soma(const TVetor& A, double a, const TVetor& B, double b)
{
    return { a * A.x + b * B.x, a * A.y + b * B.y, a * A.z + b * B.z };
}

// The directions of the picture in the file's coordinates: across (Direita),
// up the picture (Cima), and towards the one looking (Frente).
struct TCamera {
    TVetor Direita, Cima, Frente;
};

// Seen from 30 degrees to the side and 25 above the solid's middle, as a
// slicer or a file browser shows a part.
TCamera Camera(TEixo Eixo)
{
    const TVetor acima = Eixo == TEixo::Z ? TVetor { 0, 0, 1 } : TVetor { 0, 1, 0 };
    // Z up: the front looks along +Y, as Blender's and the slicers' front
    // views do; Y up: along -Z, as glTF's.
    const TVetor frente = Eixo == TEixo::Z ? TVetor { 0, -1, 0 } : TVetor { 0, 0, 1 };
    const TVetor direita { 1, 0, 0 };
    const double giro = 30 * M_PI / 180, altura = 25 * M_PI / 180;
    const TVetor horizontal = Soma(frente, std::cos(giro), direita, std::sin(giro));
    TCamera c;
    c.Frente = Soma(horizontal, std::cos(altura), acima, std::sin(altura));
    c.Direita = Soma(direita, std::cos(giro), frente, -std::sin(giro));
    c.Cima = Vetorial(c.Frente, c.Direita);
    return c;
}

struct TQuadro {
    int Lado;
    std::vector<float> Profundidade; // nearer is larger
    std::vector<std::array<uint8_t, 3>> Cor;
    std::vector<uint8_t> Coberto;
};

struct TCanto {
    double x, y, z;
};

double Aresta(const TCanto& A, const TCanto& B, double X, double Y)
{
    return (B.x - A.x) * (Y - A.y) - (B.y - A.y) * (X - A.x);
}

// Fills the pixels whose centres the triangle covers and that it is nearest
// at, with the colour Cor() gives. Most triangles of a large solid cover no
// pixel centre at all: Cor is asked only once one is covered.
template <typename TCor> void Preenche(TQuadro& Q, TCanto A, TCanto B, TCanto C, TCor&& Cor)
{
    // The pixels whose centres (x + 0.5, y + 0.5) lie in the triangle's box.
    const int x0 = std::max(0, static_cast<int>(std::ceil(std::min({ A.x, B.x, C.x }) - 0.5)));
    const int x1 = std::min(Q.Lado - 1, static_cast<int>(std::floor(std::max({ A.x, B.x, C.x }) - 0.5)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(std::min({ A.y, B.y, C.y }) - 0.5)));
    const int y1 = std::min(Q.Lado - 1, static_cast<int>(std::floor(std::max({ A.y, B.y, C.y }) - 0.5)));
    if (x0 > x1 || y0 > y1)
        return;
    double area = Aresta(A, B, C.x, C.y);
    if (area == 0 || !std::isfinite(area))
        return;
    if (area < 0) {
        std::swap(B, C);
        area = -area;
    }
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double a = Aresta(B, C, px, py), b = Aresta(C, A, px, py), c = Aresta(A, B, px, py);
            if (a < 0 || b < 0 || c < 0)
                continue;
            const auto z = static_cast<float>((a * A.z + b * B.z + c * C.z) / area);
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(Q.Lado)
                + static_cast<std::size_t>(x);
            if (Q.Coberto[i] && z <= Q.Profundidade[i])
                continue;
            Q.Profundidade[i] = z;
            Q.Cor[i] = Cor();
            Q.Coberto[i] = 1;
        }
}

// The unit normal of face T, as TMalhaArquivo::NormalDaFace gives it.
TVertice NormalDaFace(std::span<const TPosicao> Posicoes, const TTriangulo& T)
{
    auto vertice = [&Posicoes](int32_t V) {
        const TPosicao& p = Posicoes[static_cast<std::size_t>(V)];
        return TVertice { p.x, p.y, p.z };
    };
    TVertice n;
    CalculaNormal(vertice(T.V1), vertice(T.V2), vertice(T.V3), n);
    return n;
}

TQuadro Desenha(
    std::span<const TPosicao> Posicoes, const TFonteMalha& Malha, TCorMalha Cor, TEixo Eixo, int Lado)
{
    const TCamera camera = Camera(Eixo);
    std::vector<TCanto> tela;
    tela.reserve(Posicoes.size());
    double minX = std::numeric_limits<double>::infinity(), maxX = -minX, minY = minX, maxY = -minX;
    for (const TPosicao& p : Posicoes) {
        const TVetor v { p.x, p.y, p.z };
        const TCanto c { Escalar(v, camera.Direita), Escalar(v, camera.Cima), Escalar(v, camera.Frente) };
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
        tela.push_back(c);
    }
    // The solid fills the picture but for a small margin.
    const double maior = std::max(maxX - minX, maxY - minY);
    const double escala = maior > 0 ? 0.92 * Lado / maior : 1;
    const double meioX = (minX + maxX) / 2, meioY = (minY + maxY) / 2;
    for (TCanto& c : tela) {
        c.x = Lado / 2.0 + (c.x - meioX) * escala;
        c.y = Lado / 2.0 - (c.y - meioY) * escala;
    }

    // A light from above, left and in front of the one looking; both sides
    // of a face are lit alike, so that the inside of an open surface shows.
    TVetor luz = Soma(Soma(camera.Direita, -0.4, camera.Cima, 0.6), 1, camera.Frente, 0.7);
    const double tamanhoLuz = std::sqrt(Escalar(luz, luz));
    luz = { luz.x / tamanhoLuz, luz.y / tamanhoLuz, luz.z / tamanhoLuz };

    TQuadro q { Lado, std::vector<float>(static_cast<std::size_t>(Lado) * static_cast<std::size_t>(Lado)),
        std::vector<std::array<uint8_t, 3>>(static_cast<std::size_t>(Lado) * static_cast<std::size_t>(Lado)),
        std::vector<uint8_t>(static_cast<std::size_t>(Lado) * static_cast<std::size_t>(Lado)) };
    Malha.Triangulos([&](const TTriangulo& t) {
        std::optional<std::array<uint8_t, 3>> cor;
        auto corDaFace = [&]() {
            if (!cor) {
                const TVertice n = NormalDaFace(Posicoes, t);
                const double luzNaFace = 0.25 + 0.75 * std::abs(Escalar({ n.x, n.y, n.z }, luz));
                auto componente = [luzNaFace](int C) {
                    return static_cast<uint8_t>(std::lround(std::clamp(C, 0, 255) * luzNaFace));
                };
                cor = { componente(Cor.R), componente(Cor.G), componente(Cor.B) };
            }
            return *cor;
        };
        Preenche(q, tela[static_cast<std::size_t>(t.V1)], tela[static_cast<std::size_t>(t.V2)],
            tela[static_cast<std::size_t>(t.V3)], corDaFace);
    });
    return q;
}

// Each 2 x 2 block of the drawing as one RGBA pixel: the covered samples'
// colour averaged, the share covered as its opacity. Rows begin with PNG's
// filter byte (0, none).
QByteArray Reduz(const TQuadro& Q)
{
    const int lado = Q.Lado / 2;
    QByteArray linhas;
    linhas.reserve(lado * (1 + 4 * lado));
    for (int y = 0; y < lado; ++y) {
        linhas.append('\0');
        for (int x = 0; x < lado; ++x) {
            int soma[3] = {}, cobertos = 0;
            for (int k = 0; k < 4; ++k) {
                const std::size_t i
                    = static_cast<std::size_t>(2 * y + k / 2) * static_cast<std::size_t>(Q.Lado)
                    + static_cast<std::size_t>(2 * x + k % 2);
                if (!Q.Coberto[i])
                    continue;
                ++cobertos;
                for (int c = 0; c < 3; ++c)
                    soma[c] += Q.Cor[i][static_cast<std::size_t>(c)];
            }
            for (const int s : soma)
                linhas.append(static_cast<char>(cobertos ? (s + cobertos / 2) / cobertos : 0));
            linhas.append(static_cast<char>(cobertos * 255 / 4));
        }
    }
    return linhas;
}

uint32_t Crc32(const QByteArray& Dados)
{
    static const std::array<uint32_t, 256> tabela = [] {
        std::array<uint32_t, 256> t {};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (const char b : Dados)
        c = tabela[(c ^ static_cast<uint8_t>(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void PoeBloco(QByteArray& Png, const char* Tipo, const QByteArray& Dados)
{
    char tamanho[4];
    qToBigEndian(static_cast<uint32_t>(Dados.size()), tamanho);
    Png.append(tamanho, 4);
    const QByteArray corpo = QByteArray(Tipo, 4) + Dados;
    Png.append(corpo);
    char crc[4];
    qToBigEndian(Crc32(corpo), crc);
    Png.append(crc, 4);
}

} // namespace

QByteArray MiniaturaPng(const TMalhaArquivo& Malha, TCorMalha Cor, TEixo Eixo, int Lado)
{
    return MiniaturaPng(Malha.Posicoes(), TFonteMalha::De(Malha), Cor, Eixo, Lado);
}

QByteArray MiniaturaPng(
    std::span<const TPosicao> Posicoes, const TFonteMalha& Malha, TCorMalha Cor, TEixo Eixo, int Lado)
{
    const QByteArray linhas = Reduz(Desenha(Posicoes, Malha, Cor, Eixo, 2 * Lado));

    QByteArray cabecalho(13, '\0');
    qToBigEndian(static_cast<uint32_t>(Lado), cabecalho.data());
    qToBigEndian(static_cast<uint32_t>(Lado), cabecalho.data() + 4);
    cabecalho[8] = 8; // bits a channel
    cabecalho[9] = 6; // RGBA
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    PoeBloco(png, "IHDR", cabecalho);
    // qCompress puts the uncompressed size before the zlib stream.
    PoeBloco(png, "IDAT", qCompress(linhas).mid(4));
    PoeBloco(png, "IEND", {});
    return png;
}

} // namespace RovelUnit
