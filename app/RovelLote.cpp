// SPDX-License-Identifier: MIT
// Batch mode: options, messages and exit statuses around the model. Only Qt
// Core is used (a QCoreApplication, never a display), so the program runs
// this way on a machine with no screen at all.
//
// The order of the work keeps the promise of exit status 2: every argument
// and the whole profile are checked before the solid is generated, an empty
// mesh is refused once generated, and the output is opened only once all of
// that has passed.
#include "RovelLote.h"

#include "RovelEscritor.h"
#include "RovelMalha.h"
#include "RovelPerfil.h"
#include "RovelRevolucao.h"
#include "RovelUnit.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <functional>

#include <cstdio>
#include <future>
#include <limits>
#include <new>
#include <optional>
#include <string_view>
#include <variant>

using namespace RovelUnit;

namespace {

constexpr int SaidaFalhaGravacao = 1;
constexpr int SaidaEntradaInvalida = 2;

constexpr const char* Ajuda = R"(Uso: rovel [opções do Qt]
       rovel --perfil ARQUIVO [opções]

Sem argumentos, ou só com as opções padrão do Qt (como -style fusion), abre
a janela do Rovel. Com as opções abaixo, trabalha sem janela: lê um perfil,
gera o sólido de revolução e grava-o.

  --perfil ARQUIVO  o perfil: um ponto "X Y" (dois inteiros, em pixels da área
                    de desenho) por linha; linhas em branco e linhas que
                    começam com "#" são ignoradas
  --perfis N        número de cópias do perfil em volta do eixo, de 1 em
                    diante (padrão 10)
  --saida ARQUIVO   o arquivo a gravar (padrão points.TXT; points.stl,
                    points.obj, points.ply, points.3mf ou points.glb para os
                    outros formatos)
  --formato F       txt: o mesmo "points.TXT" do botão Arquivar, gerado como
                    a janela o gera; stl: STL binário; obj: Wavefront OBJ;
                    ply: PLY binário; 3mf: pacote 3MF; glb: glTF 2.0 binário.
                    Sem esta opção, o formato vem da extensão de --saida, e
                    é txt nos outros casos
  --inverter        inverte as faces, como "Inverter Normais" na janela
  --soldar          une os vértices que coincidem (os do eixo se repetem em
                    cada cópia, e os pontos repetidos do perfil), para uma
                    superfície fechada quando o perfil começa e termina no
                    eixo
  --eixo y|z        o eixo do arquivo que fica para cima (o eixo de
                    revolução): z para stl e 3mf, como os fatiadores esperam
                    (o sólido em pé sobre a base); y para obj, ply e glb
  --escala F        multiplica todas as coordenadas por F (um número maior que
                    zero). Uma unidade do desenho é um milímetro em stl e
                    3mf; glb usa metros, e sem --escala é gravado com 0.001
  --suave           grava normais suaves (obj, ply e glb): em cada vértice a
                    média das faces em volta, menos onde o perfil dobra mais
                    de 60 graus, que fica como aresta viva. stl e 3mf não
                    guardam normais por vértice
  -h, --help        mostra esta ajuda
  --version         mostra a versão

Nos formatos de malha (stl, obj, ply, 3mf, glb) a malha é gerada para outros
programas: só se descartam triângulos de fato degenerados (dois cantos no
mesmo vértice, ou área exatamente nula), só se gravam vértices usados, e um
sólido fechado (perfil com as duas pontas no eixo, ou que termina onde
começou) tem as faces voltadas para fora, qualquer que seja o sentido em que
o perfil foi desenhado. --eixo e --escala valem só para eles.

Ao terminar, escreve uma linha com o arquivo, os vértices, os triângulos, as
arestas de borda (de um só triângulo), as arestas não-manifold (de três ou
mais triângulos, ou de dois que discordam na orientação), os vértices
não-manifold (onde as faces em volta formam mais de um leque, como dois
sólidos que se tocam num ponto), os componentes, o volume e a caixa
envolvente (nas unidades do arquivo), e uma palavra: "fechada" (sem nenhuma
dessas falhas e com volume positivo), "aberta" (há arestas de borda),
"não-manifold", "autointersectante" (o perfil, fechado pelo eixo, cruza a si
mesmo), "invertida" (fechada, com as faces voltadas para dentro) ou "vazia"
(sem triângulos). Uma malha vazia não é gravada; uma autointersectante é
gravada, com um aviso.

Estado de saída: 0 gravado; 1 não foi possível gravar; 2 argumentos ou perfil
inválidos, ou malha vazia (nesses casos nada é gravado).
)";

