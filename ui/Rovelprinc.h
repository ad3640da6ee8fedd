// SPDX-License-Identifier: MIT
// The main window: the profile drawing area, the three listings, the 3D view
// and the controls for colour, zoom, rotation, translation, profile count and
// display mode. Its handlers call the model and ask the view to repaint; the
// view's paint handler draws the solid and refreshes the listings.
//
// Controls carry the names the program has always used for them (their
// objectName too), so tests and tools find them by name.
//
// Direct manipulation goes through the same controls a user types into: a
// drag in the 3D view steps the rotation and translation fields, the wheel
// steps the zoom field, so status texts, repaints and the export behave as
// for typed values. Profile edits (points added, moved, removed, "Limpar",
// a profile opened) and their undo are the editor's (EditorPerfil.h): the
// window hands it the drawing area's gestures and shows each change, which,
// once a solid has been generated, regenerates it.
#pragma once

#include "DialogosArquivo.h"
#include "EditorPerfil.h"
#include "RovelArranjo.h"
#include "RovelCurva.h"
#include "RovelModelagem.h"
#include "RovelPerfil.h"
#include "RovelReducao.h"
#include "RovelUnit.h"
#include "VistaPerfil.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QWidget>

#include <array>
#include <functional>
#include <new>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QToolButton;
class TAboutBox;
class TImagem;
class TPainelModelagem;
class TOGLView;
class TSpinEdit;
class TStringGrid;
enum class TModoArrasto;

