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

#include "RovelArquivar.h"
#include "RovelEscritor.h"
#include "RovelMalha.h"
#include "RovelModelagem.h"
#include "RovelPerfil.h"
#include "RovelRevolucao.h"
#include "RovelTexto.h"
#include "RovelUnit.h"
#include "RovelVeredito.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <future>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

using namespace RovelUnit;

namespace {

constexpr int SaidaFalhaGravacao = 1;
constexpr int SaidaEntradaInvalida = 2;

constexpr const char* AjudaInicio = R"(Uso: rovel [opções do Qt] [PERFIL]
       rovel --perfil ARQUIVO [opções]

Sem argumentos, ou só com as opções padrão do Qt (como -style fusion), abre
a janela do Rovel. Dado um arquivo PERFIL (um só), a janela abre com ele,
como "Abrir perfil..." no menu da vista 3D. Com as opções abaixo, trabalha
sem janela: lê um perfil, gera o sólido de revolução e grava-o.

)";

// After the options.
constexpr const char* AjudaFim = R"(
Nos formatos de malha (stl, obj, ply, 3mf, glb) a malha é gerada para outros
programas: só se descartam triângulos de fato degenerados (dois cantos no
mesmo vértice, ou área exatamente nula), só se gravam vértices usados, e um
sólido fechado (perfil com as duas pontas no eixo, ou que termina onde
começou) tem as faces voltadas para fora, e uma superfície aberta (uma
cúpula de abajur, uma tigela, um tubo) voltadas para longe do eixo, qualquer
que seja o sentido em que o perfil foi desenhado. --eixo e --escala valem só
para eles. O nome do sólido é o do perfil, sem a extensão: o título e o nome
do objeto no 3mf (que leva também o programa, a data e uma miniatura), os
nomes do nó e da malha no glb, a linha "o" no obj, um comentário no ply. Um
obj gravado num arquivo comum ganha ao lado o seu material (NOME.mtl, com a
cor).

Ao terminar, escreve uma linha com o arquivo, os vértices, os triângulos, as
arestas de borda (de um só triângulo), as arestas não-manifold (de três ou
mais triângulos, ou de dois que discordam na orientação), os vértices
não-manifold (onde as faces em volta formam mais de um leque, como dois
sólidos que se tocam num ponto), os componentes, o volume (não para uma
superfície aberta, que não encerra nenhum) e a caixa envolvente (nas
unidades do arquivo), e uma palavra: "fechada" (sem nenhuma dessas falhas e
com volume positivo), "aberta" (há arestas de borda), "não-manifold",
"autointersectante" (o perfil cruza a si mesmo ou o eixo), "invertida"
(fechada, com as faces voltadas para dentro) ou "vazia" (sem triângulos).
Nos formatos de malha, a superfície é a que os leitores veem juntando os
cantos pela posição, como os fatiadores fazem; quando o arquivo guarda
cantos separados (glb, ou --separar), uma nota diz isso. Uma malha vazia não
é gravada; uma autointersectante é gravada, com um aviso.

Um arquivo comum é substituído de uma vez: o novo é escrito ao lado, com um
nome temporário, e só no fim toma o lugar do antigo, com o modo e (se
possível) o dono dele; se algo falhar, o antigo fica como estava. Outras
ligações físicas (hard links) para o arquivo antigo continuam com o conteúdo
antigo. O que não é arquivo comum (um dispositivo como /dev/null, um FIFO, um
terminal) é escrito diretamente. Uma ligação simbólica é seguida, a não ser a
de outro usuário numa pasta compartilhada com o bit sticky (como /tmp), que é
recusada. A saída não pode ser o próprio perfil.

Antes de gerar, o Rovel estima a memória que o sólido pedido exige e recusa
o que não cabe na memória do computador ou no limite do processo.

Estado de saída: 0 gravado; 1 não foi possível gravar (ou falta memória para
o sólido pedido); 2 argumentos ou perfil inválidos, ou malha vazia (nesses
casos nada é gravado).
)";

// Writes Texto and a line end to Destino, with anything that could drive a
// terminal escaped (a file name or a profile line may carry such bytes).
void Escreve(std::FILE* Destino, const QString& Texto)
{
    const QByteArray bytes = TextoVisivel(Texto).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), Destino);
    std::fputc('\n', Destino);
}

int Erro(int Estado, const QString& Texto)
{
    Escreve(stderr, QStringLiteral("rovel: ") + Texto);
    return Estado;
}

// Standard output is written through a buffer: a full disk or a closed pipe
// shows only when it is flushed, and a lost result is a failure.
int ConcluiSaidaPadrao(int Estado)
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return Estado;
    const int erro = errno;
    std::clearerr(stdout);
    return Erro(SaidaFalhaGravacao,
        QStringLiteral("não foi possível escrever na saída padrão: %1").arg(TextoErroSistema(erro)));
}

// The file written when --saida is not given: points.TXT, or points.stl...
QString SaidaPadraoDe(const TDadosFormato& Formato)
{
    return Formato.Formato == TFormatoMalha::Texto ? QString::fromLatin1(NomeArquivoExportacao)
                                                   : QStringLiteral("points.") + QLatin1String(Formato.Nome);
}

constexpr auto Todos = [](const TDadosFormato&) { return true; };

// Batch mode's options: the parser, PedeLote, the help text and the check of
// the man page read this one table. Valor names an option's value, nullptr
// for a switch. Texto is its line in the help, where {...} stands for what the
// table of formats says (see TextoAjuda).
struct TOpcao {
    const char* Nome;
    const char* Valor;
    const char* Texto;
};