void Escreve(std::FILE* Destino, const QString& Texto)
{
    const QByteArray bytes = Texto.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), Destino);
    std::fputc('\n', Destino);
}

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

constexpr TFormato Formatos[] = {
    { "txt", TFormatoMalha::Texto, NomeArquivoExportacao },
    { "stl", TFormatoMalha::Stl, "points.stl" },
    { "obj", TFormatoMalha::Obj, "points.obj" },
    { "ply", TFormatoMalha::Ply, "points.ply" },
    { "3mf", TFormatoMalha::Tmf, "points.3mf" },
    { "glb", TFormatoMalha::Glb, "points.glb" },
};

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
    std::optional<TEixo> Eixo;
    std::optional<double> Escala;
    bool Suave = false;
};

// Returns the request, or the exit status when the run ends here (help shown
// or an argument refused).
std::variant<TPedido, int> LeArgumentos(const QStringList& Argumentos)
{
    QCommandLineParser parser;
    const QCommandLineOption ajuda({ QStringLiteral("h"), QStringLiteral("help") }, QString());
    const QCommandLineOption versao(QStringLiteral("version"), QString());
    const QCommandLineOption perfil(QStringLiteral("perfil"), QString(), QStringLiteral("ARQUIVO"));
    const QCommandLineOption perfis(QStringLiteral("perfis"), QString(), QStringLiteral("N"));
    const QCommandLineOption saida(QStringLiteral("saida"), QString(), QStringLiteral("ARQUIVO"));
    const QCommandLineOption formato(QStringLiteral("formato"), QString(), QStringLiteral("F"));
    const QCommandLineOption inverter(QStringLiteral("inverter"), QString());
    const QCommandLineOption soldar(QStringLiteral("soldar"), QString());
    const QCommandLineOption eixo(QStringLiteral("eixo"), QString(), QStringLiteral("y|z"));
    const QCommandLineOption escala(QStringLiteral("escala"), QString(), QStringLiteral("F"));
    const QCommandLineOption suave(QStringLiteral("suave"), QString());
    parser.addOptions(
        { ajuda, versao, perfil, perfis, saida, formato, inverter, soldar, eixo, escala, suave });

    const QString dica = QStringLiteral(" (rovel --help mostra as opções)");
    if (!parser.parse(Argumentos)) {
        const QStringList desconhecidas = parser.unknownOptionNames();
        if (!desconhecidas.isEmpty())
            return Erro(SaidaEntradaInvalida,
                QStringLiteral("opção desconhecida: %1").arg(desconhecidas.first()) + dica);
        return Erro(SaidaEntradaInvalida, parser.errorText() + dica);
    }
    if (parser.isSet(ajuda)) {
        std::fputs(Ajuda, stdout);
        return 0;
    }
    if (parser.isSet(versao)) {
        std::fputs("rovel " ROVEL_VERSAO "\n", stdout);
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
        const qlonglong n = parser.value(perfis).toLongLong(&ok);
        if (!ok || n < 1 || n > std::numeric_limits<int32_t>::max())
            return Erro(SaidaEntradaInvalida,
                QStringLiteral("--perfis espera um inteiro de 1 em diante, não \"%1\"")
                    .arg(parser.value(perfis)));
        pedido.Copias = static_cast<int32_t>(n);
    }
    if (parser.isSet(formato)) {
        const auto f = FormatoDeNome(parser.value(formato));
        if (!f)
            return Erro(SaidaEntradaInvalida,
                QStringLiteral("--formato espera txt, stl, obj, ply, 3mf ou glb, não \"%1\"")
                    .arg(parser.value(formato)));
        pedido.Formato = *f;
    } else if (parser.isSet(saida)) {
        pedido.Formato = FormatoDeNome(QFileInfo(parser.value(saida)).suffix()).value_or(Formatos[0]);
    }
    pedido.Saida
        = parser.isSet(saida) ? parser.value(saida) : QString::fromLatin1(pedido.Formato.SaidaPadrao);
    pedido.Inverte = parser.isSet(inverter);
    pedido.Solda = parser.isSet(soldar);
    if (parser.isSet(eixo)) {
        const QString e = parser.value(eixo).toLower();
        if (e != QLatin1String("y") && e != QLatin1String("z"))
            return Erro(SaidaEntradaInvalida,
                QStringLiteral("--eixo espera y ou z, não \"%1\"").arg(parser.value(eixo)));
        pedido.Eixo = e == QLatin1String("z") ? TEixo::Z : TEixo::Y;
    }
    if (parser.isSet(escala)) {
        bool ok = false;
        const double f = parser.value(escala).toDouble(&ok);
        if (!ok || !std::isfinite(f) || !(f > 0))
            return Erro(SaidaEntradaInvalida,
                QStringLiteral("--escala espera um número maior que zero, não \"%1\"")
                    .arg(parser.value(escala)));
        pedido.Escala = f;
    }
    pedido.Suave = parser.isSet(suave);
    const TFormatoMalha f = pedido.Formato.Formato;
    if (pedido.Suave && f != TFormatoMalha::Obj && f != TFormatoMalha::Ply && f != TFormatoMalha::Glb)
        return Erro(SaidaEntradaInvalida,
            QStringLiteral("--suave vale só para obj, ply e glb (%1 não guarda normais por vértice)")
                .arg(QLatin1String(pedido.Formato.Nome)));
    if (f == TFormatoMalha::Texto && (pedido.Eixo || pedido.Escala))
        return Erro(SaidaEntradaInvalida,
            QStringLiteral("--eixo e --escala valem só para os formatos de malha, não para txt") + dica);
    return pedido;
}

