// SPDX-License-Identifier: MIT
// rovel_regua: the yardstick for batch mode's speed. A minimal program that
// does only what any lathe exporter must: read the profile, turn it, and
// format the solid straight into the file, in one pass over the copies and
// one over the faces, with no store of triangles, no check and no atomic
// replacement. bench/lote_bench.sh times "rovel --perfil ..." against it.
//
// It writes the very bytes rovel writes (the script and a test compare them),
// so it repeats the model's arithmetic. The text file is the window's solid:
// the accumulated angle in long double, the 0.1 area test in double. The
// mesh files are the file mesh: each copy's angle from its number (quarter
// turns exact), only exactly degenerate triangles dropped, only used
// vertices written, a closed profile turned outward and an open one away
// from the axis, Z up, and with --soldar the axis points and repeated points
// joined (rovel's default for the mesh formats; --separar there is this
// program without --soldar). OBJ and PLY carry the solid's name (the
// profile's file name without its extension) and the program's, and the OBJ
// names its material file, SAIDA's name with ".mtl" in place of its
// extension (which this program does not write).
//
// The STL is the limit of what the machine can do: no mesh at all. Each
// thread turns its share of the copies two at a time and formats their
// triangles straight into its part of one buffer (on huge pages), sized for
// every triangle the profile could make; one writev() then sends the header
// and the parts. --glb does the same for the binary part of the flat glTF
// (rovel's at --eixo z --escala 1): each thread's positions and normals in
// two parts of the buffer.
// The triangles are those of the file mesh (welding changes none of an
// STL's bytes: a welded corner lies where the corners it stands for lie).
// Which way they face is guessed from the first copy's strip, whose volume
// (or flux) has the sign of the whole, and checked against the whole once
// it is written; a wrong guess writes it all again the other way.
//
//   rovel_regua --txt|--stl|--glb|--obj|--ply PERFIL COPIAS SAIDA [--soldar] [--fios N]
#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <numbers>
#include <string_view>
#include <sys/mman.h>
#include <sys/uio.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

struct TPonto {
    double x, y, z;
};

// One large buffer in front of the file.
class TSaida {
public:
    explicit TSaida(const char* Nome)
        : arquivo(std::fopen(Nome, "wb"))
    {
        if (!arquivo) {
            std::perror(Nome);
            std::exit(1);
        }
    }
    ~TSaida()
    {
        Descarrega();
        std::fclose(arquivo);
    }
    char* Reserva(std::size_t N)
    {
        if (Tamanho - usado < N)
            Descarrega();
        char* p = buffer + usado;
        usado += N;
        return p;
    }
    void Texto(std::string_view T) { std::memcpy(Reserva(T.size()), T.data(), T.size()); }
    template <typename T> void Numero(T V)
    {
        char* p = Reserva(32);
        usado = static_cast<std::size_t>(std::to_chars(p, p + 32, V).ptr - buffer);
    }
    void Fixo(double V)
    {
        char* p = Reserva(320);
        usado = static_cast<std::size_t>(
            std::to_chars(p, p + 320, V, std::chars_format::fixed, 2).ptr - buffer);
    }
    template <typename T> static char* Poe(char* P, T V)
    {
        std::memcpy(P, &V, sizeof V);
        return P + sizeof V;
    }

private:
    void Descarrega()
    {
        if (usado && std::fwrite(buffer, 1, usado, arquivo) != usado) {
            std::perror("fwrite");
            std::exit(1);
        }
        usado = 0;
    }
    static constexpr std::size_t Tamanho = std::size_t { 1 } << 18;
    std::FILE* arquivo;
    char buffer[Tamanho];
    std::size_t usado = 0;
};

std::vector<TPonto> LePerfil(const char* Nome)
{
    std::FILE* f = std::fopen(Nome, "rb");
    if (!f) {
        std::perror(Nome);
        std::exit(2);
    }
    std::vector<TPonto> pontos;
    char linha[256];
    while (std::fgets(linha, sizeof linha, f)) {
        const char* p = linha;
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p == '#' || *p == '\n' || *p == '\r' || *p == 0)
            continue;
        char* fim;
        const long x = std::strtol(p, &fim, 10);
        const long y = std::strtol(fim, nullptr, 10);
        pontos.push_back({ double(x), double(y), 0.0 });
    }
    std::fclose(f);
    return pontos;
}

