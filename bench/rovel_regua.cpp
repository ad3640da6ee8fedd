// rovel_regua: the yardstick for batch mode's speed. A minimal program that
// does only what any lathe exporter must: read the profile, turn it, and
// format the solid straight into the file, in one pass over the copies and
// one over the faces, with no store of triangles, no check and no atomic
// replacement. bench/lote_bench.sh times "rovel --perfil ..." against it.
//
// It writes the very bytes rovel writes without --soldar (the script compares
// them), so it repeats the model's arithmetic: the accumulated angle in long
// double, the 0.1 area test in double, the view's normal in long double.
//
//   rovel_regua --txt|--stl|--obj|--ply PERFIL COPIAS SAIDA
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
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

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 5) {
        std::fputs("uso: rovel_regua --txt|--stl|--obj|--ply PERFIL COPIAS SAIDA\n", stderr);
        return 2;
    }
    const std::string_view formato = argv[1];
    const std::vector<TPonto> perfil = LePerfil(argv[2]);
    const long copias = std::strtol(argv[3], nullptr, 10);
    const long np = static_cast<long>(perfil.size());

    // The copies, turned by an angle accumulated step by step.
    std::vector<TPonto> v(static_cast<std::size_t>(np * copias));
    std::copy(perfil.begin(), perfil.end(), v.begin());
    const double passo = static_cast<double>(360.0L / copias);
    const double s = static_cast<double>(passo * 3.1415926535897932385L * (1.0L / 180.0L));
    double a = s;
    for (long k = np; k < np * copias; a = static_cast<double>(a + static_cast<long double>(s))) {
        const long double c = std::cos(static_cast<long double>(a)),
                          sn = std::sin(static_cast<long double>(a));
        for (long j = 0; j < np; ++j, ++k) {
            const TPonto& p = v[static_cast<std::size_t>(j)];
            v[static_cast<std::size_t>(k)]
                = { static_cast<double>(p.x * c - p.z * sn), p.y, static_cast<double>(p.x * sn + p.z * c) };
        }
    }

    // The faces: each quad between neighbouring copies gives two triangles,
    // kept when not degenerate; the last copy joins the first.
    struct TTri {
        int32_t a, b, c;
    };
    std::vector<TTri> faces;
    faces.reserve(static_cast<std::size_t>(2 * (np > 0 ? np - 1 : 0) * copias));
    auto junta = [&](long A, long B, long C) {
        if (Valido(v[std::size_t(A)], v[std::size_t(B)], v[std::size_t(C)]))
            faces.push_back({ int32_t(A), int32_t(B), int32_t(C) });
    };
    for (long j = 0; j < copias; ++j) {
        const long pa = j * np, pb = j == copias - 1 ? 0 : (j + 1) * np;
        for (long i = 0; i + 1 < np; ++i) {
            junta(pa + i, pb + i, pa + i + 1);
            junta(pb + i, pb + i + 1, pa + i + 1);
        }
    }
    const auto numFaces = faces.size();

    TSaida saida(argv[4]);
    if (formato == "--txt") {
        saida.Texto("OBJETO GERADO PELO ROVEL\r\nVERTICES ");
        saida.Numero(v.size());
        saida.Texto("\r\n");
        for (const TPonto& p : v) {
            saida.Fixo(p.x);
            saida.Texto(" ");
            saida.Fixo(p.y);
            saida.Texto(" ");
            saida.Fixo(p.z);
            saida.Texto("\r\n");
        }
        saida.Texto("FACES ");
        saida.Numero(numFaces);
        saida.Texto("\r\n");
        for (const TTri& f : faces) {
            saida.Texto("3 ");
            saida.Numero(f.a);
            saida.Texto(" ");
            saida.Numero(f.b);
            saida.Texto(" ");
            saida.Numero(f.c);
            saida.Texto(" 0000FF\r\n");
        }
        saida.Texto("FIM\r\n");
    } else if (formato == "--stl") {
        char* p = saida.Reserva(84);
        std::memset(p, 0, 80);
        std::memcpy(p, "Rovel: solido de revolucao, STL binario", 39);
        TSaida::Poe(p + 80, static_cast<uint32_t>(numFaces));
        for (const TTri& f : faces) {
            const TPonto &pa = v[std::size_t(f.a)], &pb = v[std::size_t(f.b)], &pc = v[std::size_t(f.c)];
            const TPonto n = Normal(pa, pb, pc);
            char* q = saida.Reserva(50);
            q = TSaida::Poe(q, static_cast<float>(n.x));
            q = TSaida::Poe(q, static_cast<float>(n.y));
            q = TSaida::Poe(q, static_cast<float>(n.z));
            q = PoePonto(PoePonto(PoePonto(q, pa), pb), pc);
            TSaida::Poe(q, uint16_t { 0 });
        }
    } else if (formato == "--obj") {
        saida.Texto("# Rovel: solido de revolucao\n");
        for (const TPonto& p : v) {
            saida.Texto("v ");
            saida.Numero(static_cast<float>(p.x) + 0.0f);
            saida.Texto(" ");
            saida.Numero(static_cast<float>(p.y) + 0.0f);
            saida.Texto(" ");
            saida.Numero(static_cast<float>(p.z) + 0.0f);
            saida.Texto("\n");
        }
        for (const TTri& f : faces) {
            saida.Texto("f ");
            saida.Numero(int64_t { f.a } + 1);
            saida.Texto(" ");
            saida.Numero(int64_t { f.b } + 1);
            saida.Texto(" ");
            saida.Numero(int64_t { f.c } + 1);
            saida.Texto("\n");
        }
    } else if (formato == "--ply") {
        saida.Texto(
            "ply\nformat binary_little_endian 1.0\ncomment Rovel: solido de revolucao\nelement vertex ");
        saida.Numero(v.size());
        saida.Texto("\nproperty float x\nproperty float y\nproperty float z\nelement face ");
        saida.Numero(numFaces);
        saida.Texto("\nproperty list uchar int vertex_indices\nend_header\n");
        for (const TPonto& p : v)
            PoePonto(saida.Reserva(12), p);
        for (const TTri& f : faces) {
            char* q = saida.Reserva(13);
            *q++ = 3;
            q = TSaida::Poe(q, f.a);
            q = TSaida::Poe(q, f.b);
            TSaida::Poe(q, f.c);
        }
    } else {
        std::fprintf(stderr, "formato desconhecido: %s\n", argv[1]);
        return 2;
    }
    return 0;
}