QString GrandeDemais(std::size_t Pontos, int32_t Copias)
{
    return QStringLiteral(
        "%1 pontos com %2 cópias dão um sólido grande demais (mais de %3 vértices ou triângulos)")
        .arg(Pontos)
        .arg(Copias)
        .arg(std::numeric_limits<int32_t>::max());
}

// Writes through Grava while the check runs on a second thread (both only
// read the mesh). The file is replaced only when both are done, so a check
// that fails leaves no file behind either.
template <typename TGrava>
std::variant<TVerificacao, int> GravaVerificando(
    const TPedido& Pedido, TGrava&& Grava, std::function<TVerificacao()> Verifica)
{
    try {
        TEscritor escritor(Pedido.Saida);
        auto verificacao = std::async(std::launch::async, std::move(Verifica));
        Grava(escritor);
        const TVerificacao v = verificacao.get();
        escritor.Conclui();
        return v;
    } catch (const EErroArquivo& e) {
        return Erro(SaidaFalhaGravacao,
            QStringLiteral("não foi possível gravar \"%1\": %2").arg(e.Arquivo(), e.Motivo()));
    }
}

// The text file: the solid as the window generates it.
std::variant<TVerificacao, int> GravaTextoLote(const TPedido& Pedido, const std::vector<TPontoPerfil>& Pontos)
{
    // The step as the window computes it from its copies field.
    const double passo = static_cast<double>(360.0L / Pedido.Copias);
    if (Pontos.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())
        || !GeraSolido(Pontos, static_cast<int32_t>(Pontos.size()), passo))
        return Erro(SaidaEntradaInvalida, GrandeDemais(Pontos.size(), Pedido.Copias));
    const TMalha malha = Pedido.Solda ? TMalha::Solda() : TMalha();
    return GravaVerificando(
        Pedido, [&](TEscritor& E) { EscreveTexto(E, malha, Pedido.Inverte); },
        [&] {
            TVerificacao v = VerificaMalha(malha);
            MedeArmazem(v);
            if (Pedido.Inverte)
                v.Volume = -v.Volume;
            v.Invertida = Pedido.Inverte;
            v.Autointersectante = PerfilAutointersectante(Pontos);
            return v;
        });
}

