// SPDX-License-Identifier: MIT
#include "Rovelprinc.h"

#include "Aparencia.h"
#include "EditorPerfil.h"
#include "Formatacao.h"
#include "PainelModelagem.h"
#include "Preferencias.h"
#include "RovelCsv.h"
#include "RovelDesenho.h"
#include "RovelEscritor.h"
#include "RovelMalha.h"
#include "RovelPerfil.h"
#include "TImagem.h"
#include "TOGLView.h"
#include "TSpinEdit.h"
#include "TStringGrid.h"
#include "sobre.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <numbers>

using namespace RovelUnit;

namespace {

// Every point of a full profile gets its row.
constexpr int NumPontosGrade = RovelUnit::MaxPontosPerfil;
constexpr int NumLinhasGrade = 1000;

template <typename T> T* Nomeia(T* Controle, const char* Nome)
{
    Controle->setObjectName(QString::fromLatin1(Nome));
    return Controle;
}

QLabel* CriaRotulo(QWidget* Pai, const char* Nome, const QString& Texto, int X, int Y, const QFont& Fonte)
{
    auto* r = Nomeia(new QLabel(Texto, Pai), Nome);
    r->setFont(Fonte);
    r->setMargin(0);
    r->move(X, Y);
    r->adjustSize();
    return r;
}

QPushButton* CriaBotao(QWidget* Pai, const char* Nome, const QString& Texto, QRect Lugar)
{
    auto* b = Nomeia(new QPushButton(Texto, Pai), Nome);
    b->setGeometry(Lugar);
    // Enter clicks a push button that has the focus, as on the old platform.
    b->setAutoDefault(true);
    return b;
}

TSpinEdit* CriaSpin(QWidget* Pai, const char* Nome, QRect Lugar, int Min, int Max, int Passo, int Valor)
{
    auto* s = Nomeia(new TSpinEdit(Pai), Nome);
    s->setGeometry(Lugar);
    s->SetMinValue(Min);
    s->SetMaxValue(Max);
    s->SetIncrement(Passo);
    s->SetValue(Valor);
    return s;
}

TStringGrid* CriaGrade(QWidget* Pai, const char* Nome, QRect Lugar, int Colunas, int Linhas, int Largura)
{
    auto* g = Nomeia(new TStringGrid(Pai), Nome);
    g->setGeometry(Lugar);
    g->SetColCount(Colunas);
    g->SetRowCount(Linhas);
    g->SetDefaultColWidth(Largura);
    g->SetDefaultRowHeight(18);
    return g;
}

TRespostaSalvar PerguntaSalvarPadrao(QWidget* Pai, const QString& Nome)
{
    QMessageBox caixa(QMessageBox::Warning, QStringLiteral("Rovel"),
        QStringLiteral("O perfil \"%1\" tem mudanças que não foram salvas.").arg(Nome),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, Pai);
    caixa.setInformativeText(QStringLiteral("Salvar as mudanças antes de continuar?"));
    caixa.button(QMessageBox::Save)->setText(QStringLiteral("&Salvar"));
    caixa.button(QMessageBox::Discard)->setText(QStringLiteral("&Descartar"));
    caixa.button(QMessageBox::Cancel)->setText(QStringLiteral("&Cancelar"));
    caixa.setDefaultButton(QMessageBox::Save);
    switch (caixa.exec()) {
    case QMessageBox::Save:
        return TRespostaSalvar::Salvar;
    case QMessageBox::Discard:
        return TRespostaSalvar::Descartar;
    default:
        return TRespostaSalvar::Cancelar;
    }
}

void MensagemPadrao(QWidget* Pai, TTipoMensagem Tipo, const QString& Texto)
{
    QMessageBox caixa(Tipo == TTipoMensagem::Erro ? QMessageBox::Critical : QMessageBox::NoIcon,
        QStringLiteral("Rovel"), Texto, QMessageBox::Ok, Pai);
    caixa.exec();
}

} // namespace

TForm1::TForm1(QWidget* Parent)
    : QWidget(Parent,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
            | Qt::WindowCloseButtonHint)
{
    MostraMensagem = [this](TTipoMensagem Tipo, const QString& Texto) { MensagemPadrao(this, Tipo, Texto); };
    Armazem.DefineFuncaoAviso([this](const QString& Texto) {
        if (!avisosSilenciados)
            MostraMensagem(TTipoMensagem::Informacao, Texto);
    });
    EscolheMalha = [this] { return EscolheArquivoMalha(this); };
    EscolhePerfil = [this](bool Abrir) { return EscolheArquivoPerfil(this, Abrir); };
    EscolheCsv = [this] { return EscolheArquivoCsv(this); };
    EscolheImagem = [this](QSize TamanhoVista) {
        return EscolheArquivoImagem(this, TamanhoVista, TOGLView::LadoMaximoImagem);
    };
    EscolheCor = [this](QColor Inicial) { return EscolheCorSolido(this, Inicial); };
    PerguntaSalvar = [this](const QString& Nome) { return PerguntaSalvarPadrao(this, Nome); };

    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Rovel - Equipe Rovel"));
    setWindowIcon(IconePrograma());
    setMinimumSize(LarguraInicial, AlturaInicial);
    resize(LarguraInicial, AlturaInicial);
    setFont(FonteSans(10));

    CriaControles();
    // The drawing area keeps its size (see PosicionaControles): its pixels
    // are the profile's units.
    Editor = new TEditorPerfil(Image1->size(), this);
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && w != Modelagem) // menus are windows of their own; the panel has its place
            lugaresIniciais.emplace_back(w, w->geometry());
    CriaAcoes();
    DefineDicas();
    DefineOrdemTab();
    // Controls start with their stored values before any handler is attached,
    // as a loaded form does; only FormCreate's changes reach the handlers.
    LigaEventos();
    FormCreate();
    AboutBox = new TAboutBox(this);
    CarregaPreferencias();
}

// The undo stack is one of the window's children: as it goes it reports a
// last change (its stack cleared), which must not reach a window already
// being taken apart.
TForm1::~TForm1()
{
    Editor->PilhaDesfazer()->disconnect();
}

void TForm1::CriaControles()
{
    Shape1 = Nomeia(new QFrame(this), "Shape1");
    static_cast<QFrame*>(Shape1)->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1->setGeometry(0, 8, 233, 287);
    QPalette branco = Shape1->palette();
    branco.setColor(QPalette::Window, Qt::white);
    branco.setColor(QPalette::WindowText, Qt::black);
    Shape1->setPalette(branco);
    Shape1->setAutoFillBackground(true);

    Image1 = Nomeia(new TImagem(this), "Image1");
    Image1->setGeometry(1, 9, 231, 285);

    const QFont sansNegrito = FonteSans(12, true);
    const QFont times = FonteTimes(13);
    const QFont timesPequena = FonteTimes(11);
    Label1 = CriaRotulo(this, "Label1", QStringLiteral("X"), 292, 154, sansNegrito);
    Y = CriaRotulo(this, "Y", QStringLiteral("Y"), 292, 181, sansNegrito);
    Label2 = CriaRotulo(this, "Label2", QStringLiteral("Z"), 292, 208, sansNegrito);
    Label3 = CriaRotulo(this, "Label3", QStringLiteral("Rotação"), 242, 127, times);
    Label6 = CriaRotulo(this, "Label6", QStringLiteral("Translação"), 298, 127, times);
    Label4 = CriaRotulo(this, "Label4", QStringLiteral("ZOOM"), 306, 84, times);
    Label14 = CriaRotulo(this, "Label14", QStringLiteral("nº Faces"), 242, 84, times);
    Label8 = CriaRotulo(this, "Label8", QStringLiteral("Definir Cores"), 259, 39, times);
    Label5 = CriaRotulo(this, "Label5", QStringLiteral("Coordenadas"), 19, 300, timesPequena);
    Label7 = CriaRotulo(this, "Label7", QStringLiteral("Faces Geradas"), 165, 300, timesPequena);
    Label9 = CriaRotulo(this, "Label9", QStringLiteral("Vértices Gerados"), 325, 300, timesPequena);
    Label10 = CriaRotulo(this, "Label10", QStringLiteral("Número de Perfis"), 488, 382, times);

    BtGeraFaces = CriaBotao(this, "BtGeraFaces", QStringLiteral("&Gerar"), { 240, 8, 50, 27 });
    BtLimpa = CriaBotao(this, "BtLimpa", QStringLiteral("&Limpar"), { 309, 8, 50, 27 });
    Sobre = CriaBotao(this, "Sobre", QStringLiteral("&Sobre"), { 272, 232, 51, 25 });
    Graarq = CriaBotao(this, "Graarq", QStringLiteral("&Arquivar"), { 256, 264, 81, 31 });
    Graarq->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));

    CorR = CriaSpin(this, "CorR", { 235, 56, 41, 22 }, 0, 255, 5, 255);
    CorG = CriaSpin(this, "CorG", { 275, 56, 41, 22 }, 0, 255, 5, 255);
    CorB = CriaSpin(this, "CorB", { 316, 56, 41, 22 }, 0, 255, 5, 0);
    AnguloDeVisao = CriaSpin(this, "AnguloDeVisao", { 304, 102, 41, 22 }, 5, 170, 5, 90);
    RotaX = CriaSpin(this, "RotaX", { 243, 143, 39, 22 }, 0, 0, 5, 15);
    RotaY = CriaSpin(this, "RotaY", { 243, 170, 38, 22 }, 0, 0, 5, 0);
    RotaY->SetMaxLength(10);
    RotaZ = CriaSpin(this, "RotaZ", { 243, 197, 39, 22 }, 0, 0, 5, 90);
    TransX = CriaSpin(this, "TransX", { 312, 143, 39, 22 }, 0, 0, 5, 0);
    TransY = CriaSpin(this, "TransY", { 312, 170, 39, 22 }, 0, 0, 5, 0);
    TransZ = CriaSpin(this, "TransZ", { 312, 197, 39, 22 }, 0, 0, 5, 0);
    Perfis = CriaSpin(this, "Perfis", { 488, 399, 39, 22 }, 4, 36, 1, 10);
    Perfis->SetMaxLength(4);

    nfaces = Nomeia(new QLineEdit(this), "nfaces");
    nfaces->setGeometry(248, 102, 33, 21);

    GL1 = Nomeia(new TOGLView(this), "GL1");
    GL1->setGeometry(365, 8, 264, 289);
    GL1->setContextMenuPolicy(Qt::CustomContextMenu);
    MenuGL1 = Nomeia(new QMenu(this), "MenuGL1");
    ExportarMalha = Nomeia(MenuGL1->addAction(QStringLiteral("Exportar malha...")), "ExportarMalha");
    SalvarImagem = Nomeia(MenuGL1->addAction(QStringLiteral("Salvar imagem...")), "SalvarImagem");
    MenuGL1->addSeparator();
    SalvarPerfil = Nomeia(MenuGL1->addAction(QStringLiteral("Salvar perfil...")), "SalvarPerfil");
    AbrirPerfil = Nomeia(MenuGL1->addAction(QStringLiteral("Abrir perfil...")), "AbrirPerfil");
    MenuRecentes = Nomeia(new QMenu(QStringLiteral("Perfis &recentes"), this), "MenuRecentes");
    MenuGL1->addMenu(MenuRecentes);
    MenuGL1->addSeparator();
    SombreamentoSuave = Nomeia(MenuGL1->addAction(QStringLiteral("Sombreamento suave")), "SombreamentoSuave");
    SombreamentoSuave->setCheckable(true);
    SimplificarMovimento = Nomeia(
        MenuGL1->addAction(QStringLiteral("Simplificar durante o movimento")), "SimplificarMovimento");
    SimplificarMovimento->setCheckable(true);
    SimplificarMovimento->setChecked(LePreferencia(QStringLiteral("Vista/Simplificar"), true).toBool());
    EscolherCor = Nomeia(MenuGL1->addAction(QStringLiteral("Cor...")), "EscolherCor");

    Pontos = CriaGrade(this, "Pontos", { 2, 322, 104, 98 }, 3, NumPontosGrade + 1, 27);
    Faces = CriaGrade(this, "Faces", { 116, 322, 165, 98 }, 4, NumLinhasGrade + 1, 35);
    vert = CriaGrade(this, "vert", { 292, 322, 165, 98 }, 4, NumLinhasGrade + 1, 35);
    for (TStringGrid* g : { Faces, vert }) {
        g->setFont(FonteSans(11));
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setContextMenuPolicy(Qt::CustomContextMenu);
    }
    MenuListagem = Nomeia(new QMenu(this), "MenuListagem");
    LinhasNaoMostradas = Nomeia(MenuListagem->addAction(QString()), "LinhasNaoMostradas");
    LinhasNaoMostradas->setEnabled(false);
    MenuListagem->addSeparator();
    CopiarCsv = Nomeia(MenuListagem->addAction(QStringLiteral("Copiar tudo como CSV")), "CopiarCsv");
    SalvarCsv = Nomeia(MenuListagem->addAction(QStringLiteral("Salvar como CSV...")), "SalvarCsv");

    Inverte = Nomeia(new QCheckBox(QStringLiteral("Inverter Normais"), this), "Inverte");
    Inverte->setGeometry(488, 320, 113, 17);
    Inverte->setFont(times);
    Inverte->setStyle(EstiloClassico());
    Wireframe = Nomeia(new QRadioButton(QStringLiteral("Wireframe"), this), "Wireframe");
    Wireframe->setGeometry(488, 344, 113, 17);
    Solido = Nomeia(new QRadioButton(QStringLiteral("Sólido"), this), "Solido");
    Solido->setGeometry(488, 360, 113, 17);
    Wireframe->setStyle(EstiloClassico());
    Solido->setStyle(EstiloClassico());

    Status = Nomeia(new QStatusBar(this), "Status");
    Status->setGeometry(0, 425, 633, 19);
    Status->setSizeGripEnabled(false);
    BotaoModelagem = Nomeia(new QToolButton(Status), "BotaoModelagem");
    BotaoModelagem->setAutoRaise(true);
    Status->addPermanentWidget(BotaoModelagem);
    BotaoModelagem->hide();

    Modelagem = new TPainelModelagem(this);
    Modelagem->hide();
    MenuPonto = Nomeia(new QMenu(this), "MenuPonto");
    PontoSuave = Nomeia(MenuPonto->addAction(QStringLiteral("Ponto suave")), "PontoSuave");
    PontoSuave->setCheckable(true);
    ApagarPonto = Nomeia(MenuPonto->addAction(QStringLiteral("Apagar ponto")), "ApagarPonto");

    for (QWidget* w :
        { static_cast<QWidget*>(Shape1), static_cast<QWidget*>(Image1), static_cast<QWidget*>(Status) })
        w->setFocusPolicy(Qt::NoFocus);
}