bool Valido(const TPonto& a, const TPonto& b, const TPonto& c)
{
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double wx = c.x - a.x, wy = c.y - a.y, wz = c.z - a.z;
    const double nx = uy * wz - uz * wy, ny = uz * wx - ux * wz, nz = ux * wy - uy * wx;
    return std::sqrt(nx * nx + ny * ny + nz * nz) >= 0.1;
}

TPonto Normal(const TPonto& P, const TPonto& Q, const TPonto& R)
{
    const long double ux = Q.x - P.x, uy = Q.y - P.y, uz = Q.z - P.z;
    const long double wx = R.x - P.x, wy = R.y - P.y, wz = R.z - P.z;
    TPonto n { static_cast<double>(uy * wz - uz * wy), static_cast<double>(uz * wx - ux * wz),
        static_cast<double>(ux * wy - uy * wx) };
    const long double x = n.x, y = n.y, z = n.z;
    double l = static_cast<double>(std::sqrt(x * x + y * y + z * z));
    if (l == 0)
        l = 1;
    return { n.x / l, n.y / l, n.z / l };
}

char* PoePonto(char* P, const TPonto& V)
{
    P = TSaida::Poe(P, static_cast<float>(V.x) + 0.0f);
    P = TSaida::Poe(P, static_cast<float>(V.y) + 0.0f);
    return TSaida::Poe(P, static_cast<float>(V.z) + 0.0f);
}

// The window's solid, as points.TXT holds it.
void GravaTexto(const std::vector<TPonto>& Perfil, long Copias, TSaida& Saida)
{
    const long np = static_cast<long>(Perfil.size());
    // The copies, turned by an angle accumulated step by step.
    std::vector<TPonto> v(static_cast<std::size_t>(np * Copias));
    std::copy(Perfil.begin(), Perfil.end(), v.begin());
    const double passo = static_cast<double>(360.0L / Copias);
    const double s = static_cast<double>(passo * 3.1415926535897932385L * (1.0L / 180.0L));
    double a = s;
    for (long k = np; k < np * Copias; a = static_cast<double>(a + static_cast<long double>(s))) {
        const long double c = std::cos(static_cast<long double>(a)),
                          sn = std::sin(static_cast<long double>(a));
        for (long j = 0; j < np; ++j, ++k) {
            const TPonto& p = v[static_cast<std::size_t>(j)];
            v[static_cast<std::size_t>(k)]
                = { static_cast<double>(p.x * c - p.z * sn), p.y, static_cast<double>(p.x * sn + p.z * c) };
        }
    }
    Saida.Texto("OBJETO GERADO PELO ROVEL\r\nVERTICES ");
    Saida.Numero(v.size());
    Saida.Texto("\r\n");
    for (const TPonto& p : v) {
        Saida.Fixo(p.x);
        Saida.Texto(" ");
        Saida.Fixo(p.y);
        Saida.Texto(" ");
        Saida.Fixo(p.z);
        Saida.Texto("\r\n");
    }
    // Each quad between neighbouring copies gives two triangles, kept when
    // not degenerate; the last copy joins the first. Counted first, as the
    // count comes before them.
    auto cada = [&](auto&& F) {
        for (long j = 0; j < Copias; ++j) {
            const long pa = j * np, pb = j == Copias - 1 ? 0 : (j + 1) * np;
            for (long i = 0; i + 1 < np; ++i) {
                if (Valido(v[std::size_t(pa + i)], v[std::size_t(pb + i)], v[std::size_t(pa + i + 1)]))
                    F(pa + i, pb + i, pa + i + 1);
                if (Valido(v[std::size_t(pb + i)], v[std::size_t(pb + i + 1)], v[std::size_t(pa + i + 1)]))
                    F(pb + i, pb + i + 1, pa + i + 1);
            }
        }
    };
    long faces = 0;
    cada([&faces](long, long, long) { ++faces; });
    Saida.Texto("FACES ");
    Saida.Numero(faces);
    Saida.Texto("\r\n");
    cada([&Saida](long A, long B, long C) {
        Saida.Texto("3 ");
        Saida.Numero(A);
        Saida.Texto(" ");
        Saida.Numero(B);
        Saida.Texto(" ");
        Saida.Numero(C);
        Saida.Texto(" 0000FF\r\n");
    });
    Saida.Texto("FIM\r\n");
}

