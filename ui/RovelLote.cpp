// Batch mode: options, messages and exit statuses around the model. Only Qt
// Core is used (a QCoreApplication, never a display), so the program runs
// this way on a machine with no screen at all.
//
// The order of the work keeps the promise of exit status 2: every argument
// and the whole profile are checked before the solid is generated, and the
// output is opened only once all of that has passed.
#include "RovelLote.h"

#include "RovelEscritor.h"
#include "RovelMalha.h"
#include "RovelPerfil.h"
#include "RovelUnit.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <future>
#include <limits>
#include <new>
#include <optional>
#include <variant>

using namespace RovelUnit;

namespace {

// A failure to write or to allocate memory gives status 1.
constexpr int SaidaFalhaGravacao = 1;
// Bad arguments or a bad profile give status 2, and nothing is written.
constexpr int SaidaEntradaInvalida = 2;

// Printed unchanged to stdout for -h or --help.
constexpr const char* Ajuda = R"(Uso: rovel [--perfil ARQUIVO [opções]]

Sem argumentos, abre a janela do Rovel. Com argumentos, trabalha sem janela:
lê um perfil, gera o sólido de revolução como a janela o faria e grava-o.

  --perfil ARQUIVO  o perfil: um ponto "X Y" (dois inteiros, em pixels da área
                    de desenho) por linha; linhas em branco e linhas que
                    começam com "#" são ignoradas
  --perfis N        número de cópias do perfil em volta do eixo, de 1 em
                    diante (padrão 10)
  --saida ARQUIVO   o arquivo a gravar (padrão points.TXT; points.stl,
                    points.obj ou points.ply para os outros formatos)
  --formato F       txt: o mesmo "points.TXT" do botão Arquivar;
                    stl: STL binário; obj: Wavefront OBJ; ply: PLY binário.
                    Sem esta opção, o formato vem da extensão de --saida
                    (.stl, .obj, .ply), e é txt nos outros casos
  --inverter        inverte as faces, como "Inverter Normais" na janela
  --soldar          une os vértices que coincidem (os do eixo se repetem em
                    cada cópia) e descarta os triângulos que colapsam, para
                    uma superfície fechada quando o perfil começa e termina
                    no eixo
  -h, --help        mostra esta ajuda

Ao terminar, escreve uma linha com o arquivo, os vértices, os triângulos, as
arestas de borda (de um só triângulo), as arestas não-manifold (de três ou
mais triângulos, ou de dois que discordam na orientação) e "fechada" quando
não há nenhuma das duas, "aberta" quando há.

Estado de saída: 0 gravado; 1 não foi possível gravar; 2 argumentos ou perfil
inválidos (nesse caso nada é gravado).
)";

// Writes the text as UTF-8 bytes followed by a newline, without any conversion to the C locale.
void Escreve(std::FILE* Destino, const QString& Texto)
{
    const QByteArray bytes = Texto.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), Destino);
    std::fputc('\n', Destino);
}

// Returns Estado so that callers can write "return Erro(...)".
int Erro(int Estado, const QString& Texto)
{
    Escreve(stderr, QStringLiteral("rovel: ") + Texto);
    return Estado;
}

struct TFormato {
    const char* Nome;
    TFormatoMalha Formato;
    const char* SaidaPadrao;
};

// The first row, txt, is the default format. SaidaPadrao is the file name used when --saida is not
// given.
constexpr TFormato Formatos[] = {
    { "txt", TFormatoMalha::Texto, NomeArquivoExportacao },
    { "stl", TFormatoMalha::Stl, "points.stl" },
    { "obj", TFormatoMalha::Obj, "points.obj" },
    { "ply", TFormatoMalha::Ply, "points.ply" },
};

// The match ignores case, so "STL" given to --formato or an extension such as ".Ply" is accepted.
std::optional<TFormato> FormatoDeNome(const QString& Nome)
{
    for (const TFormato& f : Formatos)
        if (Nome.compare(QLatin1String(f.Nome), Qt::CaseInsensitive) == 0)
            return f;
    return std::nullopt;
}

// Everything the options ask for, once checked.
struct TPedido {
    QString Perfil;
    int32_t Copias = 10;
    QString Saida;
    TFormato Formato = Formatos[0];
    bool Inverte = false;
    bool Solda = false;
};