constexpr TOpcao Opcoes[] = {
    { "perfil", "ARQUIVO",
        "o perfil: um ponto \"X Y\" por linha, dois números em milímetros (um pixel da área de desenho), com "
        "ponto como separador decimal; X é a distância ao eixo. Uma linha \"# suave\" antes de um ponto faz "
        "o "
        "perfil passar por ele numa curva, sem canto, e \"# tolerância: T\" diz a quantos milímetros, no "
        "máximo, da curva ficam os segmentos que a substituem (padrão 0.05); linhas em branco e as outras "
        "que começam com \"#\" são ignoradas. Linhas \"# cópias: N\", \"# ângulo: A\", \"# espessura: E\" e "
        "\"# lado: invertido\" dão os valores de --perfis, --angulo, --espessura e --lado, que as opções "
        "substituem, e \"# material: NOME\" o material. A janela grava assim os seus perfis" },
    { "perfis", "N",
        "número de cópias do perfil em volta do eixo (padrão 10): de 1 em diante para txt, de 3 em diante "
        "para os formatos de malha numa volta inteira (com menos, o sólido seria plano). Abaixo de 360 "
        "graus, N é o número de faixas de faces, com N + 1 cópias da primeira à última" },
    { "angulo", "A",
        "gira o perfil só A graus (acima de 0 até 360, padrão 360): a primeira e a última cópia não se "
        "unem, e um perfil fechado ganha duas tampas planas, que fecham o sólido" },
    { "espessura", "E",
        "faz de um perfil aberto uma parede de E milímetros (padrão 0, sem parede), do lado de dentro do "
        "perfil, com um lábio plano na ponta livre e uma base ao longo do eixo na ponta que está nele. Uma "
        "espessura que não cabe no perfil (que passaria do eixo, ou partiria a parede) é recusada" },
    { "lado", "normal|invertido",
        "o lado da parede de --espessura: normal, do lado de dentro (para onde as faces não apontam), ou "
        "invertido, do lado de fora" },
    { "saida", "ARQUIVO",
        "o arquivo a gravar (padrão points.TXT; {saidas} para os outros formatos); \"-\" grava na saída "
        "padrão, e a linha do resultado vai então para a saída de erros (assim também com /dev/stdout)" },
    { "formato", "F",
        "{formatos}. Sem esta opção, o formato vem da extensão de --saida (txt quando não há extensão; uma "
        "extensão desconhecida é recusada)" },
    { "inverter", nullptr,
        "inverte as faces (voltadas para dentro), como a caixa \"Inverter as faces\" de \"Exportar "
        "malha...\" na janela" },
    { "soldar", nullptr,
        "une os vértices que coincidem (os do eixo se repetem em cada cópia, e os pontos repetidos do "
        "perfil), para uma superfície fechada quando o perfil começa e termina no eixo: o padrão nos "
        "formatos de malha; em txt, só com esta opção" },
    { "separar", nullptr,
        "o contrário de --soldar nos formatos de malha: um vértice por ponto do perfil e cópia" },
    { "eixo", "y|z",
        "o eixo do arquivo que fica para cima (o eixo de revolução): z para {eixo_z}, como os fatiadores (e, "
        "para ply, o Blender) esperam, com o sólido em pé sobre a base; y para {eixo_y}, como o glTF manda" },
    { "escala", "F",
        "multiplica todas as coordenadas por F (um número maior que zero, com ponto como separador decimal). "
        "Uma unidade do desenho é um milímetro em stl e 3mf; glb usa metros, e sem --escala é gravado com "
        "0.001. Uma escala que levaria coordenadas além do que o formato guarda (ou a zero) é recusada, com "
        "a maior (ou a menor) que cabe" },
    { "suave", nullptr,
        "grava normais suaves ({suaves}): em cada vértice a média das faces em volta, menos onde o perfil "
        "dobra mais de 60 graus, que fica como aresta viva. {sem_suaves} não guardam normais por vértice" },
    { "help", nullptr, "mostra esta ajuda" },
    { "version", nullptr, "mostra a versão" },
};

// What the window does with the mouse and the keys, as ui/Rovelprinc.cpp
// and ui/TOGLView.cpp handle them, for the help; the man page lists the same
// headings (the test pagina_manual compares them). A group starts with a
// row without a gesture.
struct TGesto {
    const char* Gesto;
    const char* Texto;
};

constexpr TGesto Gestos[] = {
    { nullptr, "Na área de desenho da janela (a borda esquerda é o eixo):" },
    { "clique", "acrescenta um ponto ao fim do perfil" },
    { "Shift+arrastar", "move o ponto sob o ponteiro" },
    { "Ctrl+clique", "apaga o ponto sob o ponteiro" },
    { "Backspace", "apaga o último ponto (com o foco fora dos campos de texto)" },
    { nullptr, "Na vista 3D:" },
    { "arrastar", "com o botão esquerdo, gira o sólido (para os lados em Y, para cima e para baixo em X)" },
    { "Shift+arrastar, botão do meio", "move o sólido (translação em X e Y)" },
    { "roda do mouse", "para a frente aproxima, para trás afasta (o ângulo de visão)" },
    { "duplo clique", "volta à vista inicial: sem rotação nem translação, ângulo de visão 90" },
    { "setas", "com a vista em foco, giram o sólido um passo dos campos de rotação" },
    { "+ e -", "com a vista em foco, aproximam e afastam um passo do ângulo de visão" },
    { "botão direito", "abre o menu da vista, com os comandos abaixo" },
    { nullptr, "No menu da vista 3D:" },
    { "Exportar malha...",
        "grava o sólido em stl, obj, ply, 3mf ou glb (Ctrl+E), soldado ou não, na escala do formato ou "
        "noutra (como --escala); o diálogo volta como ficou da última vez" },
    { "Salvar imagem...",
        "grava a vista em PNG, do tamanho da vista ou de outro (até 4096 x 4096 pixels), com fundo "
        "preto ou transparente" },
    { "Salvar perfil...", "grava os pontos do perfil num arquivo de texto, como o de --perfil (Ctrl+S)" },
    { "Abrir perfil...", "lê um perfil gravado assim (Ctrl+O)" },
    { "Sombreamento suave", "liga e desliga a mistura das faces vizinhas na iluminação" },
    { "Simplificar durante o movimento",
        "ligado, enquanto a vista se move, um sólido cujo quadro passaria de 40 ms é desenhado com menos "
        "cópias (e, se preciso, menos pontos); parada, a vista volta ao sólido exato" },
    { "Cor...", "escolhe a cor do sólido num diálogo, como se digitada nos campos R, G e B" },
    { "Desfazer, Refazer", "as mudanças do perfil" },
    { "Modelagem", "abre e fecha o painel de modelagem (Ctrl+M), descrito abaixo" },
    { nullptr, "Com o painel de modelagem aberto (a área de desenho em milímetros):" },
    { "clique", "só o botão esquerdo acrescenta um ponto, na grade e, a 6 pixels do eixo, sobre ele" },
    { "Alt+clique", "sobre um ponto, alterna suave e canto; fora dele, acrescenta um ponto sem a grade" },
    { "Shift+arrastar, Ctrl+clique", "movem e apagam um ponto; longe de um ponto, não fazem nada" },
    { "roda do mouse", "aproxima e afasta em torno do ponteiro (de 20 pixels por mm até ver 2 m)" },
    { "botão do meio", "arrastar move a vista do desenho" },
    { "botão direito", "sobre um ponto, abre o menu do ponto (suave, apagar)" },
    { "duplo clique, F2",
        "na tabela de pontos, edita X ou Y (Enter grava, Esc cancela); a linha após o "
        "último ponto acrescenta um" },
    { "Enquadrar", "mostra o perfil inteiro" },
    { nullptr, "Em toda a janela:" },
    { "Ctrl+Z", "desfaz a última mudança do perfil" },
    { "Ctrl+Shift+Z, Ctrl+Y", "refaz o que foi desfeito" },
    { "Ctrl+E, Ctrl+S, Ctrl+O", "Exportar malha..., Salvar perfil... e Abrir perfil..." },
    { "Ctrl+M", "abre e fecha o painel de modelagem" },
    { "Enter", "Arquivar (fora de um botão): grava points.TXT na pasta atual" },
};