struct TTri {
    int32_t a, b, c;
};

struct TMalha {
    std::vector<TPonto> v; // in the file's axes
    std::vector<TTri> t;
};

// The cosine and sine of each copy's angle, from its number; quarter turns
// exact.
void Giros(long Copias, std::vector<double>& Cs, std::vector<double>& Sn)
{
    Cs.resize(static_cast<std::size_t>(Copias));
    Sn.resize(Cs.size());
    for (long j = 0; j < Copias; ++j) {
        const long double a = 2 * std::numbers::pi_v<long double> * j / Copias;
        Cs[std::size_t(j)] = static_cast<double>(std::cos(a));
        Sn[std::size_t(j)] = static_cast<double>(std::sin(a));
        if (j * 4 % Copias == 0) {
            const double c4[] = { 1, 0, -1, 0 }, s4[] = { 0, 1, 0, -1 };
            Cs[std::size_t(j)] = c4[j * 4 / Copias];
            Sn[std::size_t(j)] = s4[j * 4 / Copias];
        }
    }
}

// Exactly zero area, from the turned points in double (Y up).
bool Nula(const TPonto& A, const TPonto& B, const TPonto& C)
{
    auto igual = [](const TPonto& P, const TPonto& Q) { return P.x == Q.x && P.y == Q.y && P.z == Q.z; };
    if (igual(A, B) || igual(B, C) || igual(A, C))
        return true;
    const double ux = B.x - A.x, uy = B.y - A.y, uz = B.z - A.z;
    const double wx = C.x - A.x, wy = C.y - A.y, wz = C.z - A.z;
    return uy * wz - uz * wy == 0 && uz * wx - ux * wz == 0 && ux * wy - uy * wx == 0;
}

bool Fechado(const std::vector<TPonto>& Perfil)
{
    return Perfil.size() >= 2
        && ((Perfil.front().x == 0 && Perfil.back().x == 0)
            || (Perfil.front().x == Perfil.back().x && Perfil.front().y == Perfil.back().y));
}

