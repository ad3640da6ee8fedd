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
//   rovel_regua --txt|--stl|--obj|--ply PERFIL COPIAS SAIDA [--soldar]
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string_view>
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

// The file mesh.
TMalha GeraMalha(const std::vector<TPonto>& Perfil, long Copias, bool Solda)
{
    const long np = static_cast<long>(Perfil.size());
    std::vector<double> cs(static_cast<std::size_t>(Copias)), sn(cs.size());
    for (long j = 0; j < Copias; ++j) {
        const long double a = 2 * std::numbers::pi_v<long double> * j / Copias;
        cs[std::size_t(j)] = static_cast<double>(std::cos(a));
        sn[std::size_t(j)] = static_cast<double>(std::sin(a));
        if (j * 4 % Copias == 0) {
            const double c4[] = { 1, 0, -1, 0 }, s4[] = { 0, 1, 0, -1 };
            cs[std::size_t(j)] = c4[j * 4 / Copias];
            sn[std::size_t(j)] = s4[j * 4 / Copias];
        }
    }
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
    auto nula = [](const TPonto& A, const TPonto& B, const TPonto& C) {
        auto igual = [](const TPonto& P, const TPonto& Q) { return P.x == Q.x && P.y == Q.y && P.z == Q.z; };
        if (igual(A, B) || igual(B, C) || igual(A, C))
            return true;
        const double ux = B.x - A.x, uy = B.y - A.y, uz = B.z - A.z;
        const double wx = C.x - A.x, wy = C.y - A.y, wz = C.z - A.z;
        return uy * wz - uz * wy == 0 && uz * wx - ux * wz == 0 && ux * wy - uy * wx == 0;
    };

    TMalha m;
    std::vector<int32_t> numero(static_cast<std::size_t>(np * Copias), -1);
    m.t.reserve(static_cast<std::size_t>(2 * (np > 0 ? np - 1 : 0) * Copias));
    auto junta = [&](long I1, long J1, long I2, long J2, long I3, long J3) {
        const long a = chave(I1, J1), b = chave(I2, J2), c = chave(I3, J3);
        if (a == b || b == c || a == c || nula(ponto(I1, J1), ponto(I2, J2), ponto(I3, J3)))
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
    const bool fechado = np >= 2
        && ((Perfil.front().x == 0 && Perfil.back().x == 0)
            || (Perfil.front().x == Perfil.back().x && Perfil.front().y == Perfil.back().y));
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

void GravaStl(const TMalha& M, TSaida& Saida)
{
    char* p = Saida.Reserva(84);
    std::memset(p, 0, 80);
    std::memcpy(p, "Rovel: solido de revolucao, STL binario", 39);
    TSaida::Poe(p + 80, static_cast<uint32_t>(M.t.size()));
    for (const TTri& f : M.t) {
        const TPonto pa = Flutuante(M.v[std::size_t(f.a)]), pb = Flutuante(M.v[std::size_t(f.b)]),
                     pc = Flutuante(M.v[std::size_t(f.c)]);
        const TPonto n = Normal(pa, pb, pc);
        char* q = Saida.Reserva(50);
        q = TSaida::Poe(q, static_cast<float>(n.x));
        q = TSaida::Poe(q, static_cast<float>(n.y));
        q = TSaida::Poe(q, static_cast<float>(n.z));
        q = PoePonto(PoePonto(PoePonto(q, pa), pb), pc);
        TSaida::Poe(q, uint16_t { 0 });
    }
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
    const bool solda = argc == 6 && std::string_view(argv[5]) == "--soldar";
    if (argc != 5 && !solda) {
        std::fputs("uso: rovel_regua --txt|--stl|--obj|--ply PERFIL COPIAS SAIDA [--soldar]\n", stderr);
        return 2;
    }
    const std::string_view formato = argv[1];
    const std::vector<TPonto> perfil = LePerfil(argv[2]);
    const long copias = std::strtol(argv[3], nullptr, 10);
    if (formato != "--txt" && formato != "--stl" && formato != "--obj" && formato != "--ply") {
        std::fprintf(stderr, "formato desconhecido: %s\n", argv[1]);
        return 2;
    }
    if (formato == "--txt") {
        TSaida saida(argv[4]);
        GravaTexto(perfil, copias, saida);
        return 0;
    }
    const TMalha malha = GeraMalha(perfil, copias, solda);
    TSaida saida(argv[4]);
    if (formato == "--stl")
        GravaStl(malha, saida);
    else if (formato == "--obj")
        GravaObj(malha, saida, Base(argv[2]), Base(argv[4]));
    else
        GravaPly(malha, saida, Base(argv[2]));
    return 0;
}