// Returns the request, or the exit status when the run ends here (help shown
// or an argument refused).
std::variant<TPedido, int> LeArgumentos(const QStringList& Argumentos)
{
    QCommandLineParser parser;
    const QCommandLineOption ajuda({ QStringLiteral("h"), QStringLiteral("help") }, QString());
    const QCommandLineOption perfil(QStringLiteral("perfil"), QString(), QStringLiteral("ARQUIVO"));
    const QCommandLineOption perfis(QStringLiteral("perfis"), QString(), QStringLiteral("N"));
    const QCommandLineOption saida(QStringLiteral("saida"), QString(), QStringLiteral("ARQUIVO"));
    const QCommandLineOption formato(QStringLiteral("formato"), QString(), QStringLiteral("F"));
    const QCommandLineOption inverter(QStringLiteral("inverter"), QString());
    const QCommandLineOption soldar(QStringLiteral("soldar"), QString());
    parser.addOptions({ ajuda, perfil, perfis, saida, formato, inverter, soldar });

    const QString dica = QStringLiteral(" (rovel --help mostra as opções)");
    // Unknown options are reported by name. Any other parse error, such as an option with no
    // value, uses the parser's own text.
    if (!parser.parse(Argumentos)) {
        const QStringList desconhecidas = parser.unknownOptionNames();
        if (!desconhecidas.isEmpty())
            return Erro(SaidaEntradaInvalida,
                QStringLiteral("opção desconhecida: %1").arg(desconhecidas.first()) + dica);
        return Erro(SaidaEntradaInvalida, parser.errorText() + dica);
    }
    // Help is checked before any other option, so it returns 0 even when other arguments would be
    // refused.
    if (parser.isSet(ajuda)) {
        std::fputs(Ajuda, stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return Erro(SaidaEntradaInvalida,
            QStringLiteral("argumento inesperado: %1").arg(parser.positionalArguments().first()) + dica);
    if (!parser.isSet(perfil))
        return Erro(SaidaEntradaInvalida, QStringLiteral("falta --perfil ARQUIVO") + dica);

    TPedido pedido;
    pedido.Perfil = parser.value(perfil);
    if (parser.isSet(perfis)) {
        bool ok = false;
        // Values such as "0", "-3", "abc" or anything above INT32_MAX are refused. A valid value
        // is narrowed only after this range check.
        const qlonglong n = parser.value(perfis).toLongLong(&ok);
        if (!ok || n < 1 || n > std::numeric_limits<int32_t>::max())
            return Erro(SaidaEntradaInvalida,
                QStringLiteral("--perfis espera um inteiro de 1 em diante, não \"%1\"")
                    .arg(parser.value(perfis)));
        pedido.Copias = static_cast<int32_t>(n);
    }
    // --formato takes precedence over the extension: "--saida a.stl --formato obj" writes OBJ data
    // into a.stl. An unknown extension, such as ".dat", gives txt.
    if (parser.isSet(formato)) {
        const auto f = FormatoDeNome(parser.value(formato));
        if (!f)
            return Erro(SaidaEntradaInvalida,
                QStringLiteral("--formato espera txt, stl, obj ou ply, não \"%1\"")
                    .arg(parser.value(formato)));
        pedido.Formato = *f;
    } else if (parser.isSet(saida)) {
        pedido.Formato = FormatoDeNome(QFileInfo(parser.value(saida)).suffix()).value_or(Formatos[0]);
    }
    // Without --saida, the file name follows the format: "--formato ply" writes points.ply.
    pedido.Saida
        = parser.isSet(saida) ? parser.value(saida) : QString::fromLatin1(pedido.Formato.SaidaPadrao);
    pedido.Inverte = parser.isSet(inverter);
    pedido.Solda = parser.isSet(soldar);
    return pedido;
}

int Executa(const TPedido& Pedido)
{
    std::vector<TPontoPerfil> pontos;
    try {
        // A profile that cannot be read or is invalid throws EErroPerfil, which gives status 2.
        pontos = LePerfil(Pedido.Perfil);
    } catch (const EErroPerfil& e) {
        return Erro(SaidaEntradaInvalida, e.Mensagem());
    }

    // The step as the window computes it from its copies field.
    const double passo = static_cast<double>(360.0L / Pedido.Copias);
    // The size is checked before it is narrowed to int32_t. When GeraSolido refuses, the run ends
    // with status 2 before any output is opened.
    if (pontos.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())
        || !GeraSolido(pontos, static_cast<int32_t>(pontos.size()), passo))
        return Erro(SaidaEntradaInvalida,
            QStringLiteral("%1 pontos com %2 cópias dão um sólido grande demais (mais de %3 vértices ou "
                           "triângulos)")
                .arg(pontos.size())
                .arg(Pedido.Copias)
                .arg(std::numeric_limits<int32_t>::max()));

    // The points are welded only when --soldar is given.
    const TMalha malha = Pedido.Solda ? TMalha::Solda() : TMalha();
    TVerificacao verificacao;
    try {
        // The check only reads the store, as the writing does: a second
        // thread starts on it at once, and this one joins in once the file
        // is written. The file is replaced only when both are done, so a
        // check that fails leaves no file behind either.
        TEscritor escritor(Pedido.Saida);
        TVerificador verificador(malha);
        // verificador is declared before ajudante, so it is destroyed after it. If EscreveMalha
        // throws, the future's destructor waits for the helper thread before verificador goes
        // away.
        auto ajudante = std::async(std::launch::async, [&verificador] { verificador.Trabalha(); });
        EscreveMalha(escritor, Pedido.Formato.Formato, malha, Pedido.Inverte);
        verificador.Trabalha();
        // get() waits for the helper thread and rethrows any exception it raised.
        ajudante.get();
        verificacao = verificador.Resultado();
        escritor.Conclui();
    } catch (const EErroArquivo& e) {
        return Erro(SaidaFalhaGravacao,
            QStringLiteral("não foi possível gravar \"%1\": %2").arg(e.Arquivo(), e.Motivo()));
    }
    // The summary line goes to stdout only after the file has been written.
    Escreve(stdout, QStringLiteral("%1: %2").arg(Pedido.Saida, verificacao.Texto()));
    return 0;
}

} // namespace

int ExecutaLote(int argc, char* argv[])
{
    // The QCoreApplication provides arguments() and needs no display.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Rovel"));
    const auto pedido = LeArgumentos(QCoreApplication::arguments());
    // Help, or an argument that was refused, ends the run with the status already decided.
    if (const int* estado = std::get_if<int>(&pedido))
        return *estado;
    try {
        return Executa(std::get<TPedido>(pedido));
    } catch (const std::bad_alloc&) {
        return Erro(SaidaFalhaGravacao, QStringLiteral("memória insuficiente para o sólido pedido"));
    }
}