void TForm1::LigaEventos()
{
    connect(Image1, &TImagem::OnMouseDown, this, Protegido(&TForm1::Image1Pressiona));
    connect(Image1, &TImagem::OnMouseMove, this, Protegido(&TForm1::Image1Move));
    connect(Image1, &TImagem::OnMouseUp, this, Protegido(&TForm1::Image1Solta));
    connect(Image1, &TImagem::OnRoda, this, Protegido(&TForm1::Image1Roda));
    connect(AcaoModelagem, &QAction::toggled, this, Protegido(&TForm1::AlternaModelagem));
    connect(Modelagem->Fechar, &QToolButton::clicked, AcaoModelagem,
        [this] { AcaoModelagem->setChecked(false); });
    connect(Modelagem->Enquadrar, &QPushButton::clicked, this, Protegido(&TForm1::EnquadrarClick));
    connect(Modelagem->CurvaSuave, &QCheckBox::clicked, this, Protegido(&TForm1::CurvaSuaveClick));
    connect(Modelagem->Tolerancia, &QDoubleSpinBox::valueChanged, this, Protegido(&TForm1::ToleranciaChange));
    connect(Modelagem->PassoGrade, &QComboBox::currentIndexChanged, this,
        [](int Indice) { GravaPreferencia(QStringLiteral("Modelagem/PassoGrade"), Indice); });
    connect(Pontos, &TStringGrid::PedeEdicao, this, Protegido(&TForm1::PontosEditaCelula));
    connect(Modelagem->Angulo, &QDoubleSpinBox::valueChanged, this, Protegido(&TForm1::OpcoesSolidoChange));
    connect(
        Modelagem->Espessura, &QDoubleSpinBox::valueChanged, this, Protegido(&TForm1::OpcoesSolidoChange));
    connect(Modelagem->InverteLado, &QCheckBox::toggled, this, Protegido(&TForm1::OpcoesSolidoChange));
    temporizadorFatos = new QTimer(this);
    temporizadorFatos->setSingleShot(true);
    temporizadorFatos->setInterval(120);
    connect(temporizadorFatos, &QTimer::timeout, this, Protegido(&TForm1::AtualizaFatos));
    connect(
        Modelagem->Densidade, &QDoubleSpinBox::valueChanged, temporizadorFatos, qOverload<>(&QTimer::start));
    connect(PontoSuave, &QAction::triggered, this, [this] {
        if (pontoDoMenu >= 0 && pontoDoMenu < Editor->NumPontos())
            Editor->AlternaSuave(pontoDoMenu);
    });
    connect(ApagarPonto, &QAction::triggered, this, [this] {
        if (pontoDoMenu >= 0 && pontoDoMenu < Editor->NumPontos())
            ApagaPonto(pontoDoMenu);
    });
    // Emitted from within the handlers, which already stand guard.
    connect(Editor, &TEditorPerfil::Alterado, this, &TForm1::PerfilAlterado);
    connect(Editor, &TEditorPerfil::GeracaoDescartada, this, &TForm1::GeracaoDescartada);
    connect(BtGeraFaces, &QPushButton::clicked, this, Protegido(&TForm1::BtGeraFacesClick));
    connect(BtLimpa, &QPushButton::clicked, this, Protegido(&TForm1::BtLimpaClick));
    connect(Graarq, &QPushButton::clicked, this, Protegido(&TForm1::GraarqClick));
    connect(Sobre, &QPushButton::clicked, this, Protegido(&TForm1::SobreClick));
    for (TSpinEdit* s : { CorR, CorG, CorB })
        connect(s, &TSpinEdit::OnChange, this, Protegido(&TForm1::CorRchange));
    for (TSpinEdit* s : { RotaX, RotaY, RotaZ })
        connect(s, &TSpinEdit::OnChange, this, Protegido(&TForm1::RotaYChange));
    for (TSpinEdit* s : { TransX, TransY, TransZ })
        connect(s, &TSpinEdit::OnChange, this, Protegido(&TForm1::TransXChange));
    connect(AnguloDeVisao, &TSpinEdit::OnChange, this, Protegido(&TForm1::AnguloDeVisaoChange));
    connect(Perfis, &TSpinEdit::OnChange, this, Protegido(&TForm1::PerfisChange));
    connect(GL1, &TOGLView::OnPaint, this, Protegido(&TForm1::GL1Paint));
    connect(GL1, &QWidget::customContextMenuRequested, this, Protegido(&TForm1::GL1MenuContexto));
    connect(GL1, &TOGLView::OnArrasta, this, Protegido(&TForm1::GL1Arrasta));
    connect(GL1, &TOGLView::OnRoda, this, Protegido(&TForm1::GL1Roda));
    connect(GL1, &TOGLView::OnDuploClique, this, Protegido(&TForm1::GL1DuploClique));
    connect(GL1, &TOGLView::OnTecla, this, Protegido(&TForm1::GL1Tecla));
    connect(GL1, &TOGLView::QuadroPintado, this, &TForm1::GL1QuadroPintado);
    connect(GL1, &TOGLView::FimMovimento, this, &TForm1::GL1FimMovimento);
    GL1->installEventFilter(this);
    // A profile file dropped anywhere on the window (see dropEvent); the
    // edit fields keep taking dropped text themselves.
    setAcceptDrops(true);
    for (QLineEdit* campo : findChildren<QLineEdit*>())
        campo->installEventFilter(this);
    const auto abreMenuListagem = Protegido(&TForm1::ListagemMenuContexto);
    for (TStringGrid* g : { vert, Faces })
        connect(g, &QWidget::customContextMenuRequested, this,
            [abreMenuListagem, g](const QPoint& Posicao) { abreMenuListagem(g, Posicao); });
    connect(CopiarCsv, &QAction::triggered, this, Protegido(&TForm1::CopiarCsvClick));
    connect(SalvarCsv, &QAction::triggered, this, Protegido(&TForm1::SalvarCsvClick));
    connect(ExportarMalha, &QAction::triggered, this, Protegido(&TForm1::ExportarMalhaClick));
    connect(SalvarImagem, &QAction::triggered, this, Protegido(&TForm1::SalvarImagemClick));
    connect(EscolherCor, &QAction::triggered, this, Protegido(&TForm1::EscolherCorClick));
    connect(SalvarPerfil, &QAction::triggered, this, Protegido(&TForm1::SalvarPerfilClick));
    connect(AbrirPerfil, &QAction::triggered, this, Protegido(&TForm1::AbrirPerfilClick));
    connect(SombreamentoSuave, &QAction::toggled, this, Protegido(&TForm1::SombreamentoSuaveClick));
    connect(SimplificarMovimento, &QAction::toggled, this, Protegido(&TForm1::SimplificarMovimentoClick));
    connect(Desfazer, &QAction::triggered, this, Protegido(&TForm1::DesfazerClick));
    connect(Refazer, &QAction::triggered, this, Protegido(&TForm1::RefazerClick));
    connect(Inverte, &QCheckBox::clicked, this, Protegido(&TForm1::InverteClick));
    connect(Wireframe, &QRadioButton::clicked, this, Protegido(&TForm1::WireframeClick));
    connect(Solido, &QRadioButton::clicked, this, Protegido(&TForm1::SolidoClick));
}

// Every command runs under Protegido: one that runs out of memory stops
// where it was, says so, and leaves the drawing and the solid as they were
// (generation fills the solid only once all of it has been allocated).
void TForm1::MemoriaEsgotada()
{
    MostraMensagem(TTipoMensagem::Erro,
        QStringLiteral("Memória insuficiente: o comando não pôde ser concluído.\n"
                       "O desenho e o sólido continuam como estavam."));
}

void TForm1::DefineOrdemTab()
{
    const QWidget* ordem[]
        = { BtLimpa, BtGeraFaces, GL1, AnguloDeVisao, RotaY, RotaX, RotaZ, TransX, TransY, TransZ, Pontos,
              Faces, nfaces, Graarq, CorR, CorG, CorB, Inverte, vert, Wireframe, Solido, Perfis, Sobre };
    for (std::size_t i = 0; i + 1 < std::size(ordem); ++i)
        setTabOrder(const_cast<QWidget*>(ordem[i]), const_cast<QWidget*>(ordem[i + 1]));
}

void TForm1::FormCreate()
{
    CorR->SetValue(255);
    CorG->SetValue(255);
    CorB->SetValue(255);

    const char* cabecalhoPontos[] = { "Nº", "X", "Y" };
    const char* cabecalhoFaces[] = { "Nº", "V1", "V2", "V3" };
    const char* cabecalhoVert[] = { "Nº", "X", "Y", "Z" };
    for (int c = 0; c < 3; ++c)
        Pontos->SetCells(c, 0, QString::fromUtf8(cabecalhoPontos[c]));
    for (int c = 0; c < 4; ++c) {
        Faces->SetCells(c, 0, QString::fromUtf8(cabecalhoFaces[c]));
        vert->SetCells(c, 0, QString::fromUtf8(cabecalhoVert[c]));
    }
    for (int r = 1; r <= NumLinhasGrade; ++r) {
        Faces->SetCells(0, r, QString::number(r - 1));
        vert->SetCells(0, r, QString::number(r - 1));
    }
    for (int r = 1; r <= NumPontosGrade; ++r)
        Pontos->SetCells(0, r, QString::number(r));
    for (TStringGrid* g : { Faces, vert })
        g->DefineLinhasDados(0);
    verticesListados.assign(NumLinhasGrade, {});
    facesListadas.assign(NumLinhasGrade, {});
    vert->DefineFonte([this](int Col, int Row) {
        return FloatToStr(verticesListados[std::size_t(Row - 1)][std::size_t(Col - 1)]);
    });
    Faces->DefineFonte([this](int Col, int Row) {
        return QString::number(facesListadas[std::size_t(Row - 1)][std::size_t(Col - 1)]);
    });
    DesenhaEixo();
}

