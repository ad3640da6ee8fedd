// The main window: the profile drawing area, the three listings, the 3D view
// and the controls for colour, zoom, rotation, translation, profile count and
// display mode. Its handlers call the model and ask the view to repaint; the
// view's paint handler draws the solid and refreshes the listings.
//
// Controls carry the names the program has always used for them (their
// objectName too), so tests and tools find them by name.
#pragma once

#include "RovelUnit.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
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

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* Parent = nullptr);
    ~TForm1() override;

    // Shows message boxes; tests replace it to see them without blocking.
    TFuncaoMensagem MostraMensagem;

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

    bool mostrado = false;
    // The listings already show the solid in the store: set by a paint's
    // refresh, cleared by every generation and by "Limpar".
    bool listagensAtuais = false;
};