// A message box the window shows: an information (OK button) or an error.
enum class TTipoMensagem { Informacao, Erro };
using TFuncaoMensagem = std::function<void(TTipoMensagem Tipo, const QString& Texto)>;
// The file choosers of the 3D view's menu (see DialogosArquivo.h).
using TFuncaoEscolheMalha = std::function<std::optional<TEscolhaMalha>()>;
using TFuncaoEscolhePerfil = std::function<QString(bool Abrir)>;
using TFuncaoEscolheCsv = std::function<QString()>;
// Gets the view's size in pixels, to start from.
using TFuncaoEscolheImagem = std::function<std::optional<TEscolhaImagem>(QSize TamanhoVista)>;
// Gets the solid's colour as CorR, CorG and CorB hold it.
using TFuncaoEscolheCor = std::function<std::optional<QColor>(QColor Inicial)>;
// What to do with a profile file's unsaved changes before they would be lost.
enum class TRespostaSalvar { Salvar, Descartar, Cancelar };
using TFuncaoPerguntaSalvar = std::function<TRespostaSalvar(const QString& NomeArquivo)>;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* Parent = nullptr);
    ~TForm1() override;

    // Shows message boxes; tests replace it to see them without blocking.
    TFuncaoMensagem MostraMensagem;
    // Ask for the files of the 3D view's menu; tests replace them too.
    TFuncaoEscolheMalha EscolheMalha;
    TFuncaoEscolhePerfil EscolhePerfil;
    TFuncaoEscolheCsv EscolheCsv;
    TFuncaoEscolheImagem EscolheImagem;
    TFuncaoEscolheCor EscolheCor;
    // Asks Salvar / Descartar / Cancelar; tests replace it too.
    TFuncaoPerguntaSalvar PerguntaSalvar;

    // The drawn profile, its edits and their undo stack, and whether a solid
    // has been generated from it (then the view draws it and edits regenerate it).
    TEditorPerfil* Editor;
    // The solid the window works on, and the arrays the view draws it from.
    RovelUnit::TSolido Armazem;
    RovelUnit::TArranjoSolido ArranjoSolido;
    // While the view moves, a frame of Armazem that would cost more than the
    // budget draws this lighter solid (made from Armazem, see RovelReducao.h)
    // from arrays of its own; the listings, the count and every file still
    // read Armazem alone.
    RovelUnit::TSolido SolidoLeve;
    RovelUnit::TArranjoSolido ArranjoLeve;
    RovelUnit::TOrcamentoMovimento OrcamentoMovimento;
    // True when the frame on the screen shows SolidoLeve.
    bool VistaSimplificada() const { return ultimoQuadroReduzido; }

    QWidget* Shape1;
    TImagem* Image1;
    QLabel *Label1, *Y, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10,
        *Label14;
    QPushButton* BtGeraFaces;
    QPushButton* BtLimpa;
    TSpinEdit *CorR, *CorG, *CorB;
    QLineEdit* nfaces;
    TSpinEdit* AnguloDeVisao;
    TSpinEdit *RotaX, *RotaY, *RotaZ;
    TSpinEdit *TransX, *TransY, *TransZ;
    QPushButton* Sobre;
    QPushButton* Graarq;
    TOGLView* GL1;
    TStringGrid *Pontos, *Faces, *vert;
    QCheckBox* Inverte;
    QRadioButton* Wireframe;
    QRadioButton* Solido;
    TSpinEdit* Perfis;
    QStatusBar* Status;
    TAboutBox* AboutBox;
    // The 3D view's context menu (the right button; on the drawing area
    // every button adds a point).
    QMenu* MenuGL1;
    QAction *ExportarMalha, *SalvarImagem, *SalvarPerfil, *AbrirPerfil;
    // Qt's colour dialog for the solid's colour, answered into CorR, CorG, CorB.
    QAction* EscolherCor;
    // Checkable, off at start: the solid's facets blend (see RovelSuave.h).
    QAction* SombreamentoSuave;
    // Checkable, on at start and remembered: off, frames during motion are
    // exact however slow.
    QAction* SimplificarMovimento;
    // Undo and redo of profile changes (the editor's stack); the actions work
    // from anywhere in the window, as do the menu's file commands.
    QAction *Desfazer, *Refazer;
    // The menu of the vertex and triangle listings (the right button): how
    // many of the solid's rows the listing leaves out, and the whole list as
    // CSV, which the listing's 1000 rows cannot hold.
    QMenu* MenuListagem;
    QAction *LinhasNaoMostradas, *CopiarCsv, *SalvarCsv;

    // The modelling panel, hidden at start: checkable, in the 3D view's menu
    // with its shortcut, and a button at the status bar's right end that
    // shows whenever the window is wider than its starting size.
    TPainelModelagem* Modelagem;
    QAction* AcaoModelagem;
    QMenu* MenuRecentes;
    QToolButton* BotaoModelagem;
    // The menu of a point on the drawing area with the panel open.
    QMenu* MenuPonto;
    QAction *PontoSuave, *ApagarPonto;
    // The cell of the points grid being typed into (panel open), or null.
    QLineEdit* EditorCelula = nullptr;

    // Drawing area (profile).
    void Image1MouseDown(int X, int Y);
    void MostraCoordStatusBar(int X, int Y);
    void BtLimpaClick();
    // The gestures on the drawing area beyond a click: Shift + drag on a
    // point moves it, Ctrl + click on a point removes it.
    void Image1Pressiona(Qt::MouseButton Botao, Qt::KeyboardModifiers Teclas, int X, int Y);
    void Image1Move(int X, int Y);
    void Image1Solta();
    void ApagaPonto(int Indice);
    void DesfazerClick();
    void RefazerClick();

    // Commands on the solid.
    void BtGeraFacesClick();
    void PerfisChange();
    void GraarqClick();
    void SobreClick();

    // 3D view and view controls.
    void GL1Paint();
    void mostravertices();
    void mostrafaces();
    void AnguloDeVisaoChange();
    void RotaYChange();
    void TransXChange();
    void CorRchange();
    void WireframeClick();
    void SolidoClick();
    void InverteClick();
    // Gestures on the 3D view, turned into steps of the view controls.
    void GL1Arrasta(TModoArrasto Modo, int Dx, int Dy);
    void GL1Roda(int Passos);
    void GL1DuploClique();
    void GL1Tecla(int Tecla);

    // The 3D view's menu: files for other programs and profile files.
    void GL1MenuContexto(const QPoint& Posicao);
    void ExportarMalhaClick();
    void SalvarImagemClick();
    void EscolherCorClick();
    void SalvarPerfilClick();
    void AbrirPerfilClick();
    // The profile file the drawing came from or was last saved to; empty for
    // a drawing that has none (the window's title is then the program's own).
    const QString& ArquivoPerfil() const { return arquivoPerfil; }
    // The last profiles opened or saved, the latest first (at most
    // MaxRecentes), as the menu's "Perfis recentes" lists them.
    QStringList PerfisRecentes() const;
    static constexpr int MaxRecentes = 10;
    // Opens a profile file as "Abrir perfil..." does after its dialog: the
    // program's command line and a file dropped on the window come here.
    // Arquivo is a path, absolute or relative to the working folder.
    void AbreArquivoPerfil(const QString& Arquivo);
    void SombreamentoSuaveClick();
    void SimplificarMovimentoClick(bool Simplificar);

    // The listings' menu, opened on Grade (vert or Faces).
    void ListagemMenuContexto(TStringGrid* Grade, QPoint Posicao);
    void CopiarCsvClick();
    void SalvarCsvClick();

    // The modelling panel: opened or closed (and remembered for the next
    // start), and its commands.
    bool ModelagemAtiva() const;
    void AlternaModelagem(bool Ativa);
    void EnquadrarClick();
    void CurvaSuaveClick(bool Suave);
    void ToleranciaChange();
    // The panel's turn, wall or side changed: the solid follows.
    void OpcoesSolidoChange();
    // The solid the panel's fields and the copies field ask for.
    RovelUnit::TOpcoesSolido OpcoesSolido() const;
    // The wheel on the drawing area (panel open): zooms about the pointer.
    void Image1Roda(int Graus, QPointF Lugar);
    // Starts typing into a cell of the points grid (panel open): X or Y of a
    // point, or of a new point in the row after the last.
    void PontosEditaCelula(int Col, int Row);
    // The polyline the solid is made from: the profile's points, with the
    // curve's between them where points are smooth.
    const RovelUnit::TPerfilAchatado& PerfilRevolvido() const { return perfilRevolvido; }
    // The view of the drawing area with the panel open.
    TVistaPerfil& VistaPerfil() { return vistaPerfil; }

    // The window at its starting size; it may grow, never shrink below it.
    static constexpr int LarguraInicial = 633;
    static constexpr int AlturaInicial = 444;
    // With the modelling panel open, each column of the points grid is this
    // much wider, for coordinates with decimals.
    static constexpr int LarguraColunaPontos = 40;
    static constexpr int LarguraExtraPontos = 3 * (LarguraColunaPontos - 27);