// The file mesh.
TMalha GeraMalha(const std::vector<TPonto>& Perfil, long Copias, bool Solda)
{
    const long np = static_cast<long>(Perfil.size());
    std::vector<double> cs, sn;
    Giros(Copias, cs, sn);
    std::vector<long> repr(static_cast<std::size_t>(np));
    std::unordered_map<uint64_t, long> primeiro;
    for (long i = 0; i < np; ++i) {
        const TPonto& p = Perfil[std::size_t(i)];
        const uint64_t k = uint64_t { static_cast<uint32_t>(static_cast<int32_t>(p.x)) } << 32
            | static_cast<uint32_t>(static_cast<int32_t>(p.y));
        repr[std::size_t(i)] = Solda ? primeiro.try_emplace(k, i).first->second : i;
    }
    auto chave = [&](long I, long J) {
        return Solda && Perfil[std::size_t(I)].x == 0 ? repr[std::size_t(I)] : J * np + repr[std::size_t(I)];
    };
    auto ponto = [&](long I, long J) {
        const TPonto& p = Perfil[std::size_t(I)];
        return TPonto { p.x * cs[std::size_t(J)], p.y, p.x * sn[std::size_t(J)] };
    };

    TMalha m;
    std::vector<int32_t> numero(static_cast<std::size_t>(np * Copias), -1);
    m.t.reserve(static_cast<std::size_t>(2 * (np > 0 ? np - 1 : 0) * Copias));
    auto junta = [&](long I1, long J1, long I2, long J2, long I3, long J3) {
        const long a = chave(I1, J1), b = chave(I2, J2), c = chave(I3, J3);
        if (a == b || b == c || a == c || Nula(ponto(I1, J1), ponto(I2, J2), ponto(I3, J3)))
            return;
        m.t.push_back({ int32_t(a), int32_t(b), int32_t(c) });
        numero[std::size_t(a)] = numero[std::size_t(b)] = numero[std::size_t(c)] = 0;
    };
    for (long j = 0; j < Copias; ++j) {
        const long b = j + 1 == Copias ? 0 : j + 1;
        for (long i = 0; i + 1 < np; ++i) {
            junta(i, j, i, b, i + 1, j);
            junta(i, b, i + 1, b, i + 1, j);
        }
    }
    int32_t proximo = 0;
    for (std::size_t k = 0; k < numero.size(); ++k)
        if (numero[k] == 0) {
            numero[k] = proximo++;
            const TPonto p = ponto(long(k) % np, long(k) / np);
            m.v.push_back(TPonto { p.x, -p.z, p.y }); // Z up
        }
    for (TTri& t : m.t)
        t = { numero[std::size_t(t.a)], numero[std::size_t(t.b)], numero[std::size_t(t.c)] };

    // A closed profile (both ends on the axis, or ending where it began)
    // faces outward: positive volume, from the coordinates as written. An
    // open one faces away from the axis: its faces' normals, weighted by
    // area, point along the direction from the axis at their centres.
    const bool fechado = Fechado(Perfil);
    long double volume = 0, fluxo = 0;
    for (const TTri& t : m.t) {
        auto f = [&m](int32_t I) {
            const TPonto& p = m.v[std::size_t(I)];
            return std::array<double, 3> { static_cast<float>(p.x) + 0.0f, static_cast<float>(p.y) + 0.0f,
                static_cast<float>(p.z) + 0.0f };
        };
        const auto a = f(t.a), b = f(t.b), c = f(t.c);
        volume += a[0] * (b[1] * c[2] - b[2] * c[1]) + a[1] * (b[2] * c[0] - b[0] * c[2])
            + a[2] * (b[0] * c[1] - b[1] * c[0]);
        const double u[] = { b[0] - a[0], b[1] - a[1], b[2] - a[2] },
                     w[] = { c[0] - a[0], c[1] - a[1], c[2] - a[2] };
        const double n[]
            = { u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0] };
        fluxo += (a[0] + b[0] + c[0]) * n[0] + (a[1] + b[1] + c[1]) * n[1];
    }
    if (fechado ? volume < 0 : fluxo < 0)
        for (TTri& t : m.t)
            std::swap(t.a, t.c);
    return m;
}

TPonto Flutuante(const TPonto& P)
{
    return { static_cast<float>(P.x) + 0.0f, static_cast<float>(P.y) + 0.0f, static_cast<float>(P.z) + 0.0f };
}

// One copy of the profile turned: each point in double with Y up (for the
// degenerate test) and as the file holds it, Z up, rounded to float.
struct TCopia {
    std::vector<TPonto> Y, Arquivo;
};

void Gira(const std::vector<TPonto>& Perfil, double C, double S, TCopia& Copia)
{
    Copia.Y.resize(Perfil.size());
    Copia.Arquivo.resize(Perfil.size());
    for (std::size_t i = 0; i < Perfil.size(); ++i) {
        const TPonto p { Perfil[i].x * C, Perfil[i].y, Perfil[i].x * S };
        Copia.Y[i] = p;
        Copia.Arquivo[i] = Flutuante({ p.x, -p.z, p.y });
    }
}

// The signed volume and the radial flux of triangles as generated, summed as
// rovel sums them: whichever the profile's kind reads decides their facing.
struct TSomas {
    long double Volume = 0, Fluxo = 0;
    void Soma(const TPonto& A, const TPonto& B, const TPonto& C)
    {
        Volume
            += A.x * (B.y * C.z - B.z * C.y) + A.y * (B.z * C.x - B.x * C.z) + A.z * (B.x * C.y - B.y * C.x);
        const double ux = B.x - A.x, uy = B.y - A.y, uz = B.z - A.z;
        const double wx = C.x - A.x, wy = C.y - A.y, wz = C.z - A.z;
        Fluxo += (A.x + B.x + C.x) * (uy * wz - uz * wy) + (A.y + B.y + C.y) * (uz * wx - ux * wz);
    }
    bool Negativa(bool Fechado) const { return (Fechado ? Volume : Fluxo) < 0; }
};