// Texto wrapped at 78 columns, each line after Recuo spaces (the first one's
// are the caller's).
QString Quebra(const QString& Texto, int Recuo)
{
    QString saida;
    int coluna = Recuo;
    bool novaLinha = true;
    for (const QString& palavra : Texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!novaLinha && coluna + 1 + palavra.size() > 78) {
            saida += QLatin1Char('\n') + QString(Recuo, QLatin1Char(' '));
            coluna = Recuo;
            novaLinha = true;
        }
        if (!novaLinha) {
            saida += QLatin1Char(' ');
            ++coluna;
        }
        saida += palavra;
        coluna += static_cast<int>(palavra.size());
        novaLinha = false;
    }
    return saida;
}

// The help: its opening, a line for each option of the table, what the
// formats are as their table says, the window's gestures, and the rest.
QString TextoAjuda()
{
    const auto suaves = [](const TDadosFormato& F) { return F.NormaisPorVertice; };
    QStringList formatos;
    for (const TDadosFormato& f : Formatos)
        formatos << QStringLiteral("%1: %2").arg(QLatin1String(f.Nome), QString::fromUtf8(f.Descricao));
    const std::pair<const char*, QString> trechos[] = {
        { "{saidas}", ListaDeNomes(FormatosMalha, Todos, " ou ", "points.") },
        { "{formatos}", formatos.join(QStringLiteral("; ")) },
        { "{eixo_z}",
            ListaDeNomes(FormatosMalha, [](const TDadosFormato& F) { return F.Eixo == TEixo::Z; }) },
        { "{eixo_y}",
            ListaDeNomes(FormatosMalha, [](const TDadosFormato& F) { return F.Eixo == TEixo::Y; }) },
        { "{suaves}", ListaDeNomes(FormatosMalha, suaves) },
        { "{sem_suaves}", ListaDeNomes(FormatosMalha, [&](const TDadosFormato& F) { return !suaves(F); }) },
    };
    constexpr int Recuo = 20;
    // A heading too long for its column, with two spaces after it, puts the
    // text on the next line: two spaces end a heading for the readers of the
    // help (the man page's test among them).
    const auto item = [](QString Cabeca, const QString& Texto) {
        Cabeca = Cabeca.size() + 2 <= Recuo ? Cabeca.leftJustified(Recuo)
                                            : Cabeca + QLatin1Char('\n') + QString(Recuo, QLatin1Char(' '));
        return Cabeca + Quebra(Texto, Recuo) + QLatin1Char('\n');
    };
    QString ajuda = QString::fromUtf8(AjudaInicio);
    for (const TOpcao& o : Opcoes) {
        QString cabeca = QStringLiteral("  --") + QLatin1String(o.Nome);
        if (std::string_view(o.Nome) == "help")
            cabeca = QStringLiteral("  -h, --help");
        if (o.Valor)
            cabeca += QLatin1Char(' ') + QLatin1String(o.Valor);
        QString texto = QString::fromUtf8(o.Texto);
        for (const auto& [marca, trecho] : trechos)
            texto.replace(QLatin1String(marca), trecho);
        ajuda += item(cabeca, texto);
    }
    for (const TGesto& g : Gestos)
        ajuda += g.Gesto ? item(QStringLiteral("  ") + QString::fromUtf8(g.Gesto), QString::fromUtf8(g.Texto))
                         : QLatin1Char('\n') + QString::fromUtf8(g.Texto) + QLatin1Char('\n');
    return ajuda + QString::fromUtf8(AjudaFim);
}

const TOpcao* OpcaoDeNome(std::string_view Nome)
{
    for (const TOpcao& o : Opcoes)
        if (Nome == o.Nome)
            return &o;
    return nullptr;
}

// Qt's own command-line options, which the window's application takes out of
// the arguments before the window sees them: QApplication's and
// QGuiApplication's documented ones and the X11 aliases of the xcb platform.
// Qt takes each of them with one hyphen or two ("-style fusion", "--style=fusion").
// OpcoesQtComValor are those that take the next argument as their value
// unless given as "-opção=valor" (qmljsdebugger takes one only after '=').
constexpr std::string_view OpcoesQtComValor[] = { "style", "stylesheet", "platform", "platformpluginpath",
    "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "display",
    "geometry", "title", "icon", "name", "visual", "ncols", "im", "inputstyle" };
constexpr std::string_view OpcoesQtSemValor[]
    = { "widgetcount", "reverse", "qmljsdebugger", "cmap", "nograb", "dograb", "sync" };

bool OpcaoQt(std::string_view Nome)
{
    return std::find(std::begin(OpcoesQtComValor), std::end(OpcoesQtComValor), Nome)
        != std::end(OpcoesQtComValor)
        || std::find(std::begin(OpcoesQtSemValor), std::end(OpcoesQtSemValor), Nome)
        != std::end(OpcoesQtSemValor);
}

// An argument that starts with "--" and names neither one of our options nor
// one of Qt's: a mistake whatever the mode, so batch mode reports it, rather
// than leaving it to the window, which would first need a display.
bool OpcaoDesconhecida(std::string_view Arg)
{
    if (!Arg.starts_with("--"))
        return false;
    // With no '=', find gives npos and the name runs to the end.
    const std::string_view nome = Arg.substr(2, Arg.find('=') - 2);
    return !OpcaoDeNome(nome) && !OpcaoQt(nome);
}

// The options given, by name, with their values (the last one given wins).
using TOpcoesDadas = std::map<std::string, QString>;