// The menu's commands and undo work from anywhere in the window: the actions
// belong to the window as well as to the menu, which shows their shortcuts.
void TForm1::CriaAcoes()
{
    ExportarMalha->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    SalvarPerfil->setShortcut(QKeySequence::Save);
    AbrirPerfil->setShortcut(QKeySequence::Open);

    Desfazer = Nomeia(new QAction(QStringLiteral("&Desfazer"), this), "Desfazer");
    Desfazer->setShortcut(QKeySequence::Undo);
    Desfazer->setEnabled(false);
    Refazer = Nomeia(new QAction(QStringLiteral("&Refazer"), this), "Refazer");
    Refazer->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) });
    Refazer->setEnabled(false);
    connect(Editor->PilhaDesfazer(), &QUndoStack::canUndoChanged, Desfazer, &QAction::setEnabled);
    connect(Editor->PilhaDesfazer(), &QUndoStack::canRedoChanged, Refazer, &QAction::setEnabled);
    connect(Editor->PilhaDesfazer(), &QUndoStack::cleanChanged, this, [this] { AtualizaTitulo(); });
    MenuGL1->addSeparator();
    MenuGL1->addAction(Desfazer);
    MenuGL1->addAction(Refazer);

    AcaoModelagem = Nomeia(new QAction(QStringLiteral("&Modelagem"), this), "AcaoModelagem");
    AcaoModelagem->setCheckable(true);
    AcaoModelagem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    AcaoModelagem->setToolTip(
        QStringLiteral("Painel de modelagem: zoom, grade, curvas suaves, coordenadas exatas"));
    MenuGL1->addSeparator();
    MenuGL1->addAction(AcaoModelagem);
    BotaoModelagem->setDefaultAction(AcaoModelagem);

    for (QAction* a : { ExportarMalha, SalvarPerfil, AbrirPerfil, Desfazer, Refazer, AcaoModelagem }) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
}

void TForm1::DefineDicas()
{
    const QString copia = QStringLiteral(" · Shift+clique: selecionar linhas · Ctrl+C: copiar");
    const std::pair<QWidget*, const char*> dicas[] = {
        { Image1,
            "Clique: novo ponto · Shift+arrastar: mover · Ctrl+clique: apagar · Ctrl+Z: desfazer\n"
            "Ctrl+M: painel Modelagem (zoom, grade, curvas suaves, coordenadas em mm)" },
        { GL1, "Arrastar: girar · Shift/botão do meio: mover · Roda: zoom · Duplo clique: vista inicial" },
        { BtGeraFaces, "Gera o sólido girando o perfil em torno do eixo" },
        { BtLimpa, "Apaga o perfil para desenhar outro (Ctrl+Z desfaz)" },
        { CorR, "Vermelho da cor do sólido (0 a 255)" },
        { CorG, "Verde da cor do sólido (0 a 255)" },
        { CorB, "Azul da cor do sólido (0 a 255)" },
        { nfaces, "Número de faces (triângulos) do sólido" },
        { AnguloDeVisao, "Ângulo de visão, de 5 a 170 graus: menor aproxima · Roda do mouse na vista" },
        { RotaX, "Rotação em torno do eixo X, em graus · Arrastar na vista para cima e para baixo" },
        { RotaY, "Rotação em torno do eixo Y, em graus · Arrastar na vista para os lados" },
        { RotaZ, "Rotação em torno do eixo Z, em graus" },
        { TransX, "Translação para os lados · Shift+arrastar na vista" },
        { TransY, "Translação para cima e para baixo · Shift+arrastar na vista" },
        { TransZ, "Translação em profundidade" },
        { Sobre, "Sobre o Rovel" },
        { Graarq, "Grava o sólido em \"points.TXT\" na pasta atual" },
        { Inverte, "Troca o lado iluminado das faces" },
        { Wireframe, "Mostra só as arestas dos triângulos" },
        { Solido, "Mostra as faces preenchidas" },
        { Perfis, "Número de cópias do perfil em torno do eixo (4 a 36)" },
    };
    for (const auto& [controle, dica] : dicas)
        controle->setToolTip(QString::fromUtf8(dica));
    Pontos->setToolTip(QStringLiteral("Pontos do perfil") + copia);
    Faces->setToolTip(QStringLiteral("Triângulos gerados: índices dos vértices") + copia);
    vert->setToolTip(QStringLiteral("Vértices gerados") + copia);
}

// At the starting size every control sits where it was created. Extra width
// goes to the 3D view; extra height to the 3D view (two thirds) and the
// listings (one third), the controls below the view moving down with them.
// The drawing area keeps its size: its pixels are the profile's units.
//
// With the modelling panel open, the panel takes its strip at the right, the
// drawing area (now zoomable) takes half the extra width and the view's extra
// height, the controls between it and the view move along, and the points
// grid widens for coordinates with decimals.
void TForm1::PosicionaControles()
{
    const bool modelagem = ModelagemAtiva();
    const int larguraForm = width() - (modelagem ? TPainelModelagem::Largura : 0);
    const int dx = std::max(0, larguraForm - LarguraInicial);
    const int dy = std::max(0, height() - AlturaInicial);
    const int extraListas = dy / 3;
    const int extraVista = dy - extraListas;
    const int dxImagem = modelagem ? dx / 2 : 0;
    const int dxPontos = modelagem ? LarguraExtraPontos : 0;
    const int topoFaixaBaixo = 298; // below the view: the listings, their labels, the display options
    const int direitaPontos = 110; // the points grid and its label end before this
    for (const auto& [w, lugar] : lugaresIniciais) {
        QRect r = lugar;
        if (w == GL1) {
            r.translate(dxImagem, 0);
            r.adjust(0, 0, dx - dxImagem, extraVista);
        } else if (w == Image1 || w == Shape1) {
            r.adjust(0, 0, dxImagem, modelagem ? extraVista : 0);
        } else if (w == Status) {
            r.translate(0, dy);
            r.setWidth(width());
        } else if (lugar.top() >= topoFaixaBaixo) {
            r.translate(lugar.left() >= direitaPontos ? dxPontos : 0, extraVista);
            if (qobject_cast<TStringGrid*>(w))
                r.setHeight(lugar.height() + extraListas);
            if (w == Pontos)
                r.setWidth(lugar.width() + dxPontos);
        } else {
            r.translate(dxImagem, 0);
        }
        if (w->geometry() != r)
            w->setGeometry(r);
    }
    if (modelagem)
        Modelagem->setGeometry(larguraForm, 0, TPainelModelagem::Largura, Status->y());
}

void TForm1::resizeEvent(QResizeEvent* Evento)
{
    QWidget::resizeEvent(Evento);
    PosicionaControles();
    MostraBotaoModelagem();
}

// The focus frame of the 3D view, drawn by the window around it: the view's
// own pixels are all the picture's.
void TForm1::paintEvent(QPaintEvent*)
{
    if (!GL1->hasFocus())
        return;
    QPainter pintor(this);
    pintor.setPen(QPen(palette().color(QPalette::Highlight), 2));
    pintor.setBrush(Qt::NoBrush);
    pintor.drawRect(QRectF(GL1->geometry()).adjusted(-1, -1, 1, 1));
}

// Edit fields claim some Ctrl+letter keys for themselves (Ctrl+E moves to
// the end of the text on this platform); the window's file commands win.
bool TForm1::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Objeto == EditorCelula && EditorCelula) {
        if (Evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(Evento)->key();
            if (tecla == Qt::Key_Escape || tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                ConcluiEdicaoCelula(tecla != Qt::Key_Escape);
                return true;
            }
        } else if (Evento->type() == QEvent::FocusOut) {
            ConcluiEdicaoCelula(true);
            return false;
        }
    }
    if (Objeto == GL1 && (Evento->type() == QEvent::FocusIn || Evento->type() == QEvent::FocusOut))
        update(GL1->geometry().adjusted(-3, -3, 3, 3));
    if (Evento->type() == QEvent::ShortcutOverride) {
        const auto* tecla = static_cast<QKeyEvent*>(Evento);
        const QKeySequence sequencia(tecla->keyCombination());
        for (const QAction* a : { ExportarMalha, SalvarPerfil, AbrirPerfil, AcaoModelagem })
            if (a->shortcut() == sequencia) {
                Evento->ignore();
                return true;
            }
    }
    return QWidget::eventFilter(Objeto, Evento);
}

namespace {

// The one local file a drag carries, or empty with why the drop is refused in
// Recusa: several files, a URL of another scheme or another machine (the
// program reads only files it can open here), or no file at all (text).
QString ArquivoDoArrasto(const QMimeData* Dados, QString* Recusa)
{
    const QList<QUrl> urls = Dados->hasUrls() ? Dados->urls() : QList<QUrl>();
    if (urls.isEmpty()) {
        *Recusa = QStringLiteral("Para abrir um perfil, solte aqui o seu arquivo");
        return QString();
    }
    if (urls.size() > 1) {
        *Recusa = QStringLiteral("Solte um só arquivo de perfil de cada vez");
        return QString();
    }
    const QUrl& url = urls.front();
    const bool local = url.isLocalFile() && (url.host().isEmpty() || url.host() == QLatin1String("localhost"))
        && url.toLocalFile().startsWith(QLatin1Char('/'));
    if (!local) {
        *Recusa = QStringLiteral("Só se abrem perfis guardados neste computador");
        return QString();
    }
    return url.toLocalFile();
}

// Takes a drag that carries one local profile file, as a copy (the source
// keeps its file whatever it offered), and gives the file; refuses any other,
// with the reason in Recusa.
QString AceitaArrasto(QDropEvent* Evento, QString& Recusa)
{
    const QString arquivo = ArquivoDoArrasto(Evento->mimeData(), &Recusa);
    if (arquivo.isEmpty()) {
        Evento->ignore();
        return arquivo;
    }
    Evento->setDropAction(Qt::CopyAction);
    Evento->accept();
    return arquivo;
}

} // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* Evento)
{
    QString recusa;
    if (AceitaArrasto(Evento, recusa).isEmpty())
        MostraStatus(recusa);
}

void TForm1::dragMoveEvent(QDragMoveEvent* Evento)
{
    QString recusa;
    AceitaArrasto(Evento, recusa);
}

void TForm1::dropEvent(QDropEvent* Evento)
{
    QString recusa;
    const QString arquivo = AceitaArrasto(Evento, recusa);
    if (arquivo.isEmpty()) {
        MostraStatus(recusa);
        return;
    }
    try {
        AbreArquivoPerfil(arquivo);
    } catch (const std::bad_alloc&) {
        MemoriaEsgotada();
    }
}

void TForm1::FormShow()
{
    Image1->MoveTo(0, 0);
}