// The mesh formats: the file mesh, which an empty solid cannot make.
std::variant<TVerificacao, int> GravaMalhaLote(const TPedido& Pedido, const std::vector<TPontoPerfil>& Pontos)
{
    const TFormatoMalha formato = Pedido.Formato.Formato;
    TOpcoesMalha opcoes;
    opcoes.Solda = Pedido.Solda;
    opcoes.Inverte = Pedido.Inverte;
    opcoes.Eixo = Pedido.Eixo.value_or(EixoPadrao(formato));
    opcoes.Escala = Pedido.Escala.value_or(EscalaPadrao(formato));
    opcoes.Suave = Pedido.Suave;
    const std::optional<TMalhaArquivo> malha = TMalhaArquivo::Gera(Pontos, Pedido.Copias, opcoes);
    if (!malha)
        return Erro(SaidaEntradaInvalida, GrandeDemais(Pontos.size(), Pedido.Copias));
    if (malha->Triangulos().empty())
        return Erro(SaidaEntradaInvalida,
            QStringLiteral(
                "o perfil não gera nenhum triângulo (um ponto só, pontos só no eixo ou uma cópia só): "
                "malha vazia, nada foi gravado"));
    return GravaVerificando(
        Pedido, [&](TEscritor& E) { EscreveMalha(E, formato, *malha); },
        [&] { return VerificaMalha(*malha); });
}

int Executa(const TPedido& Pedido)
{
    std::vector<TPontoPerfil> pontos;
    try {
        pontos = LePerfil(Pedido.Perfil);
    } catch (const EErroPerfil& e) {
        return Erro(SaidaEntradaInvalida, e.Mensagem());
    }

    const auto resultado = Pedido.Formato.Formato == TFormatoMalha::Texto ? GravaTextoLote(Pedido, pontos)
                                                                          : GravaMalhaLote(Pedido, pontos);
    if (const int* estado = std::get_if<int>(&resultado))
        return *estado;
    const TVerificacao& v = std::get<TVerificacao>(resultado);
    Escreve(stdout, QStringLiteral("%1: %2").arg(Pedido.Saida, v.Texto()));
    if (v.Palavra() == QLatin1String("autointersectante"))
        Erro(0,
            QStringLiteral(
                "aviso: o perfil cruza a si mesmo; a superfície gravada em \"%1\" passa através de "
                "si mesma")
                .arg(Pedido.Saida));
    return 0;
}

} // namespace

bool PedeLote(int argc, char* argv[])
{
    // Every option LeArgumentos knows, by its long name.
    static constexpr std::string_view Opcoes[] = { "help", "version", "perfil", "perfis", "saida", "formato",
        "inverter", "soldar", "eixo", "escala", "suave" };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "-h")
            return true;
        if (!arg.starts_with("--"))
            continue;
        // With no '=', find gives npos and the name runs to the end.
        const std::string_view nome = arg.substr(2, arg.find('=') - 2);
        if (std::find(std::begin(Opcoes), std::end(Opcoes), nome) != std::end(Opcoes))
            return true;
    }
    return false;
}

int ExecutaLote(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Rovel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ROVEL_VERSAO));
    const auto pedido = LeArgumentos(QCoreApplication::arguments());
    if (const int* estado = std::get_if<int>(&pedido))
        return *estado;
    try {
        return Executa(std::get<TPedido>(pedido));
    } catch (const std::bad_alloc&) {
        return Erro(SaidaFalhaGravacao, QStringLiteral("memória insuficiente para o sólido pedido"));
    }
}