// Reads the command line against the table; the exit status on a mistake,
// with a message that says what is wrong with the argument as given.
std::variant<TOpcoesDadas, int> SeparaOpcoes(const QStringList& Argumentos)
{
    const QString dica = QStringLiteral(" (rovel --help mostra as opções)");
    TOpcoesDadas dadas;
    // A mistyped option is named first, even after one of Qt's, which batch
    // mode refuses too but which was not the mistake.
    for (const QString& arg : Argumentos.mid(1))
        if (OpcaoDesconhecida(arg.toStdString()))
            return Erro(SaidaEntradaInvalida,
                QStringLiteral("opção desconhecida: --%1").arg(arg.mid(2).section(QLatin1Char('='), 0, 0))
                    + dica);
    for (qsizetype i = 1; i < Argumentos.size(); ++i) {
        const QString& arg = Argumentos[i];
        if (arg == QLatin1String("-h")) {
            dadas["help"];
            continue;
        }
        if (!arg.startsWith(QLatin1String("--"))) {
            // "-perfis": one of ours with a single hyphen.
            if (arg.size() > 1 && arg.startsWith(QLatin1Char('-'))
                && OpcaoDeNome(arg.mid(1).section(QLatin1Char('='), 0, 0).toStdString()))
                return Erro(SaidaEntradaInvalida,
                    QStringLiteral("opção desconhecida: %1 (as opções do Rovel começam com dois hífens: -%1)")
                        .arg(arg));
            if (arg.size() > 1 && arg.startsWith(QLatin1Char('-')))
                return Erro(SaidaEntradaInvalida, QStringLiteral("opção desconhecida: %1").arg(arg) + dica);
            return Erro(SaidaEntradaInvalida, QStringLiteral("argumento inesperado: \"%1\"").arg(arg) + dica);
        }
        const qsizetype igual = arg.indexOf(QLatin1Char('='));
        const QString nome = arg.mid(2, igual < 0 ? -1 : igual - 2);
        const TOpcao* opcao = OpcaoDeNome(nome.toStdString());
        if (!opcao)
            return Erro(SaidaEntradaInvalida, QStringLiteral("opção desconhecida: --%1").arg(nome) + dica);
        if (!opcao->Valor) {
            if (igual >= 0)
                return Erro(SaidaEntradaInvalida, QStringLiteral("--%1 não leva valor").arg(nome) + dica);
            dadas[opcao->Nome];
            continue;
        }
        if (igual >= 0) {
            dadas[opcao->Nome] = arg.mid(igual + 1);
            continue;
        }
        // The next argument is the value, unless it is the next option (a
        // value never starts with "--"): "--eixo --saida a.stl" lacks one.
        if (i + 1 == Argumentos.size() || Argumentos[i + 1].startsWith(QLatin1String("--")))
            return Erro(SaidaEntradaInvalida,
                QStringLiteral("falta o valor de --%1 (%2)").arg(nome, QLatin1String(opcao->Valor)) + dica);
        dadas[opcao->Nome] = Argumentos[++i];
    }
    return dadas;
}

// Everything the options ask for, once checked.
struct TPedido {
    QString Perfil;
    int32_t Copias = 10;
    // What the options say of the modelled solid; the profile file's lines
    // give what they leave out.
    bool CopiasDadas = false;
    std::optional<double> Angulo, Espessura;
    std::optional<bool> InverteLado;
    // The solid asked for, the options over the profile file's lines (set
    // once the profile is read).
    TOpcoesSolido Solido;
    QString Saida;
    bool SaidaPadrao = false; // --saida -
    TDadosFormato Formato = Formatos[0];
    bool Inverte = false;
    bool Solda = false;
    std::optional<TEixo> Eixo;
    std::optional<double> Escala;
    bool Suave = false;

    // The output as messages name it.
    QString NomeSaida() const { return SaidaPadrao ? QStringLiteral("(saída padrão)") : Saida; }
};

// The copies asked for; nothing, once the mistake is told, when the text is
// not a count.
std::optional<int32_t> LeCopias(const QString& Texto)
{
    bool ok = false;
    const qlonglong n = Texto.toLongLong(&ok);
    static const QRegularExpression inteiro(QStringLiteral("^\\+?[0-9]+$"));
    if ((ok && n > std::numeric_limits<int32_t>::max()) || (!ok && inteiro.match(Texto).hasMatch())) {
        Erro(SaidaEntradaInvalida,
            QStringLiteral("--perfis: %1 é grande demais (o máximo é %2)")
                .arg(Texto)
                .arg(std::numeric_limits<int32_t>::max()));
        return std::nullopt;
    }
    if (!ok || n < 1) {
        Erro(SaidaEntradaInvalida,
            QStringLiteral("--perfis espera um inteiro de 1 em diante, não \"%1\"").arg(Texto));
        return std::nullopt;
    }
    return static_cast<int32_t>(n);
}

// The scale asked for; nothing, once the mistake is told, when the text is
// not a number above zero.
std::optional<double> LeEscala(const QString& Texto)
{
    bool ok = false;
    // toDouble reads the C locale's numbers whatever the user's: "1,5" is
    // not one, and a user of a comma locale is told why.
    const double f = Texto.toDouble(&ok);
    const QString comPonto = QString(Texto).replace(QLatin1Char(','), QLatin1Char('.'));
    bool comPontoOk = false;
    comPonto.toDouble(&comPontoOk);
    if (!ok && comPontoOk) {
        Erro(SaidaEntradaInvalida,
            QStringLiteral("--escala: o separador decimal é o ponto: %1, não \"%2\"").arg(comPonto, Texto));
        return std::nullopt;
    }
    if (!ok || !std::isfinite(f) || !(f > 0)) {
        Erro(SaidaEntradaInvalida,
            QStringLiteral("--escala espera um número maior que zero, não \"%1\"").arg(Texto));
        return std::nullopt;
    }
    return f;
}