protected:
    void keyPressEvent(QKeyEvent* Evento) override;
    // With unsaved changes to a profile file, asks before closing; the
    // window's size and place are remembered for the next start.
    void closeEvent(QCloseEvent* Evento) override;
    void showEvent(QShowEvent* Evento) override;
    void resizeEvent(QResizeEvent* Evento) override;
    void paintEvent(QPaintEvent* Evento) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;
    // One local file dropped on the window is opened as a profile; any other
    // drop is refused with a word in the status bar.
    void dragEnterEvent(QDragEnterEvent* Evento) override;
    void dragMoveEvent(QDragMoveEvent* Evento) override;
    void dropEvent(QDropEvent* Evento) override;

private:
    void CriaControles();
    void CriaAcoes();
    void DefineDicas();
    void LigaEventos();
    // A handler for a signal that reports memory running out (std::bad_alloc,
    // which must not reach Qt's event loop) instead of ending the program.
    template <typename... TArgs> auto Protegido(void (TForm1::*Comando)(TArgs...))
    {
        return [this, Comando](TArgs... Args) {
            try {
                (this->*Comando)(Args...);
            } catch (const std::bad_alloc&) {
                MemoriaEsgotada();
            }
        };
    }
    void MemoriaEsgotada();
    // keyPressEvent's work, under the same guard.
    void TeclaNaJanela(QKeyEvent* Evento);
    void PosicionaControles();
    void DefineOrdemTab();
    void FormCreate();
    void FormShow();
    void DesenhaEixo();
    // Avisa: whether the oversized-solid warning may show (not while the
    // profile is being edited under a generated solid).
    void GeraModelo(bool ReiniciaVista, bool Avisa = true);
    void MostraStatus(const QString& Texto);

    // The editor's changes shown: the drawing, the points grid and, once a
    // solid has been generated, the solid regenerated.
    void PerfilAlterado(int Ponto);
    // The solid dropped: its listings cleared and the view emptied.
    void GeracaoDescartada();
    void DesenhaPonto(int Indice);
    void RedesenhaPerfil();
    void ListaPonto(int Indice);
    void ListaPontos();
    void RegeneraAposEdicao();

    // The panel's side of the drawing area: its own drawing, its gestures.
    void PintaModelagem(QPainter& Pintor);
    void PintaGrade(QPainter& Pintor);
    void PintaReguas(QPainter& Pintor);
    void PintaCurva(QPainter& Pintor);
    void PressionaModelagem(Qt::MouseButton Botao, Qt::KeyboardModifiers Teclas, QPoint Lugar);
    void MoveModelagem(QPoint Lugar);
    void MostraCoordMm(const RovelUnit::TPontoMm& P);
    void AtualizaRotulosModelagem();
    // The panel's facts of the solid, shortly after it last changed.
    void AtualizaFatos();
    void MostraFatos(const RovelUnit::TFatosSolido& Fatos);
    void AplicaOpcoesDoArquivo(const RovelUnit::TPerfilDesenhado& Desenhado);
    void AtualizaPerfilRevolvido();
    // The profile as a file keeps it: the points and the tolerance.
    RovelUnit::TPerfilDesenhado PerfilDesenhado() const;
    void CarregaPreferencias();
    void ConcluiEdicaoCelula(bool Grava);
    void MostraBotaoModelagem();

    // The profile as a document: its file, the title, the question before
    // unsaved changes are lost, and the recent files.
    void AtualizaTitulo();
    bool ConfirmaDescarte();
    bool GravaPerfilEm(const QString& Arquivo);
    void LembraRecente(const QString& Arquivo);
    void MontaMenuRecentes();

    // The lighter solid for the frame being painted, or null when the frame
    // is to be exact; GL1QuadroPintado hears what the paint cost.
    const RovelUnit::TSolido* SolidoDoMovimento();
    void GL1QuadroPintado(double Ms);
    void GL1FimMovimento();
    void MostraReducao(bool Reduzido);

    bool mostrado = false;
    // What the paint in progress drew: whether it drew a solid, the lighter
    // one or the exact, how many triangles, and the time spent building
    // arrays (which the next frame will not spend).
    struct TQuadroDesenhado {
        bool Desenhou = false;
        bool Reduzido = false;
        int64_t Triangulos = 0;
        double MontagemMs = 0;
    } quadroDesenhado;
    bool ultimoQuadroReduzido = false;
    // The version of Armazem the budget was last told of; the version and
    // level SolidoLeve was made from (version 0: none, as no generation
    // leaves Armazem at 0).
    uint64_t versaoOrcada = 0;
    uint64_t versaoLeve = 0;
    RovelUnit::TNivelReducao nivelLeve;
    // The status text the notice of a lighter view covered, given back at rest.
    QString statusAntesReducao;
    // The starting place of every control, for laying them out at other sizes.
    std::vector<std::pair<QWidget*, QRect>> lugaresIniciais;
    // A notice that outlives pointer moves ("profile full"); any other status
    // text replaces it.
    bool avisoFixo = false;
    bool avisosSilenciados = false;
    // How many of the profile's points the drawing area shows: a point added
    // after them is drawn alone, any other change redraws the whole profile.
    int pontosDesenhados = 0;
    // Translation by dragging: the fraction of a unit not yet applied.
    double restoTransX = 0, restoTransY = 0;
    // The listings already show the solid in Armazem: set by a paint's
    // refresh, cleared by every generation and by "Limpar".
    bool listagensAtuais = false;
    // The numbers the last refresh listed, a row each: the grids make the
    // texts of the rows they show from these, so a refresh copies numbers
    // and formats nothing off screen.
    std::vector<std::array<double, 3>> verticesListados;
    std::vector<std::array<int32_t, 3>> facesListadas;
    // The listing MenuListagem was last opened on.
    TStringGrid* listagemDoMenu = nullptr;

    QString arquivoPerfil;
    class QTimer* temporizadorFatos = nullptr;
    TVistaPerfil vistaPerfil;
    // Millimetres: how far the revolved polyline may stray from the curve;
    // the panel's field or the opened file's.
    double toleranciaPerfil = RovelUnit::ToleranciaPadrao;
    RovelUnit::TPerfilAchatado perfilRevolvido;
    // A middle drag pans the drawing area: where the pointer was.
    std::optional<QPoint> panoramica;
    // The point the point menu was opened on; the cell being edited.
    int pontoDoMenu = -1;
    QPoint celulaEditada;
};