// Calls F(A, B, C) for each triangle between copies Atual and Proxima that is
// not degenerate: the file's corners, in the order generated.
template <typename TFuncao> void Faixa(const TCopia& Atual, const TCopia& Proxima, TFuncao&& F)
{
    const std::size_t np = Atual.Y.size();
    for (std::size_t i = 0; i + 1 < np; ++i) {
        if (!Nula(Atual.Y[i], Proxima.Y[i], Atual.Y[i + 1]))
            F(Atual.Arquivo[i], Proxima.Arquivo[i], Atual.Arquivo[i + 1]);
        if (!Nula(Proxima.Y[i], Proxima.Y[i + 1], Atual.Y[i + 1]))
            F(Proxima.Arquivo[i], Proxima.Arquivo[i + 1], Atual.Arquivo[i + 1]);
    }
}

// A thread's share: copies De up to Ate, formatted from Inicio on (for
// glTF, the positions there and the normals from Normais on).
struct TParte {
    long De, Ate;
    char* Inicio;
    char* Fim = nullptr;
    TSomas Somas;
    char* Normais = nullptr;
    char* FimNormais = nullptr;
};

// glTF's flat faces: three corners, and the face's normal three times (a
// face with none gets +Y, as rovel gives it).
char* PoeNormalGlb(char* P, TPonto N)
{
    if (N.x == 0 && N.y == 0 && N.z == 0)
        N.y = 1;
    // As the STL's normals: the sign of a zero kept.
    for (int k = 0; k < 3; ++k) {
        P = TSaida::Poe(P, static_cast<float>(N.x));
        P = TSaida::Poe(P, static_cast<float>(N.y));
        P = TSaida::Poe(P, static_cast<float>(N.z));
    }
    return P;
}

void PreencheParte(const std::vector<TPonto>& Perfil, const std::vector<double>& Cs,
    const std::vector<double>& Sn, bool Vira, TParte& Parte)
{
    char* r = Parte.Normais;
    const long copias = static_cast<long>(Cs.size());
    TCopia atual, proxima;
    Gira(Perfil, Cs[std::size_t(Parte.De)], Sn[std::size_t(Parte.De)], atual);
    char* q = Parte.Inicio;
    TSomas somas;
    for (long j = Parte.De; j < Parte.Ate; ++j) {
        const std::size_t b = j + 1 == copias ? 0 : std::size_t(j + 1);
        Gira(Perfil, Cs[b], Sn[b], proxima);
        Faixa(atual, proxima, [&](const TPonto& A, const TPonto& B, const TPonto& C) {
            somas.Soma(A, B, C);
            const TPonto& a = Vira ? C : A;
            const TPonto& c = Vira ? A : C;
            const TPonto n = Normal(a, B, c);
            if (r) {
                q = PoePonto(PoePonto(PoePonto(q, a), B), c);
                r = PoeNormalGlb(r, n);
                return;
            }
            q = TSaida::Poe(q, static_cast<float>(n.x));
            q = TSaida::Poe(q, static_cast<float>(n.y));
            q = TSaida::Poe(q, static_cast<float>(n.z));
            q = PoePonto(PoePonto(PoePonto(q, a), B), c);
            q = TSaida::Poe(q, uint16_t { 0 });
        });
        std::swap(atual, proxima);
    }
    Parte.Fim = q;
    Parte.FimNormais = r;
    Parte.Somas = somas;
}

// All of Iov to Fd, however many calls writev takes.
void EscreveTudo(int Fd, std::vector<iovec> Iov)
{
    std::size_t k = 0;
    while (k < Iov.size()) {
        ssize_t n
            = writev(Fd, Iov.data() + k, static_cast<int>(std::min<std::size_t>(Iov.size() - k, IOV_MAX)));
        if (n < 0) {
            std::perror("writev");
            std::exit(1);
        }
        for (; k < Iov.size() && std::size_t(n) >= Iov[k].iov_len; ++k)
            n -= static_cast<ssize_t>(Iov[k].iov_len);
        if (k < Iov.size()) {
            Iov[k].iov_base = static_cast<char*>(Iov[k].iov_base) + n;
            Iov[k].iov_len -= std::size_t(n);
        }
    }
}