// Returns the request, or the exit status when the run ends here (help shown
// or an argument refused).
std::variant<TPedido, int> LeArgumentos(const QStringList& Argumentos)
{
    const QString dica = QStringLiteral(" (rovel --help mostra as opções)");
    const auto separadas = SeparaOpcoes(Argumentos);
    if (const int* estado = std::get_if<int>(&separadas))
        return *estado;
    const TOpcoesDadas& dadas = std::get<TOpcoesDadas>(separadas);
    const auto dada = [&dadas](const char* Nome) { return dadas.contains(Nome); };
    const auto valor = [&dadas](const char* Nome) { return dadas.at(Nome); };

    if (dada("help")) {
        std::fputs(TextoAjuda().toUtf8().constData(), stdout);
        return ConcluiSaidaPadrao(0);
    }
    if (dada("version")) {
        std::fputs("rovel " ROVEL_VERSAO "\n", stdout);
        return ConcluiSaidaPadrao(0);
    }
    if (!dada("perfil"))
        return Erro(SaidaEntradaInvalida, QStringLiteral("falta --perfil ARQUIVO") + dica);
    for (const char* nome : { "perfil", "saida" })
        if (dada(nome) && valor(nome).isEmpty())
            return Erro(SaidaEntradaInvalida, QStringLiteral("--%1 precisa de um nome de arquivo").arg(nome));

    TPedido pedido;
    pedido.Perfil = valor("perfil");
    if (dada("perfis")) {
        const std::optional<int32_t> copias = LeCopias(valor("perfis"));
        if (!copias)
            return SaidaEntradaInvalida;
        pedido.Copias = *copias;
        pedido.CopiasDadas = true;
    }
    for (const auto& [nome, campo] :
        { std::pair { "angulo", &pedido.Angulo }, { "espessura", &pedido.Espessura } })
        if (dada(nome)) {
            bool ok = false;
            *campo = valor(nome).toDouble(&ok);
            if (!ok)
                return Erro(SaidaEntradaInvalida,
                    QStringLiteral("--%1 espera um número, com ponto como separador decimal, não \"%2\"")
                        .arg(QLatin1String(nome), valor(nome)));
        }
    if (dada("lado")) {
        const QString l = valor("lado").toLower();
        if (l != QLatin1String("normal") && l != QLatin1String("invertido"))
            return Erro(SaidaEntradaInvalida,
                QStringLiteral("--lado espera normal ou invertido, não \"%1\"").arg(valor("lado")));
        pedido.InverteLado = l == QLatin1String("invertido");
    }
    if (const QString motivo = MotivoOpcoesSolido(
            { pedido.Copias, pedido.Angulo.value_or(360), pedido.Espessura.value_or(0), false });
        !motivo.isEmpty())
        return Erro(SaidaEntradaInvalida, motivo + dica);
    pedido.SaidaPadrao = dada("saida") && valor("saida") == QLatin1String("-");
    if (dada("formato")) {
        const auto f = FormatoDoNome(valor("formato"));
        if (!f)
            return Erro(SaidaEntradaInvalida,
                QStringLiteral("--formato espera %1, não \"%2\"")
                    .arg(ListaDeNomes(Formatos, Todos, " ou "), valor("formato")));
        pedido.Formato = *f;
    } else if (const QString extensao = dada("saida") ? QFileInfo(valor("saida")).suffix() : QString();
               !extensao.isEmpty()) {
        const auto f = FormatoDoNome(extensao);
        if (!f)
            return Erro(SaidaEntradaInvalida,
                QStringLiteral("--saida \"%1\": a extensão \".%2\" não é de um formato do Rovel; use %3, "
                               "ou diga o formato com --formato")
                    .arg(valor("saida"), extensao, ListaDeNomes(Formatos, Todos, " ou ", ".")));
        pedido.Formato = *f;
    }
    pedido.Saida = dada("saida") ? valor("saida") : SaidaPadraoDe(pedido.Formato);
    pedido.Inverte = dada("inverter");
    if (dada("soldar") && dada("separar"))
        return Erro(SaidaEntradaInvalida, QStringLiteral("--soldar e --separar não vão juntas") + dica);
    // Welded, the mesh formats give a closed solid to every reader; the text
    // file is the window's solid, as it is.
    pedido.Solda = dada("soldar") || (pedido.Formato.Formato != TFormatoMalha::Texto && !dada("separar"));
    if (dada("eixo")) {
        const QString e = valor("eixo").toLower();
        if (e != QLatin1String("y") && e != QLatin1String("z"))
            return Erro(
                SaidaEntradaInvalida, QStringLiteral("--eixo espera y ou z, não \"%1\"").arg(valor("eixo")));
        pedido.Eixo = e == QLatin1String("z") ? TEixo::Z : TEixo::Y;
    }
    if (dada("escala")) {
        pedido.Escala = LeEscala(valor("escala"));
        if (!pedido.Escala)
            return SaidaEntradaInvalida;
    }
    pedido.Suave = dada("suave");
    const TFormatoMalha f = pedido.Formato.Formato;
    if (pedido.Suave && !pedido.Formato.NormaisPorVertice)
        return Erro(SaidaEntradaInvalida,
            QStringLiteral("--suave vale só para %1 (%2 não guarda normais por vértice)")
                .arg(ListaDeNomes(Formatos, [](const TDadosFormato& F) { return F.NormaisPorVertice; }),
                    QLatin1String(pedido.Formato.Nome)));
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

// ---- Memory ----------------------------------------------------------------

// What this process may still take: the machine's physical memory, less what
// the address-space and data limits (ulimit -v, -d) leave, if lower.
uint64_t MemoriaDisponivel()
{
    const long paginas = sysconf(_SC_PHYS_PAGES);
    const long tamanhoPagina = sysconf(_SC_PAGESIZE);
    uint64_t disponivel = paginas > 0 && tamanhoPagina > 0 ? uint64_t(paginas) * uint64_t(tamanhoPagina)
                                                           : std::numeric_limits<uint64_t>::max();
    // /proc/self/statm: total and data-and-stack sizes in pages.
    uint64_t emUsoTotal = 0, emUsoDados = 0, residente = 0, compartilhado = 0, texto = 0, bib = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> emUsoTotal >> residente >> compartilhado >> texto >> bib >> emUsoDados;
    const auto restringe = [&disponivel](int Recurso, uint64_t EmUso) {
        rlimit limite {};
        if (getrlimit(Recurso, &limite) != 0 || limite.rlim_cur == RLIM_INFINITY)
            return;
        const uint64_t usado = EmUso * uint64_t(sysconf(_SC_PAGESIZE));
        disponivel = std::min<uint64_t>(disponivel, limite.rlim_cur > usado ? limite.rlim_cur - usado : 0);
    };
    restringe(RLIMIT_AS, emUsoTotal);
    restringe(RLIMIT_DATA, emUsoDados);
    return disponivel;
}

// Bytes a triangle of the solid costs at the peak of a run, measured on a
// 10,000-point profile at 360 copies, rounded down: the estimate refuses only
// what surely cannot fit.
uint64_t BytesPorTriangulo(const TPedido& Pedido)
{
    switch (Pedido.Formato.Formato) {
    case TFormatoMalha::Texto:
        return 30;
    case TFormatoMalha::Tmf:
        return 60;
    case TFormatoMalha::Glb:
        return 150;
    default:
        return Pedido.Suave ? 40 : 24;
    }
}

uint64_t TriangulosPedidos(std::size_t Pontos, int32_t Copias)
{
    return Pontos < 2 ? 0 : 2 * (uint64_t(Pontos) - 1) * uint64_t(Copias);
}

QString EmMegabytes(uint64_t Bytes)
{
    return QStringLiteral("%1 MB").arg((Bytes + 500000) / 1000000);
}

// The profile's points the reader may keep: beyond them the solid at the
// copies asked for could not fit, so reading on (a profile piped from a
// program that never stops) would only exhaust memory.
std::size_t MaxPontosLote(const TPedido& Pedido, uint64_t Disponivel)
{
    const uint64_t porPonto = 16 + 2 * uint64_t(Pedido.Copias) * BytesPorTriangulo(Pedido);
    return std::size_t(std::min<uint64_t>(Disponivel / porPonto + 2, std::numeric_limits<int32_t>::max()));
}

std::optional<int> RecusaMemoria(const TPedido& Pedido, std::size_t Pontos, uint64_t Disponivel)
{
    const uint64_t triangulos = TriangulosPedidos(Pontos, Pedido.Copias);
    const uint64_t necessaria = triangulos * BytesPorTriangulo(Pedido);
    if (necessaria <= Disponivel)
        return std::nullopt;
    return Erro(SaidaFalhaGravacao,
        QStringLiteral(
            "memória insuficiente: %1 pontos com %2 cópias (%3 triângulos) precisam de cerca de %4 "
            "para %5, e o processo dispõe de %6")
            .arg(Pontos)
            .arg(Pedido.Copias)
            .arg(triangulos)
            .arg(EmMegabytes(necessaria), QLatin1String(Pedido.Formato.Nome), EmMegabytes(Disponivel)));
}

// ---- Checks before writing ---------------------------------------------------

// A and B are the same existing regular file, by device and inode, whatever
// the links or names that lead to it.
bool MesmoArquivo(const QString& A, const QString& B)
{
    struct stat a {
    }, b {};
    return stat(QFile::encodeName(A).constData(), &a) == 0 && S_ISREG(a.st_mode)
        && stat(QFile::encodeName(B).constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// What the export would write over the profile itself: the output, or an
// OBJ's material file beside it; empty when nothing.
QString SaidaSobreOPerfil(const TPedido& Pedido)
{
    if (Pedido.SaidaPadrao)
        return {};
    if (MesmoArquivo(Pedido.Perfil, Pedido.Saida))
        return Pedido.Saida;
    if (Pedido.Formato.Formato == TFormatoMalha::Obj
        && MesmoArquivo(Pedido.Perfil, ArquivoMaterial(Pedido.Saida)))
        return ArquivoMaterial(Pedido.Saida);
    return {};
}

// The output is the process's own standard output ("-", /dev/stdout, or a
// name of the file or pipe standard output already is): the result line then
// goes to standard error, where it does not end up inside the solid's file.
bool SaidaEhSaidaPadrao(const TPedido& Pedido)
{
    if (Pedido.SaidaPadrao)
        return true;
    struct stat padrao {
    }, saida {};
    return fstat(STDOUT_FILENO, &padrao) == 0
        && stat(QFile::encodeName(Pedido.Saida).constData(), &saida) == 0 && padrao.st_dev == saida.st_dev
        && padrao.st_ino == saida.st_ino;
}

// ---- Writing -----------------------------------------------------------------

// Writes through Grava while the check runs on a second thread (both only
// read the mesh). The file is replaced only when both are done, so a check
// that fails leaves no file behind either.
template <typename TGrava>
std::variant<TVerificacao, int> GravaVerificando(
    const TPedido& Pedido, TGrava&& Grava, std::function<TVerificacao()> Verifica)
{
    const TEscritor::TAcesso acesso = AcessoDoFormato(Pedido.Formato.Formato);
    try {
        TEscritor escritor = Pedido.SaidaPadrao ? TEscritor(TEscritor::TSaidaPadrao {}, acesso)
                                                : TEscritor(Pedido.Saida, acesso);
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

// The text file: the solid as the window generates it. A full turn of the
// window's plain solid is written and checked straight from the profile,
// never holding the solid's lists, where its weld allows; anything else is
// generated whole.
std::variant<TVerificacao, int> GravaTextoLote(const TPedido& Pedido, const std::vector<TPontoMm>& Pontos)
{
    const double passo = PassoDeCopias(Pedido.Copias);
    auto completa = [&](TVerificacao V) {
        if (Pedido.Inverte)
            V.Volume = -V.Volume;
        V.Autointersectante = PerfilAutointersectante(Pontos);
        return V;
    };
    const bool plano = Pedido.Solido.Angulo == 360 && Pedido.Solido.Espessura == 0;
    if (const auto doPerfil = plano ? TSolidoDoPerfil::Prepara(Pontos, passo, Pedido.Solda) : std::nullopt)
        return GravaVerificando(
            Pedido, [&](TEscritor& E) { EscreveTextoDoPerfil(E, *doPerfil, Pedido.Inverte); },
            [&] {
                TVerificacao v = VerificaMalha(*doPerfil);
                MedeArmazem(*doPerfil, v);
                return completa(v);
            });
    TSolido solido;
    // An angle or a wall makes the modelled solid, faces outward; without
    // them the solid is the window's plain one, as the file has always held.
    if (!plano) {
        QString motivo;
        if (!GeraSolidoModelado(solido, Pontos, Pedido.Solido, &motivo))
            return Erro(SaidaEntradaInvalida, QStringLiteral("%1: %2").arg(Pedido.Perfil, motivo));
    } else if (Pontos.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())
        || !solido.GeraSolido(Pontos, static_cast<int32_t>(Pontos.size()), passo))
        return Erro(SaidaEntradaInvalida, GrandeDemais(Pontos.size(), Pedido.Copias));
    const TMalha malha = Pedido.Solda ? TMalha::Solda(solido) : TMalha(solido);
    return GravaVerificando(
        Pedido, [&](TEscritor& E) { EscreveTexto(E, malha, Pedido.Inverte); },
        [&] {
            TVerificacao v = VerificaMalha(malha);
            MedeArmazem(solido, v);
            return completa(v);
        });
}

// The solid's name in the files that keep one: the profile's, else the
// output's (a profile read from standard input).
QString NomeDoSolido(const TPedido& Pedido)
{
    for (const QString& arquivo : { Pedido.Perfil, Pedido.Saida })
        if (const QString nome = NomeDoArquivo(arquivo); !nome.isEmpty())
            return nome;
    return TDescricaoMalha {}.Nome;
}

int MalhaVazia()
{
    return Erro(SaidaEntradaInvalida,
        QStringLiteral("o perfil não gera nenhum triângulo (um ponto só, pontos só no eixo ou uma cópia só): "
                       "malha vazia, nada foi gravado"));
}

// The mesh formats: the file mesh, which an empty solid cannot make. Nota
// gets what the file keeps apart that the check joined, if anything.
std::variant<TVerificacao, int> GravaMalhaLote(
    const TPedido& Pedido, const std::vector<TPontoMm>& Pontos, QString& Nota)
{
    const TFormatoMalha formato = Pedido.Formato.Formato;
    TOpcoesMalha opcoes;
    opcoes.Solda = Pedido.Solda;
    opcoes.Inverte = Pedido.Inverte;
    opcoes.Eixo = Pedido.Eixo.value_or(EixoPadrao(formato));
    opcoes.Escala = Pedido.Escala.value_or(EscalaPadrao(formato));
    opcoes.Suave = Pedido.Suave;
    opcoes.Angulo = Pedido.Solido.Angulo;
    opcoes.Espessura = Pedido.Solido.Espessura;
    opcoes.InverteLado = Pedido.Solido.InverteLado;
    if (const QString motivo = MotivoEscalaRecusada(Pontos, formato, opcoes.Escala); !motivo.isEmpty())
        return Erro(SaidaEntradaInvalida, motivo);
    // A welded full turn has its check read off the profile, and its STL,
    // 3MF and flat glTF written straight from the profile, never holding the
    // mesh; anything else is generated whole and checked over the mesh.
    const std::optional<TVeredito> veredito = VereditoDoPerfil(Pontos, Pedido.Copias, opcoes);
    if (veredito && veredito->Verificacao.NumTriangulos == 0)
        return MalhaVazia();
    TDescricaoMalha descricao;
    descricao.Nome = NomeDoSolido(Pedido);
    descricao.Aplicacao = QStringLiteral("Rovel " ROVEL_VERSAO);
    descricao.Data = DataCriacao();
    descricao.Eixo = opcoes.Eixo;
    if (veredito && formato == TFormatoMalha::Stl)
        return GravaVerificando(
            Pedido, [&](TEscritor& E) { EscreveStlDoPerfil(E, Pontos, Pedido.Copias, opcoes, *veredito); },
            [&] { return veredito->Verificacao; });
    // Its 3MF: lib3mf alone holds the mesh, and the file keeps the
    // vertices the check counts.
    if (veredito && formato == TFormatoMalha::Tmf)
        return GravaVerificando(
            Pedido,
            [&](TEscritor& E) { EscreveTmfDoPerfil(E, Pontos, Pedido.Copias, opcoes, *veredito, descricao); },
            [&] { return veredito->Verificacao; });
    // Its flat glTF too: three vertices a face, which the note tells.
    if (veredito && formato == TFormatoMalha::Glb && !opcoes.Suave)
        return GravaVerificando(
            Pedido,
            [&](TEscritor& E) { EscreveGlbDoPerfil(E, Pontos, Pedido.Copias, opcoes, *veredito, descricao); },
            [&] {
                const TVerificacao& v = veredito->Verificacao;
                Nota = NotaCantosSeparados(formato, false, 3 * v.NumTriangulos, v);
                return v;
            });
    QString motivo;
    const std::optional<TMalhaArquivo> malha = TMalhaArquivo::Gera(Pontos, Pedido.Copias, opcoes, &motivo);
    if (!malha)
        return Erro(SaidaEntradaInvalida,
            motivo.isEmpty() ? GrandeDemais(Pontos.size(), Pedido.Copias)
                             : QStringLiteral("%1: %2").arg(Pedido.Perfil, motivo));
    if (malha->Triangulos().empty())
        return MalhaVazia();
    return GravaVerificando(
        Pedido, [&](TEscritor& E) { EscreveMalhaComMaterial(E, formato, *malha, descricao); },
        [&] {
            const TVerificacao v = veredito ? veredito->Verificacao : VerificaMalha(*malha);
            Nota = NotaCantosSeparados(formato, *malha, v);
            return v;
        });
}

// What the file holds that the user may not expect, on standard error after
// the result line: corners kept apart, a surface through itself (whatever
// word the check gave), points beyond the axis, a solid larger than a
// printer's bed.
void Avisa(const TPedido& Pedido, const std::vector<TPontoMm>& Pontos, const TVerificacao& V,
    const QString& NotaCantos)
{
    if (!NotaCantos.isEmpty())
        Erro(0, QStringLiteral("nota: ") + NotaCantos);
    if (std::any_of(Pontos.begin(), Pontos.end(), [](const TPontoMm& P) { return P.X < 0; }))
        Erro(0,
            QStringLiteral("aviso: o perfil tem pontos com X negativo, do outro lado do eixo; girados, eles "
                           "dão a mesma superfície que os do lado de cá"));
    if (V.Autointersectante)
        Erro(0,
            QStringLiteral("aviso: o perfil cruza a si mesmo ou o eixo; a superfície gravada em \"%1\" passa "
                           "através de si mesma")
                .arg(Pedido.NomeSaida()));
    // Slicers take a unit as a millimetre; common printers build within
    // about this much.
    constexpr double MesaComum = 300;
    const TFormatoMalha f = Pedido.Formato.Formato;
    const double maior = std::max(
        { V.Caixa.Max.x - V.Caixa.Min.x, V.Caixa.Max.y - V.Caixa.Min.y, V.Caixa.Max.z - V.Caixa.Min.z });
    if ((f == TFormatoMalha::Stl || f == TFormatoMalha::Tmf) && maior > MesaComum)
        Erro(0,
            QStringLiteral("nota: o sólido mede %1 mm na maior dimensão, mais que a mesa de uma impressora "
                           "comum (cerca de %2 mm); --escala %3 o deixa com %2 mm")
                .arg(QString::number(maior, 'g', 6))
                .arg(MesaComum)
                .arg(QString::number(Pedido.Escala.value_or(1) * MesaComum / maior, 'g', 3)));
}

// A curve followed less closely than the file asks (below the floor of
// AchataCurva, or doubled to fit its point limit) is said, on standard error
// after the result line. A profile of corners has no curve to follow.
void AvisaTolerancia(const TPerfilDesenhado& Desenhado, const TPerfilAchatado& Achatado)
{
    const std::vector<TPontoCurva>& p = Desenhado.Pontos;
    const bool curva = p.size() > 2
        && std::any_of(p.begin() + 1, p.end() - 1, [](const TPontoCurva& P) { return P.Suave; });
    if (curva && Achatado.Tolerancia > Desenhado.Tolerancia)
        Erro(0,
            QStringLiteral("nota: os segmentos seguem a curva do perfil a até %1 mm, não aos %2 mm pedidos "
                           "(a tolerância vai de %3 mm em diante, e dobra até a curva caber em %4 pontos)")
                .arg(Achatado.Tolerancia)
                .arg(Desenhado.Tolerancia)
                .arg(ToleranciaMinima)
                .arg(std::max(MaxPontosAchatados, p.size())));
}

// The user's points, as the window would open them: the reader's bound
// (MaxPontosLote) counts those, not the points their curve flattens to.
std::variant<TPerfilDesenhado, int> LePerfilLote(const TPedido& Pedido, uint64_t Disponivel)
{
    try {
        return LePerfilDesenhado(Pedido.Perfil, MaxPontosLote(Pedido, Disponivel));
    } catch (const EPerfilLongo& e) {
        return Erro(SaidaEntradaInvalida,
            QStringLiteral(
                "%1:%2: o perfil passa de %3 pontos: com %4 cópias, o sólido não caberia nos %5 de "
                "memória de que o processo dispõe")
                .arg(e.Arquivo())
                .arg(e.Linha())
                .arg(e.MaxPontos())
                .arg(Pedido.Copias)
                .arg(EmMegabytes(Disponivel)));
    } catch (const EErroPerfil& e) {
        return Erro(SaidaEntradaInvalida, e.Mensagem());
    }
}

// The solid asked for: the options given, the profile file's lines for the
// rest. Nothing, once the mistake is told, when the mesh formats would get a
// flat solid.
std::optional<TPedido> ComOPerfil(TPedido Pedido, const TPerfilDesenhado& Desenhado)
{
    TOpcoesSolido& s = Pedido.Solido;
    s = Desenhado.Solido;
    if (Pedido.CopiasDadas)
        s.Copias = Pedido.Copias;
    s.Angulo = Pedido.Angulo.value_or(s.Angulo);
    s.Espessura = Pedido.Espessura.value_or(s.Espessura);
    s.InverteLado = Pedido.InverteLado.value_or(s.InverteLado);
    Pedido.Copias = s.Copias;
    if (Pedido.Formato.Formato != TFormatoMalha::Texto && s.Angulo == 360 && s.Copias < 3) {
        Erro(SaidaEntradaInvalida,
            QStringLiteral(
                "os formatos de malha pedem pelo menos 3 cópias (--perfis %1) numa volta inteira: com "
                "menos, o sólido seria plano, sem volume")
                .arg(s.Copias));
        return std::nullopt;
    }
    return Pedido;
}

int Executa(const TPedido& Dado)
{
    if (const QString sobre = SaidaSobreOPerfil(Dado); !sobre.isEmpty())
        return Erro(SaidaEntradaInvalida,
            QStringLiteral("a saída \"%1\" é o próprio perfil \"%2\": nada foi gravado")
                .arg(sobre, Dado.Perfil));
    const bool linhaNosErros = SaidaEhSaidaPadrao(Dado);
    const uint64_t disponivel = MemoriaDisponivel();
    const auto lidos = LePerfilLote(Dado, disponivel);
    if (const int* estado = std::get_if<int>(&lidos))
        return *estado;
    // The polyline the window revolves for the same file. The reader has
    // refused what flattening would (a coordinate beyond its limit).
    const TPerfilDesenhado& desenhado = std::get<TPerfilDesenhado>(lidos);
    const std::optional<TPedido> completo = ComOPerfil(Dado, desenhado);
    if (!completo)
        return SaidaEntradaInvalida;
    const TPedido& Pedido = *completo;
    const std::optional<TPerfilAchatado> achatado = AchataPerfil(desenhado);
    if (!achatado)
        return Erro(SaidaEntradaInvalida,
            QStringLiteral("%1: o perfil tem coordenadas que não se podem girar").arg(Pedido.Perfil));
    const std::vector<TPontoMm>& pontos = achatado->Pontos;
    constexpr uint64_t maxIndice = std::numeric_limits<int32_t>::max();
    if (uint64_t(pontos.size()) * uint64_t(Pedido.Copias) > maxIndice
        || TriangulosPedidos(pontos.size(), Pedido.Copias) > maxIndice)
        return Erro(SaidaEntradaInvalida, GrandeDemais(pontos.size(), Pedido.Copias));
    if (const auto estado = RecusaMemoria(Pedido, pontos.size(), disponivel))
        return *estado;

    QString notaCantos;
    const auto resultado = Pedido.Formato.Formato == TFormatoMalha::Texto
        ? GravaTextoLote(Pedido, pontos)
        : GravaMalhaLote(Pedido, pontos, notaCantos);
    if (const int* estado = std::get_if<int>(&resultado))
        return *estado;
    const TVerificacao& v = std::get<TVerificacao>(resultado);
    // With the solid on standard output, the line goes beside the messages.
    Escreve(linhaNosErros ? stderr : stdout, QStringLiteral("%1: %2").arg(Pedido.NomeSaida(), v.Texto()));
    Avisa(Pedido, pontos, v, notaCantos);
    AvisaTolerancia(desenhado, *achatado);
    return ConcluiSaidaPadrao(0);
}

} // namespace

void PreparaProcesso()
{
    // A write past the file size limit (ulimit -f) would end the process
    // with SIGXFSZ, losing the window's drawing and any message; ignored, the
    // write fails with EFBIG and is reported as any other failed write.
    std::signal(SIGXFSZ, SIG_IGN);
}

bool PedeLote(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "-h" || OpcaoDesconhecida(arg))
            return true;
        if (!arg.starts_with("-"))
            continue;
        // One of ours, also mistyped with a single hyphen ("-perfis"), which
        // batch mode then explains. With no '=', find gives npos and the name
        // runs to the end.
        const std::size_t inicio = arg.starts_with("--") ? 2 : 1;
        if (OpcaoDeNome(arg.substr(inicio, arg.find('=') - inicio)))
            return true;
    }
    return false;
}

int ConfereArquivosJanela(int argc, char* argv[])
{
    QStringList arquivos;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (!arg.starts_with("-")) {
            arquivos << QString::fromLocal8Bit(argv[i]);
            continue;
        }
        const std::size_t inicio = arg.starts_with("--") ? 2 : 1;
        const bool comValor
            = std::find(std::begin(OpcoesQtComValor), std::end(OpcoesQtComValor), arg.substr(inicio))
            != std::end(OpcoesQtComValor);
        if (comValor)
            ++i;
    }
    if (arquivos.size() <= 1)
        return 0;
    for (QString& a : arquivos)
        a = QLatin1Char('"') + a + QLatin1Char('"');
    return Erro(SaidaEntradaInvalida,
        QStringLiteral("a janela abre um perfil de cada vez, e foram dados %1: %2")
            .arg(arquivos.size())
            .arg(arquivos.join(QStringLiteral(", "))));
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