void TForm1::showEvent(QShowEvent* Evento)
{
    if (!mostrado) {
        mostrado = true;
        // Where the user left it last time; centred at a first start.
        const QByteArray geometria = LePreferencia(QStringLiteral("Janela/Geometria")).toByteArray();
        if (!geometria.isEmpty() && restoreGeometry(geometria)) {
            FormShow();
            QWidget::showEvent(Evento);
            return;
        }
        if (QScreen* tela = screen())
            move(tela->availableGeometry().center()
                - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
        FormShow();
    }
    QWidget::showEvent(Evento);
}

// Enter pressed in a control that is not a push button clicks "Arquivar", the
// window's default button; a focused push button takes Enter itself.
// Backspace reaches the window only from controls that are not text fields,
// which keep it for editing: it removes the last point.
void TForm1::keyPressEvent(QKeyEvent* Evento)
{
    try {
        TeclaNaJanela(Evento);
    } catch (const std::bad_alloc&) {
        MemoriaEsgotada();
    }
}

void TForm1::TeclaNaJanela(QKeyEvent* Evento)
{
    if ((Evento->key() == Qt::Key_Return || Evento->key() == Qt::Key_Enter)
        && !qobject_cast<QPushButton*>(focusWidget())) {
        Graarq->click();
        return;
    }
    if (Evento->key() == Qt::Key_Backspace && Evento->modifiers() == Qt::NoModifier) {
        if (Editor->NumPontos() > 0)
            ApagaPonto(Editor->NumPontos() - 1);
        return;
    }
    QWidget::keyPressEvent(Evento);
}

void TForm1::MostraStatus(const QString& Texto)
{
    avisoFixo = false;
    Status->showMessage(Texto);
}

void TForm1::DesenhaEixo()
{
    const int h = Image1->height() / 2;
    Image1->MoveTo(0, h);
    Image1->LineTo(Image1->width(), h);
}

// ---- Drawing area --------------------------------------------------------

void TForm1::Image1MouseDown(int X, int Y)
{
    if (Editor->AcrescentaPonto(X, Y)) {
        MostraStatus(QStringLiteral("Desenhando..."));
        return;
    }
    MostraStatus(QStringLiteral("Perfil completo: no máximo %1 pontos").arg(MaxPontosPerfil));
    // Stays until the next command, over pointer moves.
    avisoFixo = true;
}

void TForm1::MostraCoordStatusBar(int X, int Y)
{
    if (avisoFixo)
        return;
    MostraStatus(QStringLiteral("x=%1, y=%2").arg(X).arg(Editor->PontoDoLugar(X, Y).Y));
}

void TForm1::BtLimpaClick()
{
    if (!ConfirmaDescarte())
        return;
    Editor->Limpa();
    arquivoPerfil.clear();
    AtualizaTitulo();
}

void TForm1::Image1Pressiona(Qt::MouseButton Botao, Qt::KeyboardModifiers Teclas, int X, int Y)
{
    if (ModelagemAtiva()) {
        PressionaModelagem(Botao, Teclas, { X, Y });
        return;
    }
    const int ponto = Botao == Qt::LeftButton ? Editor->PontoEm(X, Y) : -1;
    if (ponto >= 0 && Teclas.testFlag(Qt::ControlModifier)) {
        ApagaPonto(ponto);
        return;
    }
    if (ponto >= 0 && Teclas.testFlag(Qt::ShiftModifier)) {
        Editor->ComecaArrasto(ponto);
        MostraCoordStatusBar(X, Y);
        return;
    }
    Image1MouseDown(X, Y);
}

void TForm1::Image1Move(int X, int Y)
{
    if (ModelagemAtiva()) {
        MoveModelagem({ X, Y });
        return;
    }
    const int ponto = Editor->PontoArrastado();
    if (ponto < 0) {
        MostraCoordStatusBar(X, Y);
        return;
    }
    if (!Editor->Arrasta(X, Y))
        return;
    const TPontoPerfil& p = Editor->Perfil()[static_cast<std::size_t>(ponto)];
    MostraStatus(QStringLiteral("x=%1, y=%2").arg(p.X).arg(p.Y));
}

void TForm1::Image1Solta()
{
    panoramica.reset();
    Editor->TerminaArrasto();
}

void TForm1::ApagaPonto(int Indice)
{
    Editor->ApagaPonto(Indice);
    MostraStatus(QStringLiteral("Ponto %1 apagado").arg(Indice + 1));
}

void TForm1::DesfazerClick()
{
    if (!Editor->PilhaDesfazer()->canUndo())
        return;
    Editor->PilhaDesfazer()->undo();
    MostraStatus(QStringLiteral("Desfazendo..."));
}

void TForm1::RefazerClick()
{
    if (!Editor->PilhaDesfazer()->canRedo())
        return;
    Editor->PilhaDesfazer()->redo();
    MostraStatus(QStringLiteral("Refazendo..."));
}

// ---- The profile shown ---------------------------------------------------

// A point added is drawn and listed alone, a moved one listed alone (rows
// past the profile keep what they show); anything else is drawn and listed
// whole.
void TForm1::PerfilAlterado(int Ponto)
{
    AtualizaPerfilRevolvido();
    if (ModelagemAtiva()) {
        // The panel's area draws the profile itself; the classic canvas is
        // redrawn whole when the panel closes.
        if (Ponto < 0)
            ListaPontos();
        else
            ListaPonto(Ponto);
        Image1->update();
        AtualizaRotulosModelagem();
        RegeneraAposEdicao();
        return;
    }
    if (Ponto < 0) {
        RedesenhaPerfil();
        ListaPontos();
    } else {
        if (Ponto == pontosDesenhados)
            DesenhaPonto(Ponto);
        else
            RedesenhaPerfil();
        ListaPonto(Ponto);
    }
    RegeneraAposEdicao();
}

void TForm1::GeracaoDescartada()
{
    listagensAtuais = false;
    const QString traco = QStringLiteral("-");
    for (int r = 1; r <= NumLinhasGrade; ++r)
        for (int c = 1; c <= 3; ++c) {
            Faces->SetCells(c, r, traco);
            vert->SetCells(c, r, traco);
        }
    Faces->DefineLinhasDados(0);
    vert->DefineLinhasDados(0);
    nfaces->setText(QStringLiteral("0"));
    MostraStatus(QStringLiteral("Limpando..."));
    GL1->Invalidate();
}

// A circle at the point and a line to it from the one before: the drawing a
// user clicking the points in order makes.
void TForm1::DesenhaPonto(int Indice)
{
    const QPoint l = Editor->LugarPontos()[static_cast<std::size_t>(Indice)];
    if (Indice == 0)
        Image1->MoveTo(l.x(), l.y());
    Image1->Ellipse(l.x() - 2, l.y() - 2, l.x() + 2, l.y() + 2);
    Image1->LineTo(l.x(), l.y());
    pontosDesenhados = Indice + 1;
}

void TForm1::RedesenhaPerfil()
{
    Image1->Limpa();
    DesenhaEixo();
    pontosDesenhados = 0;
    for (int i = 0; i < Editor->NumPontos(); ++i)
        DesenhaPonto(i);
}

// Whole millimetres list as they always have ("10", "-7"); others with their
// decimals.
void TForm1::ListaPonto(int Indice)
{
    const TPontoCurva& p = Editor->Curva()[static_cast<std::size_t>(Indice)];
    Pontos->SetCells(1, Indice + 1, FloatToStr(p.X));
    Pontos->SetCells(2, Indice + 1, FloatToStr(p.Y));
}

void TForm1::ListaPontos()
{
    const QString traco = QStringLiteral("-");
    for (int r = 1; r <= NumPontosGrade; ++r) {
        if (r <= Editor->NumPontos()) {
            ListaPonto(r - 1);
        } else {
            Pontos->SetCells(1, r, traco);
            Pontos->SetCells(2, r, traco);
        }
    }
}

// The view follows the profile live once a solid has been generated. The
// size warning was for the generation the user asked for: it does not come
// back at every click.
void TForm1::RegeneraAposEdicao()
{
    if (!Editor->Gerado())
        return;
    const QString status = Status->currentMessage();
    const bool fixo = avisoFixo;
    GeraModelo(false, false);
    MostraStatus(status);
    avisoFixo = fixo;
}

// ---- Commands ------------------------------------------------------------

// Builds the solid from the drawn profile with the copy count typed in
// Perfis. A count below 1 (possible while typing) builds nothing.
void TForm1::GeraModelo(bool ReiniciaVista, bool Avisa)
{
    const int n = Perfis->Value();
    if (n < 1)
        return;
    const double passo = PassoDeCopias(n);
    try {
        // With the panel the size is a note among the solid's facts, never a box.
        avisosSilenciados = !Avisa || ModelagemAtiva();
        const std::vector<TPontoMm>& pontos = perfilRevolvido.Pontos;
        QString motivo;
        const bool feito = ModelagemAtiva()
            ? GeraSolidoModelado(Armazem, pontos, OpcoesSolido(), &motivo)
            : Armazem.GeraSolido(pontos, static_cast<int32_t>(pontos.size()), passo);
        avisosSilenciados = false;
        if (!feito && !motivo.isEmpty()) {
            // The solid stays as it was; the panel says why.
            Modelagem->RotuloFatos->setText(motivo);
            MostraStatus(motivo);
            return;
        }
    } catch (const std::bad_alloc&) {
        avisosSilenciados = false;
        MostraMensagem(TTipoMensagem::Erro, QStringLiteral("Memória insuficiente para gerar o sólido."));
        return;
    }
    Editor->DefineGerado(true);
    listagensAtuais = false;
    if (ReiniciaVista) {
        RotaX->SetValue(0);
        RotaY->SetValue(0);
        RotaZ->SetValue(0);
        AnguloDeVisao->SetValue(90);
    }
    TEstadoVista& vista = GL1->Vista();
    vista.DefineCor(CorR->Value(), CorG->Value(), CorB->Value());
    vista.DefineRotacao(RotaX->Value(), RotaY->Value(), RotaZ->Value());
    vista.DefineAnguloVisao(AnguloDeVisao->Value());
    MostraStatus(QStringLiteral("Desenhando..."));
    GL1->Invalidate();
    if (ModelagemAtiva())
        temporizadorFatos->start();
}

void TForm1::BtGeraFacesClick()
{
    GeraModelo(true);
}

void TForm1::PerfisChange()
{
    GeraModelo(false);
}

void TForm1::GraarqClick()
{
    try {
        GravaArquivo(Armazem);
    } catch (const EErroArquivo& e) {
        MostraMensagem(TTipoMensagem::Erro, e.Mensagem());
        return;
    } catch (const std::bad_alloc&) {
        MostraMensagem(TTipoMensagem::Erro,
            QStringLiteral("Não foi possível gravar \"%1\":\nmemória insuficiente")
                .arg(QString::fromLatin1(NomeArquivoExportacao)));
        return;
    }
    MostraStatus(QStringLiteral("Armazenando dados no arquivo..."));
    MostraMensagem(TTipoMensagem::Informacao, QStringLiteral("Informações arquivadas em \"points.txt\"!"));
    MostraStatus(QStringLiteral("..."));
}

void TForm1::SobreClick()
{
    MostraStatus(QStringLiteral("Sobre..."));
    AboutBox->show();
    AboutBox->raise();
    AboutBox->activateWindow();
}

// ---- 3D view -------------------------------------------------------------

void TForm1::GL1Paint()
{
    quadroDesenhado = {};
    if (!Editor->Gerado())
        return;
    // The drawing rebuilds its arrays by itself when the solid, the normals'
    // direction or the shading changed, so no handler can show stale ones.
    const bool suave = SombreamentoSuave->isChecked();
    const int32_t modo = Inverte->isChecked() ? 0 : 1;
    const RovelUnit::TSolido* leve = SolidoDoMovimento();
    const RovelUnit::TSolido& desenhado = leve ? *leve : Armazem;
    RovelUnit::TArranjoSolido& arranjo = leve ? ArranjoLeve : ArranjoSolido;
    // Built apart from the drawing, so that the frame's cost can leave out
    // what only a change of the solid costs.
    QElapsedTimer montagem;
    montagem.start();
    const int64_t montagens = arranjo.Montagens();
    arranjo.Atualiza(desenhado, modo, suave);
    if (arranjo.Montagens() != montagens)
        quadroDesenhado.MontagemMs = static_cast<double>(montagem.nsecsElapsed()) / 1e6;
    if (DesenhaSolido(arranjo, desenhado, modo, suave) == TCaminhoDesenho::Imediato)
        MostraStatus(QStringLiteral("Sólido grande demais para a memória: desenho direto, mais lento%1")
                         .arg(suave ? QStringLiteral(" e sem sombreamento suave") : QString()));
    quadroDesenhado.Desenhou = true;
    quadroDesenhado.Reduzido = leve != nullptr;
    quadroDesenhado.Triangulos = desenhado.NumTriangulos;
    MostraReducao(leve != nullptr);
    int32_t n = 0;
    Armazem.LeNumTriangulos(n);
    nfaces->setText(QString::number(n));
    // The solid changes only by generation, so a repaint for a view change
    // would list the very same rows. Skipping it matters more than the copy:
    // a refresh asks the grids to repaint, and asked from inside this paint
    // that costs the window a second composed frame per rotation step.
    if (!listagensAtuais) {
        mostravertices();
        mostrafaces();
        listagensAtuais = true;
    }
}

// Both listings copy the first rows of the solid and leave the texts to the
// grids, made for the rows shown; rows past the count keep what they listed,
// and are left out when the listing is copied.
void TForm1::mostravertices()
{
    int32_t n = 0;
    Armazem.LeNumVertices(n);
    const int32_t linhas = std::min(n, NumLinhasGrade);
    for (int32_t i = 0; i < linhas; ++i) {
        auto& v = verticesListados[std::size_t(i)];
        Armazem.LeVertice(i, v[0], v[1], v[2]);
    }
    vert->AdiaLinhas(linhas);
    vert->DefineLinhasDados(linhas);
}

void TForm1::mostrafaces()
{
    int32_t n = 0;
    Armazem.LeNumTriangulos(n);
    const int32_t linhas = std::min(n, NumLinhasGrade);
    for (int32_t i = 0; i < linhas; ++i) {
        auto& f = facesListadas[std::size_t(i)];
        Armazem.LeTriangulo(i, f[0], f[1], f[2]);
    }
    Faces->AdiaLinhas(linhas);
    Faces->DefineLinhasDados(linhas);
}

void TForm1::AnguloDeVisaoChange()
{
    GL1->Vista().DefineAnguloVisao(AnguloDeVisao->Value());
    MostraStatus(QStringLiteral("Angulo de visão..."));
    GL1->Invalidate();
}

void TForm1::RotaYChange()
{
    GL1->Vista().DefineRotacao(RotaX->Value(), RotaY->Value(), RotaZ->Value());
    MostraStatus(QStringLiteral("Rotação..."));
    GL1->Invalidate();
}

void TForm1::TransXChange()
{
    GL1->Vista().DefineTranslacao(TransX->Value(), TransY->Value(), TransZ->Value());
    MostraStatus(QStringLiteral("Translação..."));
    GL1->Invalidate();
}

void TForm1::CorRchange()
{
    GL1->Vista().DefineCor(CorR->Value(), CorG->Value(), CorB->Value());
    GL1->Invalidate();
}

void TForm1::WireframeClick()
{
    GL1->SetPolygonMode(TPolygonMode::pmLine);
}

void TForm1::SolidoClick()
{
    GL1->SetPolygonMode(TPolygonMode::pmFill);
}

void TForm1::InverteClick()
{
    GL1->Invalidate();
}

void TForm1::SombreamentoSuaveClick()
{
    GL1->Invalidate();
}

void TForm1::SimplificarMovimentoClick(bool Simplificar)
{
    GravaPreferencia(QStringLiteral("Vista/Simplificar"), Simplificar);
    if (!Simplificar && ultimoQuadroReduzido)
        GL1->Invalidate();
}

// ---- A lighter solid while the view moves ---------------------------------

const RovelUnit::TSolido* TForm1::SolidoDoMovimento()
{
    if (Armazem.Versao != versaoOrcada) {
        OrcamentoMovimento.NovoSolido(Armazem.NumTriangulos);
        versaoOrcada = Armazem.Versao;
    }
    if (!SimplificarMovimento->isChecked() || !GL1->EmMovimento())
        return nullptr;
    const int64_t alvo = OrcamentoMovimento.AlvoTriangulos();
    if (alvo < 0)
        return nullptr;
    const RovelUnit::TNivelReducao nivel = RovelUnit::EscolheNivelReducao(Armazem, alvo);
    if (nivel.Exato())
        return nullptr;
    if (versaoLeve != Armazem.Versao || !(nivel == nivelLeve)) {
        versaoLeve = 0;
        try {
            RovelUnit::ReduzSolido(Armazem, nivel, SolidoLeve);
        } catch (const std::bad_alloc&) {
            // Motion then draws the exact solid, as it would without the setting.
            return nullptr;
        }
        versaoLeve = Armazem.Versao;
        nivelLeve = nivel;
    }
    return &SolidoLeve;
}

void TForm1::GL1QuadroPintado(double Ms)
{
    const TQuadroDesenhado q = quadroDesenhado;
    quadroDesenhado = {};
    if (!q.Desenhou)
        return;
    ultimoQuadroReduzido = q.Reduzido;
    const double desenho = Ms - q.MontagemMs;
    if (q.Reduzido)
        OrcamentoMovimento.RegistraQuadroReduzido(q.Triangulos, desenho);
    else
        OrcamentoMovimento.RegistraQuadroExato(q.Triangulos, desenho);
}

// At rest the view shows the exact solid again.
void TForm1::GL1FimMovimento()
{
    if (ultimoQuadroReduzido)
        GL1->Invalidate();
}

void TForm1::MostraReducao(bool Reduzido)
{
    const QString aviso = QStringLiteral("Vista simplificada durante o movimento");
    const QString atual = Status->currentMessage();
    if (Reduzido && atual != aviso) {
        statusAntesReducao = atual;
        Status->showMessage(aviso);
    } else if (!Reduzido && atual == aviso) {
        Status->showMessage(statusAntesReducao);
    }
}

// ---- Gestures on the 3D view --------------------------------------------

namespace {

// A rotation after turning by Passo degrees, kept within one turn so the
// field stays readable however long the user orbits.
int Gira(int Angulo, int Passo)
{
    return static_cast<int>((static_cast<int64_t>(Angulo) + Passo) % 360);
}

// Model units per pixel of drag: one at the default field of view (90
// degrees), fewer when zoomed in, so the solid follows the pointer alike.
double UnidadesPorPixel(int AnguloVisao)
{
    const double graus = std::clamp(AnguloVisao, 5, 170);
    return std::tan(graus * std::numbers::pi / 360.0);
}

// Whole units to apply now; the fraction waits in Resto for the next step.
int TiraInteiro(double& Resto, double Quantia)
{
    Resto += Quantia;
    const double inteiro = std::round(Resto);
    Resto -= inteiro;
    return static_cast<int>(inteiro);
}

} // namespace

// Each step sets the fields' values, so it behaves as a typed value: status
// text, view settings, repaint. Steps come at most once per displayed frame.
void TForm1::GL1Arrasta(TModoArrasto Modo, int Dx, int Dy)
{
    if (Modo == TModoArrasto::Gira) {
        RotaY->SetValue(Gira(RotaY->Value(), Dx));
        RotaX->SetValue(Gira(RotaX->Value(), Dy));
        return;
    }
    const double escala = UnidadesPorPixel(AnguloDeVisao->Value());
    const int passoX = TiraInteiro(restoTransX, Dx * escala);
    // Screen rows grow downwards, the model's Y upwards.
    const int passoY = TiraInteiro(restoTransY, -Dy * escala);
    if (passoX != 0)
        TransX->SetValue(std::clamp<int64_t>(int64_t(TransX->Value()) + passoX, INT32_MIN, INT32_MAX));
    if (passoY != 0)
        TransY->SetValue(std::clamp<int64_t>(int64_t(TransY->Value()) + passoY, INT32_MIN, INT32_MAX));
}

// Forward narrows the field of view: the solid grows.
void TForm1::GL1Roda(int Passos)
{
    const int passos = std::clamp(Passos, -100, 100);
    // A typed value may sit at either end of int: step in 64 bits.
    const int64_t angulo = int64_t(AnguloDeVisao->Value()) - int64_t(passos) * AnguloDeVisao->Increment();
    AnguloDeVisao->SetValue(static_cast<int>(std::clamp<int64_t>(angulo, INT32_MIN, INT32_MAX)));
}

// Back to the view "Gerar" gives, and the translation back to none.
void TForm1::GL1DuploClique()
{
    for (TSpinEdit* s : { RotaX, RotaY, RotaZ, TransX, TransY, TransZ })
        s->SetValue(0);
    AnguloDeVisao->SetValue(90);
    restoTransX = restoTransY = 0;
    MostraStatus(QStringLiteral("Vista inicial"));
}

// The arrows turn by the fields' step, as their arrow buttons do; '+' zooms in.
void TForm1::GL1Tecla(int Tecla)
{
    switch (Tecla) {
    case Qt::Key_Left:
        RotaY->DownClick();
        break;
    case Qt::Key_Right:
        RotaY->UpClick();
        break;
    case Qt::Key_Up:
        RotaX->DownClick();
        break;
    case Qt::Key_Down:
        RotaX->UpClick();
        break;
    case Qt::Key_Plus:
        AnguloDeVisao->DownClick();
        break;
    case Qt::Key_Minus:
        AnguloDeVisao->UpClick();
        break;
    default:
        break;
    }
}

// ---- The 3D view's menu --------------------------------------------------

void TForm1::GL1MenuContexto(const QPoint& Posicao)
{
    MenuGL1->popup(GL1->mapToGlobal(Posicao));
}

namespace {

// The picture as a PNG, through TEscritor like every file the window writes:
// a failed write leaves an earlier file of that name as it was.
void GravaPng(const QString& Arquivo, const QImage& Imagem)
{
    QByteArray png;
    QBuffer memoria(&png);
    memoria.open(QIODevice::WriteOnly);
    if (!Imagem.save(&memoria, "PNG"))
        throw EErroArquivo(Arquivo, QStringLiteral("a imagem não pôde ser codificada em PNG"));
    TEscritor escritor(Arquivo);
    for (qsizetype feito = 0; feito < png.size();) {
        const auto n = std::min<std::size_t>(std::size_t(png.size() - feito), TEscritor::TamanhoBloco);
        std::memcpy(escritor.Reserva(n), png.constData() + feito, n);
        feito += qsizetype(n);
    }
    escritor.Conclui();
}

} // namespace

// A PNG of the view as it is drawn now, at the view's size or another (the
// solid scales with the picture), drawn off-screen by the view itself. With
// no solid generated the picture is the bare background: black, or fully
// transparent.
void TForm1::SalvarImagemClick()
{
    const qreal escala = GL1->devicePixelRatioF();
    const QSize vista(qRound(GL1->width() * escala), qRound(GL1->height() * escala));
    const std::optional<TEscolhaImagem> escolha = EscolheImagem(vista);
    if (!escolha)
        return;
    const QSize tamanho = escolha->Tamanho;
    constexpr int maximo = TOGLView::LadoMaximoImagem;
    if (tamanho.width() < 1 || tamanho.height() < 1 || tamanho.width() > maximo
        || tamanho.height() > maximo) {
        MostraMensagem(TTipoMensagem::Informacao,
            QStringLiteral(
                "A imagem pode ter de 1 a %1 pixels de largura e de altura; %2 × %3 não foi gravada.")
                .arg(maximo)
                .arg(tamanho.width())
                .arg(tamanho.height()));
        return;
    }
    const QImage imagem = GL1->RenderizaImagem(tamanho, escolha->FundoTransparente);
    if (imagem.isNull()) {
        MostraMensagem(TTipoMensagem::Erro,
            QStringLiteral("Não foi possível desenhar a imagem de %1 × %2 pixels (memória de vídeo "
                           "insuficiente?).")
                .arg(tamanho.width())
                .arg(tamanho.height()));
        return;
    }
    try {
        GravaPng(escolha->Arquivo, imagem);
    } catch (const EErroArquivo& e) {
        MostraMensagem(TTipoMensagem::Erro, e.Mensagem());
        return;
    }
    MostraStatus(QStringLiteral("Imagem salva em \"%1\"").arg(QFileInfo(escolha->Arquivo).fileName()));
}

// The colour goes into the three fields as typed values would: each one's
// change handler runs, and the view repaints once.
void TForm1::EscolherCorClick()
{
    const std::optional<QColor> cor = EscolheCor(QColor(std::clamp(CorR->Value(), 0, 255),
        std::clamp(CorG->Value(), 0, 255), std::clamp(CorB->Value(), 0, 255)));
    if (!cor)
        return;
    CorR->SetValue(cor->red());
    CorG->SetValue(cor->green());
    CorB->SetValue(cor->blue());
}

// Writes the solid shown as a mesh for other programs: built from the drawn
// profile and the copies in Perfis by the file mesh's own generation (no
// holes by the axis, a closed solid turned outward and an open surface away
// from the axis, the format's up axis and units), in the colour shown.
// "Inverter Normais" is how the view lights the solid, not what the file
// holds: a reversed file is the dialog's own choice.
// Tells what the check says about it; an empty mesh is not written.
void TForm1::ExportarMalhaClick()
{
    if (!Editor->Gerado()) {
        MostraMensagem(TTipoMensagem::Informacao,
            QStringLiteral("Não há sólido para exportar: desenhe o perfil e clique em \"Gerar\"."));
        return;
    }
    if (Perfis->Value() < 3) {
        MostraMensagem(TTipoMensagem::Informacao,
            QStringLiteral(
                "A malha pede pelo menos 3 cópias em \"Perfis\": com menos, o sólido seria plano."));
        return;
    }
    const std::optional<TEscolhaMalha> escolha = EscolheMalha();
    if (!escolha)
        return;
    TVerificacao verificacao;
    QString notaCantos;
    try {
        TOpcoesMalha opcoes;
        opcoes.Solda = escolha->Solda;
        opcoes.Inverte = escolha->Inverte;
        opcoes.Eixo = EixoPadrao(escolha->Formato);
        opcoes.Escala = escolha->Escala.value_or(EscalaPadrao(escolha->Formato));
        if (const QString recusa
            = MotivoEscalaRecusada(perfilRevolvido.Pontos, escolha->Formato, opcoes.Escala);
            !recusa.isEmpty()) {
            MostraMensagem(TTipoMensagem::Informacao, QStringLiteral("Malha não gravada: %1.").arg(recusa));
            return;
        }
        if (ModelagemAtiva()) {
            const TOpcoesSolido solido = OpcoesSolido();
            opcoes.Angulo = solido.Angulo;
            opcoes.Espessura = solido.Espessura;
            opcoes.InverteLado = solido.InverteLado;
        }
        QString motivo;
        const std::optional<TMalhaArquivo> malha = TMalhaArquivo::Gera(
            std::span<const TPontoMm>(perfilRevolvido.Pontos), Perfis->Value(), opcoes, &motivo);
        if (!motivo.isEmpty()) {
            MostraMensagem(TTipoMensagem::Informacao, motivo);
            return;
        }
        if (!malha || malha->Triangulos().empty()) {
            MostraMensagem(TTipoMensagem::Informacao,
                QStringLiteral(
                    "O perfil não gera nenhum triângulo (um ponto só, pontos só no eixo ou uma cópia "
                    "só): a malha ficaria vazia e não foi gravada."));
            return;
        }
        verificacao = VerificaMalha(*malha);
        notaCantos = NotaCantosSeparados(escolha->Formato, *malha, verificacao);
        TDescricaoMalha descricao;
        descricao.Nome = NomeDoArquivo(escolha->Arquivo);
        descricao.Aplicacao = QStringLiteral("Rovel " ROVEL_VERSAO);
        descricao.Data = DataCriacao();
        descricao.Cor = { CorR->Value(), CorG->Value(), CorB->Value() };
        descricao.Eixo = opcoes.Eixo;
        GravaMalha(escolha->Arquivo, escolha->Formato, *malha, descricao);
    } catch (const EErroArquivo& e) {
        MostraMensagem(TTipoMensagem::Erro, e.Mensagem());
        return;
    } catch (const std::bad_alloc&) {
        MostraMensagem(TTipoMensagem::Erro, QStringLiteral("Memória insuficiente para exportar a malha."));
        return;
    }
    MostraStatus(QStringLiteral("Malha exportada"));
    QString texto = QStringLiteral("Malha gravada em \"%1\":\n%2")
                        .arg(QFileInfo(escolha->Arquivo).fileName(), verificacao.Texto());
    if (verificacao.Autointersectante)
        texto += QStringLiteral(
            "\n\nAtenção: o perfil cruza a si mesmo ou o eixo, e a superfície passa através de si mesma.");
    if (!notaCantos.isEmpty())
        texto += QStringLiteral("\n\nNota: ") + notaCantos + QLatin1Char('.');
    MostraMensagem(TTipoMensagem::Informacao, texto);
}

void TForm1::SalvarPerfilClick()
{
    if (Editor->NumPontos() == 0) {
        MostraMensagem(TTipoMensagem::Informacao,
            QStringLiteral("O perfil está vazio: clique os pontos na área de desenho antes de salvá-lo."));
        return;
    }
    const QString arquivo = EscolhePerfil(false);
    if (!arquivo.isEmpty())
        GravaPerfilEm(arquivo);
}

// The profile written to Arquivo, which becomes its file; false (and a
// message) when it could not be written.
bool TForm1::GravaPerfilEm(const QString& Arquivo)
{
    try {
        GravaPerfilDesenhado(Arquivo, PerfilDesenhado());
    } catch (const EErroArquivo& e) {
        MostraMensagem(TTipoMensagem::Erro, e.Mensagem());
        return false;
    }
    arquivoPerfil = QFileInfo(Arquivo).absoluteFilePath();
    Editor->PilhaDesfazer()->setClean();
    LembraRecente(arquivoPerfil);
    AtualizaTitulo();
    MostraStatus(QStringLiteral("Perfil salvo em \"%1\"").arg(QFileInfo(Arquivo).fileName()));
    return true;
}

void TForm1::AbrirPerfilClick()
{
    const QString arquivo = EscolhePerfil(true);
    if (!arquivo.isEmpty())
        AbreArquivoPerfil(arquivo);
}

// Replaces the drawn profile with the points of a file, drawn and listed as
// clicks at those points would be. The window holds MaxPontosPerfil points:
// reading stops at the point after them, the profile is refused and the
// drawing left as it was. Points outside the drawing area are taken (the
// area's canvas clips them), and the status bar says how many there are.
void TForm1::AbreArquivoPerfil(const QString& Arquivo)
{
    // A name from the command line is a path in the file system, relative to
    // the working folder: never one of Qt's resources (":/..."), which QFile
    // would read from inside the program.
    const QString arquivo
        = Arquivo.startsWith(QLatin1Char('/')) ? Arquivo : QDir::currentPath() + QLatin1Char('/') + Arquivo;
    if (!ConfirmaDescarte())
        return;
    TPerfilDesenhado desenhado;
    try {
        desenhado = LePerfilDesenhado(arquivo, MaxPontosPerfil);
    } catch (const EPerfilLongo& e) {
        MostraMensagem(TTipoMensagem::Erro,
            QStringLiteral("O perfil \"%1\" tem %2 pontos ou mais (o %2º na linha %3); a janela aceita no "
                           "máximo %4.\nPara perfis maiores, use o modo em lote: rovel --perfil ARQUIVO ...")
                .arg(QFileInfo(arquivo).fileName())
                .arg(MaxPontosPerfil + 1)
                .arg(e.Linha())
                .arg(MaxPontosPerfil));
        return;
    } catch (const EErroPerfil& e) {
        MostraMensagem(
            TTipoMensagem::Erro, QStringLiteral("Não foi possível abrir o perfil:\n%1").arg(e.Mensagem()));
        return;
    }
    const std::vector<TPontoCurva>& pontos = desenhado.Pontos;
    {
        // The file's tolerance is the profile's, exactly; the panel shows it
        // to its own decimals.
        const QSignalBlocker bloqueio(Modelagem->Tolerancia);
        Modelagem->Tolerancia->setValue(desenhado.Tolerancia);
        toleranciaPerfil = desenhado.Tolerancia;
    }
    const int fora = Editor->AbreCurva(pontos);
    AplicaOpcoesDoArquivo(desenhado);
    arquivoPerfil = QFileInfo(arquivo).absoluteFilePath();
    Editor->PilhaDesfazer()->setClean();
    LembraRecente(arquivoPerfil);
    AtualizaTitulo();
    if (ModelagemAtiva() && fora > 0)
        EnquadrarClick();
    MostraStatus(fora == 0 || ModelagemAtiva()
            ? QStringLiteral("Perfil aberto: %1 pontos").arg(pontos.size())
            : QStringLiteral("Perfil aberto: %1 pontos, %2 fora da área de desenho")
                  .arg(pontos.size())
                  .arg(fora));
}

// ---- The listings' menu --------------------------------------------------

namespace {

// The solid's rows of a listing: none until a solid is generated (or after
// "Limpar", which leaves the old one in the store).
int32_t LinhasDoSolido(const TSolido& Solido, bool Gerado, TListagem Listagem)
{
    if (!Gerado)
        return 0;
    return Listagem == TListagem::Vertices ? Solido.NumVertices : Solido.NumTriangulos;
}

} // namespace

// The menu opens with a line that says how much of the solid the listing
// leaves out: the listing itself keeps its 1000 rows and their texts.
void TForm1::ListagemMenuContexto(TStringGrid* Grade, QPoint Posicao)
{
    listagemDoMenu = Grade;
    const TListagem listagem = Grade == vert ? TListagem::Vertices : TListagem::Triangulos;
    const int32_t n = LinhasDoSolido(Armazem, Editor->Gerado(), listagem);
    const QString nome
        = listagem == TListagem::Vertices ? QStringLiteral("vértices") : QStringLiteral("triângulos");
    if (n == 0)
        LinhasNaoMostradas->setText(QStringLiteral("Nenhum sólido gerado"));
    else if (n <= NumLinhasGrade)
        LinhasNaoMostradas->setText(QStringLiteral("%1 %2, todos na lista").arg(n).arg(nome));
    else
        LinhasNaoMostradas->setText(QStringLiteral("%1 %2: a lista mostra os %3 primeiros, %4 não mostrados")
                                        .arg(n)
                                        .arg(nome)
                                        .arg(NumLinhasGrade)
                                        .arg(n - NumLinhasGrade));
    CopiarCsv->setEnabled(n > 0);
    SalvarCsv->setEnabled(n > 0);
    MenuListagem->popup(Grade->viewport()->mapToGlobal(Posicao));
}

void TForm1::CopiarCsvClick()
{
    const TListagem listagem = listagemDoMenu == vert ? TListagem::Vertices : TListagem::Triangulos;
    if (LinhasDoSolido(Armazem, Editor->Gerado(), listagem) == 0)
        return;
    QGuiApplication::clipboard()->setText(TextoCsv(Armazem, listagem));
    MostraStatus(QStringLiteral("Lista copiada como CSV"));
}

void TForm1::SalvarCsvClick()
{
    const TListagem listagem = listagemDoMenu == vert ? TListagem::Vertices : TListagem::Triangulos;
    if (LinhasDoSolido(Armazem, Editor->Gerado(), listagem) == 0)
        return;
    const QString arquivo = EscolheCsv();
    if (arquivo.isEmpty())
        return;
    try {
        GravaCsv(arquivo, Armazem, listagem);
    } catch (const EErroArquivo& e) {
        MostraMensagem(TTipoMensagem::Erro, e.Mensagem());
        return;
    }
    MostraStatus(QStringLiteral("Lista salva em \"%1\"").arg(QFileInfo(arquivo).fileName()));
}

// ---- The modelling panel -------------------------------------------------

namespace {

// Millimetres as the status bar and the panel show them: to the hundredth.
QString TextoMm(double Valor)
{
    return FloatToStr(ArredondaPasso(Valor, 0.01));
}

// A coordinate typed into the points grid: a number of millimetres, with a
// point or a comma for decimals, within the editor's limits.
std::optional<double> LeCoordenada(const QString& Texto)
{
    const std::optional<double> valor = LeDecimal(Texto);
    if (!valor || std::abs(*valor) > TEditorPerfil::LimiteMm)
        return std::nullopt;
    return *valor + 0.0;
}

} // namespace

bool TForm1::ModelagemAtiva() const
{
    return AcaoModelagem->isChecked();
}

void TForm1::CarregaPreferencias()
{
    Modelagem->DefineIndicePasso(LePreferencia(QStringLiteral("Modelagem/PassoGrade"), 2).toInt());
    const double tolerancia
        = LePreferencia(QStringLiteral("Modelagem/Tolerancia"), ToleranciaPadrao).toDouble();
    if (std::isfinite(tolerancia))
        Modelagem->Tolerancia->setValue(tolerancia);
    if (LePreferencia(QStringLiteral("Modelagem/Aberto"), false).toBool())
        AcaoModelagem->setChecked(true);
    MontaMenuRecentes();
}

// The window widens by the panel's width (or narrows back), unless it is
// maximised, in which case the panel takes its room from the rest.
void TForm1::AlternaModelagem(bool Ativa)
{
    const int largura = TPainelModelagem::Largura;
    const int alvo = isMaximized() || isFullScreen() ? width()
        : Ativa                                      ? width() + largura
                                                     : std::max(LarguraInicial, width() - largura);
    ConcluiEdicaoCelula(false);
    panoramica.reset();
    Editor->TerminaArrasto();
    setMinimumSize(LarguraInicial + (Ativa ? largura : 0), AlturaInicial);
    Modelagem->setVisible(Ativa);
    Pontos->DefineEditavel(Ativa);
    // The panel's copies go from 3 to 720; closing it brings back 4 to 36,
    // and a count beyond them to the nearest.
    Perfis->SetMinValue(Ativa ? 3 : 4);
    Perfis->SetMaxValue(Ativa ? 720 : 36);
    if (!Ativa && (Perfis->Value() < 4 || Perfis->Value() > 36))
        Perfis->SetValue(std::clamp(Perfis->Value(), 4, 36));
    Pontos->SetDefaultColWidth(Ativa ? LarguraColunaPontos : 27);
    resize(alvo, height());
    PosicionaControles();
    // The solid is made as the panel says (or as it always was).
    RegeneraAposEdicao();
    if (Ativa) {
        vistaPerfil = TVistaPerfil::Inicial(Image1->size());
        Image1->DefinePintor([this](QPainter& Pintor) { PintaModelagem(Pintor); });
        AtualizaRotulosModelagem();
    } else {
        Image1->DefinePintor({});
        RedesenhaPerfil();
    }
    MostraBotaoModelagem();
    GravaPreferencia(QStringLiteral("Modelagem/Aberto"), Ativa);
}

// The status bar's button shows when there is room the classic form does
// not use: the window enlarged, or the panel open.
void TForm1::MostraBotaoModelagem()
{
    BotaoModelagem->setVisible(ModelagemAtiva() || width() > LarguraInicial);
}

void TForm1::EnquadrarClick()
{
    vistaPerfil.Enquadra(
        std::span(Editor->Curva().data(), static_cast<std::size_t>(Editor->NumPontos())), Image1->size());
    Image1->update();
    AtualizaRotulosModelagem();
}

void TForm1::CurvaSuaveClick(bool Suave)
{
    Editor->DefineCurvaSuave(Suave);
    MostraStatus(Suave ? QStringLiteral("Curva suave: todos os pontos entre as pontas são suaves")
                       : QStringLiteral("Todos os pontos são cantos"));
}

void TForm1::ToleranciaChange()
{
    toleranciaPerfil = Modelagem->Tolerancia->value();
    GravaPreferencia(QStringLiteral("Modelagem/Tolerancia"), Modelagem->Tolerancia->value());
    AtualizaPerfilRevolvido();
    Image1->update();
    AtualizaRotulosModelagem();
    RegeneraAposEdicao();
}

TPerfilDesenhado TForm1::PerfilDesenhado() const
{
    const auto n = static_cast<std::size_t>(Editor->NumPontos());
    TPerfilDesenhado perfil({ Editor->Curva().begin(), Editor->Curva().begin() + n }, toleranciaPerfil);
    // The turn, the wall and the material are the panel's: kept in the file
    // only while they make the solid.
    perfil.Solido.Copias = Perfis->Value();
    if (ModelagemAtiva()) {
        perfil.Solido = OpcoesSolido();
        perfil.Material = Modelagem->Material->currentText();
    }
    return perfil;
}

// The same flattening batch mode makes of a profile file, so the window and
// the file give the same solid.
void TForm1::AtualizaPerfilRevolvido()
{
    const auto n = static_cast<std::size_t>(Editor->NumPontos());
    std::optional<TPerfilAchatado> achatado = AchataPerfil(PerfilDesenhado());
    // The editor keeps every coordinate finite and within its limits, which
    // the flattening takes; the points as they are stand in otherwise.
    if (!achatado) {
        achatado.emplace();
        for (std::size_t i = 0; i < n; ++i) {
            achatado->Pontos.push_back({ Editor->Curva()[i].X, Editor->Curva()[i].Y });
            achatado->Indices.push_back(i);
        }
    }
    perfilRevolvido = std::move(*achatado);
}

void TForm1::AtualizaRotulosModelagem()
{
    Modelagem->RotuloZoom->setText(
        QStringLiteral("Zoom: %1 pixels por mm").arg(FloatToStr(ArredondaPasso(vistaPerfil.Escala, 0.01))));
    const int n = Editor->NumPontos();
    const auto revolvidos = perfilRevolvido.Pontos.size();
    Modelagem->RotuloPontos->setText(revolvidos == static_cast<std::size_t>(n)
            ? QStringLiteral("%1 pontos").arg(n)
            : QStringLiteral("%1 pontos; %2 na curva girada").arg(n).arg(revolvidos));
}

void TForm1::MostraCoordMm(const TPontoMm& P)
{
    MostraStatus(QStringLiteral("x=%1, y=%2 mm · zoom %3×")
                     .arg(TextoMm(P.X), TextoMm(P.Y), FloatToStr(ArredondaPasso(vistaPerfil.Escala, 0.01))));
}

// Panel open: the left button adds (snapped), Ctrl removes, Shift drags, Alt
// on a point switches corner and smooth (off a point it adds without the
// grid); the middle button pans; the right one opens the point's menu. A
// Ctrl or Shift press that finds no point does nothing but say so.
void TForm1::PressionaModelagem(Qt::MouseButton Botao, Qt::KeyboardModifiers Teclas, QPoint Lugar)
{
    const auto n = static_cast<std::size_t>(Editor->NumPontos());
    const int ponto = vistaPerfil.PontoEm(std::span(Editor->Curva().data(), n), QPointF(Lugar));
    if (Botao == Qt::MiddleButton) {
        panoramica = Lugar;
        return;
    }
    if (Botao == Qt::RightButton) {
        if (ponto < 0)
            return;
        pontoDoMenu = ponto;
        PontoSuave->setChecked(Editor->Curva()[static_cast<std::size_t>(ponto)].Suave);
        MenuPonto->popup(Image1->mapToGlobal(Lugar));
        return;
    }
    if (Botao != Qt::LeftButton)
        return;
    if (Teclas.testFlag(Qt::ControlModifier)) {
        if (ponto >= 0)
            ApagaPonto(ponto);
        else
            MostraStatus(QStringLiteral("Nenhum ponto aqui: Ctrl+clique sobre um ponto para apagá-lo"));
        return;
    }
    if (Teclas.testFlag(Qt::ShiftModifier)) {
        if (ponto < 0) {
            MostraStatus(QStringLiteral("Nenhum ponto aqui: Shift+arraste um ponto para movê-lo"));
            return;
        }
        Editor->ComecaArrasto(ponto);
        const TPontoCurva& p = Editor->Curva()[static_cast<std::size_t>(ponto)];
        MostraCoordMm({ p.X, p.Y });
        return;
    }
    const bool alt = Teclas.testFlag(Qt::AltModifier);
    if (alt && ponto >= 0) {
        Editor->AlternaSuave(ponto);
        MostraStatus(Editor->Curva()[static_cast<std::size_t>(ponto)].Suave
                ? QStringLiteral("Ponto %1 suave").arg(ponto + 1)
                : QStringLiteral("Ponto %1 de canto").arg(ponto + 1));
        return;
    }
    TPontoCurva novo = vistaPerfil.Encaixa(QPointF(Lugar), Modelagem->Passo(), alt);
    novo.Suave = Modelagem->CurvaSuave->isChecked();
    if (Editor->AcrescentaPontoMm(novo)) {
        MostraStatus(QStringLiteral("Desenhando..."));
        return;
    }
    MostraStatus(QStringLiteral("Perfil completo: no máximo %1 pontos").arg(MaxPontosPerfil));
    avisoFixo = true;
}

void TForm1::MoveModelagem(QPoint Lugar)
{
    if (panoramica) {
        vistaPerfil.Origem += QPointF(Lugar - *panoramica);
        panoramica = Lugar;
        Image1->update();
        return;
    }
    if (Editor->PontoArrastado() >= 0) {
        const bool alt = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
        const TPontoCurva p = vistaPerfil.Encaixa(QPointF(Lugar), Modelagem->Passo(), alt);
        Editor->ArrastaMm(p.X, p.Y);
        MostraCoordMm({ p.X, p.Y });
        return;
    }
    if (!avisoFixo)
        MostraCoordMm(vistaPerfil.DaTela(QPointF(Lugar)));
}

void TForm1::Image1Roda(int Graus, QPointF Lugar)
{
    // A notch zooms by a fifth; smooth scrolling devices send parts of one.
    vistaPerfil.Amplia(std::pow(1.2, Graus / 120.0), Lugar, Image1->size());
    Image1->update();
    AtualizaRotulosModelagem();
    if (!avisoFixo)
        MostraCoordMm(vistaPerfil.DaTela(Lugar));
}

// ---- The panel's drawing area --------------------------------------------

void TForm1::PintaModelagem(QPainter& Pintor)
{
    Pintor.fillRect(Image1->rect(), Qt::white);
    PintaGrade(Pintor);
    PintaCurva(Pintor);
    PintaReguas(Pintor);
}

// Minor lines a power of ten of millimetres apart (at least 8 pixels), major
// ones every ten minor; the axis (X = 0) and the height 0 line over them.
void TForm1::PintaGrade(QPainter& Pintor)
{
    const QRectF area = Image1->rect();
    const TPontoMm canto1 = vistaPerfil.DaTela(area.topLeft());
    const TPontoMm canto2 = vistaPerfil.DaTela(area.bottomRight());
    const double menor = vistaPerfil.PassoMenor();
    const auto linhas = [&](double De, double Ate, bool Vertical) {
        for (double k = std::floor(De / menor); k * menor <= Ate; ++k) {
            const bool maior = std::fmod(std::abs(k), 10.0) == 0;
            Pintor.setPen(QPen(maior ? QColor(200, 200, 210) : QColor(235, 235, 240), 0));
            const QPointF p = vistaPerfil.ParaTela(k * menor, k * menor);
            if (Vertical)
                Pintor.drawLine(QPointF(p.x(), area.top()), QPointF(p.x(), area.bottom()));
            else
                Pintor.drawLine(QPointF(area.left(), p.y()), QPointF(area.right(), p.y()));
        }
    };
    linhas(canto1.X, canto2.X, true);
    linhas(canto2.Y, canto1.Y, false);
    const QPointF origem = vistaPerfil.Origem;
    Pintor.setPen(QPen(QColor(120, 120, 120), 0));
    Pintor.drawLine(QPointF(area.left(), origem.y()), QPointF(area.right(), origem.y()));
    Pintor.setPen(QPen(Qt::black, 2));
    Pintor.drawLine(QPointF(origem.x(), area.top()), QPointF(origem.x(), area.bottom()));
}

// The polyline revolved, the user's points over it: corners as squares,
// smooth points as round dots, the point being dragged in red.
void TForm1::PintaCurva(QPainter& Pintor)
{
    Pintor.setRenderHint(QPainter::Antialiasing);
    const auto& pontos = perfilRevolvido.Pontos;
    if (pontos.size() > 1) {
        QPolygonF linha;
        linha.reserve(static_cast<qsizetype>(pontos.size()));
        for (const TPontoMm& p : pontos)
            linha << vistaPerfil.ParaTela(p.X, p.Y);
        Pintor.setPen(QPen(QColor(20, 60, 160), 1.5));
        Pintor.drawPolyline(linha);
    }
    for (int i = 0; i < Editor->NumPontos(); ++i) {
        const TPontoCurva& p = Editor->Curva()[static_cast<std::size_t>(i)];
        const QPointF c = vistaPerfil.ParaTela(p);
        const bool arrastado = i == Editor->PontoArrastado();
        Pintor.setPen(QPen(arrastado ? Qt::red : Qt::black, 1));
        const bool ponta = i == 0 || i == Editor->NumPontos() - 1;
        if (p.Suave && !ponta) {
            Pintor.setBrush(arrastado ? QColor(Qt::red) : QColor(20, 60, 160));
            Pintor.drawEllipse(c, 3.5, 3.5);
        } else {
            Pintor.setBrush(Qt::white);
            Pintor.drawRect(QRectF(c.x() - 3, c.y() - 3, 6, 6));
        }
    }
    Pintor.setRenderHint(QPainter::Antialiasing, false);
}

// Along the top edge the distance from the axis, along the right edge the
// height, in millimetres at every major grid line.
void TForm1::PintaReguas(QPainter& Pintor)
{
    const int espessura = 14;
    const QRect area = Image1->rect();
    const QRect topo(0, 0, area.width(), espessura);
    const QRect direita(area.width() - espessura - 22, 0, espessura + 22, area.height());
    const QColor fundo(245, 245, 235, 230);
    Pintor.fillRect(topo, fundo);
    Pintor.fillRect(direita, fundo);
    Pintor.setPen(QColor(90, 90, 90));
    QFont fonte = Pintor.font();
    fonte.setPixelSize(9);
    Pintor.setFont(fonte);
    const double maior = vistaPerfil.PassoMenor() * 10;
    const TPontoMm canto1 = vistaPerfil.DaTela(QPointF(area.topLeft()));
    const TPontoMm canto2 = vistaPerfil.DaTela(QPointF(area.bottomRight()));
    for (double k = std::floor(canto1.X / maior); k * maior <= canto2.X; ++k) {
        const double x = vistaPerfil.ParaTela(k * maior, 0).x();
        Pintor.drawLine(QPointF(x, espessura - 4), QPointF(x, espessura));
        Pintor.drawText(QPointF(x + 2, espessura - 4), FloatToStr(ArredondaPasso(k * maior, 0.1)));
    }
    for (double k = std::floor(canto2.Y / maior); k * maior <= canto1.Y; ++k) {
        const double y = vistaPerfil.ParaTela(0, k * maior).y();
        Pintor.drawLine(QPointF(area.width() - 4, y), QPointF(area.width(), y));
        Pintor.drawText(QPointF(direita.left() + 2, y - 2), FloatToStr(ArredondaPasso(k * maior, 0.1)));
    }
}

// ---- Typing coordinates into the points grid -----------------------------

void TForm1::PontosEditaCelula(int Col, int Row)
{
    if (!ModelagemAtiva())
        return;
    const int n = Editor->NumPontos();
    if (Col < 1 || Col > 2 || Row < 1 || Row > n + 1 || Row > MaxPontosPerfil) {
        MostraStatus(Row > n + 1 ? QStringLiteral("Para um novo ponto, edite a linha logo após o último")
                                 : QStringLiteral("Só as coordenadas X e Y se editam"));
        return;
    }
    ConcluiEdicaoCelula(false);
    celulaEditada = { Col, Row };
    EditorCelula = new QLineEdit(Pontos->viewport());
    EditorCelula->setObjectName(QStringLiteral("EditorCelula"));
    EditorCelula->setGeometry(Pontos->RetanguloCelula(Col, Row).adjusted(0, 0, 1, 1));
    EditorCelula->setText(Row <= n ? Pontos->Cells(Col, Row) : QString());
    EditorCelula->selectAll();
    EditorCelula->installEventFilter(this);
    EditorCelula->show();
    EditorCelula->setFocus();
    MostraStatus(QStringLiteral("Digite %1 em mm · Enter grava, Esc cancela").arg(Col == 1 ? "X" : "Y"));
}

// Grava: the text becomes the point's coordinate, one undo step; a text
// that is not a number changes nothing and says so.
void TForm1::ConcluiEdicaoCelula(bool Grava)
{
    if (!EditorCelula)
        return;
    QLineEdit* campo = std::exchange(EditorCelula, nullptr);
    const QString texto = campo->text();
    campo->removeEventFilter(this);
    campo->hide();
    campo->deleteLater();
    Pontos->setFocus();
    if (!Grava)
        return;
    const std::optional<double> valor = LeCoordenada(texto);
    if (!valor) {
        MostraStatus(QStringLiteral("\"%1\" não é uma coordenada: digite um número de milímetros (até %2)")
                         .arg(texto.left(20), FloatToStr(TEditorPerfil::LimiteMm)));
        return;
    }
    const int indice = celulaEditada.y() - 1;
    const bool emX = celulaEditada.x() == 1;
    if (indice >= Editor->NumPontos()) {
        // A new point: the other coordinate from the last point, or 0.
        const int n = Editor->NumPontos();
        const TPontoCurva ultimo = n > 0 ? Editor->Curva()[static_cast<std::size_t>(n - 1)] : TPontoCurva {};
        TPontoCurva novo { emX ? *valor : ultimo.X, emX ? ultimo.Y : *valor,
            Modelagem->CurvaSuave->isChecked() };
        if (Editor->AcrescentaPontoMm(novo))
            MostraStatus(QStringLiteral("Ponto %1 acrescentado").arg(n + 1));
        return;
    }
    const TPontoCurva& p = Editor->Curva()[static_cast<std::size_t>(indice)];
    if (Editor->DefinePonto(indice, emX ? *valor : p.X, emX ? p.Y : *valor))
        MostraStatus(QStringLiteral("Ponto %1: x=%2, y=%3 mm")
                         .arg(indice + 1)
                         .arg(FloatToStr(Editor->Curva()[std::size_t(indice)].X),
                             FloatToStr(Editor->Curva()[std::size_t(indice)].Y)));
}

// ---- The profile as a document ------------------------------------------

// The program's own caption until the drawing has a file; then the file's
// name first, marked while it has unsaved changes.
void TForm1::AtualizaTitulo()
{
    const QString programa = QStringLiteral("Rovel - Equipe Rovel");
    if (arquivoPerfil.isEmpty()) {
        setWindowTitle(programa);
        setWindowModified(false);
        return;
    }
    setWindowTitle(QStringLiteral("%1[*] - %2").arg(QFileInfo(arquivoPerfil).fileName(), programa));
    setWindowModified(!Editor->PilhaDesfazer()->isClean());
}

// True when the drawing may be replaced: it has no file, no unsaved changes,
// or the user saved or discarded them.
bool TForm1::ConfirmaDescarte()
{
    if (arquivoPerfil.isEmpty() || Editor->PilhaDesfazer()->isClean())
        return true;
    switch (PerguntaSalvar(QFileInfo(arquivoPerfil).fileName())) {
    case TRespostaSalvar::Salvar:
        return GravaPerfilEm(arquivoPerfil);
    case TRespostaSalvar::Descartar:
        return true;
    case TRespostaSalvar::Cancelar:
        break;
    }
    return false;
}

void TForm1::closeEvent(QCloseEvent* Evento)
{
    if (!ConfirmaDescarte()) {
        Evento->ignore();
        return;
    }
    GravaPreferencia(QStringLiteral("Janela/Geometria"), saveGeometry());
    QWidget::closeEvent(Evento);
}

QStringList TForm1::PerfisRecentes() const
{
    return LePreferencia(QStringLiteral("PerfisRecentes")).toStringList().mid(0, MaxRecentes);
}

void TForm1::LembraRecente(const QString& Arquivo)
{
    QStringList recentes = PerfisRecentes();
    recentes.removeAll(Arquivo);
    recentes.prepend(Arquivo);
    GravaPreferencia(QStringLiteral("PerfisRecentes"), recentes.mid(0, MaxRecentes));
    MontaMenuRecentes();
}

void TForm1::MontaMenuRecentes()
{
    MenuRecentes->clear();
    const QStringList recentes = PerfisRecentes();
    MenuRecentes->setEnabled(!recentes.isEmpty());
    for (int i = 0; i < recentes.size(); ++i) {
        const QString arquivo = recentes[i];
        // "&1 vaso.rovel": the digit is the key that picks it.
        QAction* a = MenuRecentes->addAction(
            QStringLiteral("&%1 %2").arg((i + 1) % 10).arg(QFileInfo(arquivo).fileName()));
        a->setToolTip(arquivo);
        a->setData(arquivo);
        connect(a, &QAction::triggered, this, [this, arquivo] {
            try {
                AbreArquivoPerfil(arquivo);
            } catch (const std::bad_alloc&) {
                MemoriaEsgotada();
            }
        });
    }
}

// ---- The solid the panel makes --------------------------------------------

TOpcoesSolido TForm1::OpcoesSolido() const
{
    TOpcoesSolido opcoes;
    opcoes.Copias = Perfis->Value();
    opcoes.Angulo = Modelagem->Angulo->value();
    opcoes.Espessura = Modelagem->Espessura->value();
    opcoes.InverteLado = Modelagem->InverteLado->isChecked();
    return opcoes;
}

void TForm1::OpcoesSolidoChange()
{
    if (ModelagemAtiva())
        RegeneraAposEdicao();
}

// A file that says how its solid is made (copies, turn, wall, material) gets
// those fields, the panel when the turn or the wall need it, and its solid.
void TForm1::AplicaOpcoesDoArquivo(const TPerfilDesenhado& Desenhado)
{
    const TOpcoesSolido& s = Desenhado.Solido;
    const TOpcoesSolido padrao;
    const bool modelado = s.Angulo != padrao.Angulo || s.Espessura != padrao.Espessura
        || s.InverteLado != padrao.InverteLado || !Desenhado.Material.isEmpty();
    if (s.Copias == padrao.Copias && !modelado)
        return;
    if (modelado && !ModelagemAtiva())
        AcaoModelagem->setChecked(true);
    {
        const QSignalBlocker b1(Modelagem->Angulo), b2(Modelagem->Espessura), b3(Modelagem->InverteLado);
        Modelagem->Angulo->setValue(s.Angulo);
        Modelagem->Espessura->setValue(s.Espessura);
        Modelagem->InverteLado->setChecked(s.InverteLado);
    }
    if (!Desenhado.Material.isEmpty())
        Modelagem->DefineMaterial(Desenhado.Material);
    const QSignalBlocker bloqueio(Perfis);
    Perfis->SetValue(s.Copias);
    GeraModelo(true);
}

// The facts are worked out on a copy of the solid on another thread (the
// surface check of a large solid takes tens of milliseconds), and shown if
// the solid has not changed meanwhile.
void TForm1::AtualizaFatos()
{
    if (!ModelagemAtiva())
        return;
    if (!Editor->Gerado()) {
        Modelagem->RotuloFatos->setText(QStringLiteral("Clique em \"Gerar\" para ver as medidas do sólido."));
        return;
    }
    const bool autointersectante = PerfilAutointersectante(std::span<const TPontoMm>(perfilRevolvido.Pontos));
    const uint64_t versao = Armazem.Versao;
    QThreadPool::globalInstance()->start(
        [copia = Armazem, autointersectante, versao, janela = QPointer<TForm1>(this)] {
            std::optional<TFatosSolido> fatos;
            try {
                fatos = FatosDoSolido(copia, autointersectante);
            } catch (const std::bad_alloc&) {
                return; // no facts this time; the solid itself is whole
            }
            QMetaObject::invokeMethod(
                qApp,
                [janela, versao, fatos = *fatos] {
                    if (janela && janela->Armazem.Versao == versao)
                        janela->MostraFatos(fatos);
                },
                Qt::QueuedConnection);
        });
}

// Every figure in Portuguese with its unit; the mass from the panel's density.
void TForm1::MostraFatos(const TFatosSolido& Fatos)
{
    const QLocale local;
    const auto numero = [&local](double V, int Casas) { return local.toString(V, 'f', Casas); };
    const double cm3 = Fatos.VolumeMm3 / 1000;
    QString texto = QStringLiteral("Altura: %1 mm\nDiâmetro máximo: %2 mm\nVolume: %3 cm³ (%3 mL)\n"
                                   "Área: %4 cm²\nMassa: %5 g\nTriângulos: %6\nSuperfície: %7")
                        .arg(numero(Fatos.Altura, 1), numero(Fatos.DiametroMaximo, 1), numero(cm3, 2),
                            numero(Fatos.AreaMm2 / 100, 1), numero(cm3 * Modelagem->Densidade->value(), 1),
                            local.toString(qlonglong(Fatos.Triangulos)), Fatos.Veredito);
    // Past this the software view no longer turns smoothly on this kind of machine.
    if (Fatos.Triangulos > 2'000'000)
        texto += QStringLiteral("\nSólido grande: a vista pode ficar lenta.");
    Modelagem->RotuloFatos->setText(texto);
}