// The one buffer, mapped on its own and on huge pages where the system
// offers them: hundreds of megabytes faulted in 4 KiB at a time would cost
// more than formatting them.
class TBuffer {
public:
    explicit TBuffer(std::size_t N)
        : tamanho(N)
        , p(static_cast<char*>(mmap(nullptr, N, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)))
    {
        if (p == MAP_FAILED) {
            std::perror("mmap");
            std::exit(1);
        }
        madvise(p, N, MADV_HUGEPAGE);
    }
    ~TBuffer() { munmap(p, tamanho); }
    char* get() const { return p; }

private:
    std::size_t tamanho;
    char* p;
};

// The binary STL, or with Glb the binary chunk of rovel's flat glTF of the
// same mesh at Z up and scale 1 (positions, then normals) without its
// container and JSON, whose few hundred bytes cost nothing.
void GravaFaces(const std::vector<TPonto>& Perfil, long Copias, const char* Nome, long Fios, bool Glb)
{
    const long np = static_cast<long>(Perfil.size());
    std::vector<double> cs, sn;
    Giros(Copias, cs, sn);
    const bool fechado = Fechado(Perfil);
    // The guess: the first strip, alone.
    TCopia c0, c1;
    Gira(Perfil, cs[0], sn[0], c0);
    Gira(Perfil, cs[std::size_t(1 % Copias)], sn[std::size_t(1 % Copias)], c1);
    TSomas amostra;
    Faixa(c0, c1, [&amostra](const TPonto& A, const TPonto& B, const TPonto& C) { amostra.Soma(A, B, C); });
    bool vira = amostra.Negativa(fechado);

    const std::size_t porCopia = (Glb ? 36 : 50) * std::size_t(2 * std::max(np - 1, 0L));
    const std::size_t faces = porCopia * std::size_t(Copias);
    const TBuffer buffer(84 + (Glb ? 2 : 1) * faces);
    Fios = std::clamp(Fios, 1L, Copias);
    std::vector<TParte> partes;
    for (long k = 0; k < Fios; ++k) {
        const long de = Copias * k / Fios;
        char* inicio = buffer.get() + 84 + porCopia * std::size_t(de);
        partes.push_back(
            { de, Copias * (k + 1) / Fios, inicio, nullptr, {}, Glb ? inicio + faces : nullptr });
    }
    for (;;) {
        std::vector<std::thread> fios;
        for (std::size_t k = 1; k < partes.size(); ++k)
            fios.emplace_back([&, k] { PreencheParte(Perfil, cs, sn, vira, partes[k]); });
        PreencheParte(Perfil, cs, sn, vira, partes[0]);
        for (std::thread& f : fios)
            f.join();
        TSomas total;
        for (const TParte& p : partes) {
            total.Volume += p.Somas.Volume;
            total.Fluxo += p.Somas.Fluxo;
        }
        if (total.Negativa(fechado) == vira)
            break;
        vira = !vira;
    }

    const int fd = open(Nome, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        std::perror(Nome);
        std::exit(1);
    }
    if (Glb) {
        std::vector<iovec> iov;
        for (const TParte& parte : partes)
            iov.push_back({ parte.Inicio, std::size_t(parte.Fim - parte.Inicio) });
        for (const TParte& parte : partes)
            iov.push_back({ parte.Normais, std::size_t(parte.FimNormais - parte.Normais) });
        EscreveTudo(fd, std::move(iov));
        close(fd);
        return;
    }
    char* p = buffer.get();
    std::memset(p, 0, 80);
    std::memcpy(p, "Rovel: solido de revolucao, STL binario", 39);
    std::size_t escritas = 0;
    std::vector<iovec> iov { { p, 84 } };
    for (const TParte& parte : partes) {
        escritas += std::size_t(parte.Fim - parte.Inicio) / 50;
        iov.push_back({ parte.Inicio, std::size_t(parte.Fim - parte.Inicio) });
    }
    TSaida::Poe(p + 80, static_cast<uint32_t>(escritas));
    EscreveTudo(fd, std::move(iov));
    close(fd);
}

