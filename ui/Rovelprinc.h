// The main window: the profile drawing area, the three listings, the 3D view
// and the controls for colour, zoom, rotation, translation, profile count and
// display mode. Its handlers call the model and ask the view to repaint; the
// view's paint handler draws the solid and refreshes the listings.
//
// Controls carry the names the program has always used for them (their
// objectName too), so tests and tools find them by name.
#pragma once

#include "DialogosArquivo.h"
#include "RovelUnit.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QStatusBar;
class TAboutBox;
class TImagem;
class TOGLView;
class TSpinEdit;
class TStringGrid;

// A message box the window shows: an information (OK button) or an error.
enum class TTipoMensagem { Informacao, Erro };
using TFuncaoMensagem = std::function<void(TTipoMensagem Tipo, const QString& Texto)>;
// The file choosers of the 3D view's menu (see DialogosArquivo.h).
using TFuncaoEscolheMalha = std::function<std::optional<TEscolhaMalha>()>;
using TFuncaoEscolhePerfil = std::function<QString(bool Abrir)>;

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

    // The drawn profile and the next free row of the points grid.
    std::array<RovelUnit::TPontoPerfil, RovelUnit::MaxPontosPerfil> Perfil {};
    int32_t NumPontos = 0;
    int32_t LinhaPontos = 1;
    // A solid has been generated and the view may draw it.
    bool ModeloGerado = false;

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
    QAction *ExportarMalha, *SalvarPerfil, *AbrirPerfil;
    // Checkable, off at start: the solid's facets blend (see RovelSuave.h).
    QAction* SombreamentoSuave;

    // Drawing area (profile).
    void Image1MouseDown(int X, int Y);
    void MostraCoordStatusBar(int X, int Y);
    void BtLimpaClick();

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

    // The 3D view's menu: files for other programs and profile files.
    void GL1MenuContexto(const QPoint& Posicao);
    void ExportarMalhaClick();
    void SalvarPerfilClick();
    void AbrirPerfilClick();
    void SombreamentoSuaveClick();

protected:
    void keyPressEvent(QKeyEvent* Evento) override;
    void showEvent(QShowEvent* Evento) override;

private:
    void CriaControles();
    void LigaEventos();
    void DefineOrdemTab();
    void FormCreate();
    void FormShow();
    void DesenhaEixo();
    void GeraModelo(bool ReiniciaVista);
    void MostraStatus(const QString& Texto);
    // Adds profile point P, drawn at (X, Y) of the drawing area, as a click there does.
    void AcrescentaPonto(RovelUnit::TPontoPerfil P, int X, int Y);

    bool mostrado = false;
    // The listings already show the solid in the store: set by a paint's
    // refresh, cleared by every generation and by "Limpar".
    bool listagensAtuais = false;
};