// The name of a file without its folder and extension.
std::string_view Base(std::string_view Caminho)
{
    Caminho = Caminho.substr(Caminho.find_last_of('/') + 1);
    return Caminho.substr(0, Caminho.find_last_of('.'));
}

void GravaObj(const TMalha& M, TSaida& Saida, std::string_view Nome, std::string_view Material)
{
    Saida.Texto("# Rovel " ROVEL_VERSAO ": solido de revolucao\nmtllib ");
    Saida.Texto(Material);
    Saida.Texto(".mtl\no ");
    Saida.Texto(Nome);
    Saida.Texto("\n");
    for (const TPonto& p : M.v) {
        Saida.Texto("v ");
        Saida.Numero(static_cast<float>(p.x) + 0.0f);
        Saida.Texto(" ");
        Saida.Numero(static_cast<float>(p.y) + 0.0f);
        Saida.Texto(" ");
        Saida.Numero(static_cast<float>(p.z) + 0.0f);
        Saida.Texto("\n");
    }
    Saida.Texto("usemtl Rovel\n");
    for (const TTri& f : M.t) {
        Saida.Texto("f ");
        Saida.Numero(int64_t { f.a } + 1);
        Saida.Texto(" ");
        Saida.Numero(int64_t { f.b } + 1);
        Saida.Texto(" ");
        Saida.Numero(int64_t { f.c } + 1);
        Saida.Texto("\n");
    }
}

void GravaPly(const TMalha& M, TSaida& Saida, std::string_view Nome)
{
    Saida.Texto("ply\nformat binary_little_endian 1.0\ncomment Rovel " ROVEL_VERSAO
                ": solido de revolucao\ncomment ");
    Saida.Texto(Nome);
    Saida.Texto("\nelement vertex ");
    Saida.Numero(M.v.size());
    Saida.Texto("\nproperty float x\nproperty float y\nproperty float z\nelement face ");
    Saida.Numero(M.t.size());
    Saida.Texto("\nproperty list uchar int vertex_indices\nend_header\n");
    for (const TPonto& p : M.v)
        PoePonto(Saida.Reserva(12), p);
    for (const TTri& f : M.t) {
        char* q = Saida.Reserva(13);
        *q++ = 3;
        q = TSaida::Poe(q, f.a);
        q = TSaida::Poe(q, f.b);
        TSaida::Poe(q, f.c);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    bool solda = false;
    long fios = 1;
    bool certo = argc >= 5;
    for (int i = 5; certo && i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--soldar")
            solda = true;
        else if (a == "--fios" && i + 1 < argc)
            fios = std::strtol(argv[++i], nullptr, 10);
        else
            certo = false;
    }
    if (!certo || fios < 1) {
        std::fputs(
            "uso: rovel_regua --txt|--stl|--glb|--obj|--ply PERFIL COPIAS SAIDA [--soldar] [--fios N]\n",
            stderr);
        return 2;
    }
    const std::string_view formato = argv[1];
    const std::vector<TPonto> perfil = LePerfil(argv[2]);
    const long copias = std::strtol(argv[3], nullptr, 10);
    if (formato != "--txt" && formato != "--stl" && formato != "--glb" && formato != "--obj"
        && formato != "--ply") {
        std::fprintf(stderr, "formato desconhecido: %s\n", argv[1]);
        return 2;
    }
    if (formato == "--txt") {
        TSaida saida(argv[4]);
        GravaTexto(perfil, copias, saida);
        return 0;
    }
    if (formato == "--stl" || formato == "--glb") {
        GravaFaces(perfil, copias, argv[4], fios, formato == "--glb");
        return 0;
    }
    const TMalha malha = GeraMalha(perfil, copias, solda);
    TSaida saida(argv[4]);
    if (formato == "--obj")
        GravaObj(malha, saida, Base(argv[2]), Base(argv[4]));
    else
        GravaPly(malha, saida, Base(argv[2]));
    return 0;
}
