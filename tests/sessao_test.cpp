// SPDX-License-Identifier: MIT
// A user's session at random: thousands of events on the real window (clicks
// on the drawing area, on its edges too; the buttons; any text typed into any
// spin edit; arrow steps; Enter; Tab; the radio buttons and the check box;
// the gestures: drags, the wheel, double-clicks and keys on the 3D view,
// points moved and removed, undo and redo; repaints), and after every one the
// model's invariants and the window's own state must hold. At the end an
// export must read back as the store. Also the largest solid the copies field
// takes by typing, 101 points in 9999 copies.
//
// In the suite the session is always the same (a fixed seed, 3,000 events),
// so a failure there is a change of the program's, not of the dice. The
// fuzz pass of scripts/test.sh runs new sessions for a time instead, with
// ROVEL_SEMENTE=aleatoria (a seed drawn for each). The seed is printed at the
// start; ROVEL_SEMENTE=<seed> replays a session, ROVEL_EVENTOS=<n> sets its
// length.
#include "ConfereModelo.h"
#include "Formatacao.h"
#include "JanelaDeTeste.h"
#include "RovelUnit.h"
#include "Rovelprinc.h"
#include "TImagem.h"
#include "TOGLView.h"
#include "TSpinEdit.h"
#include "TStringGrid.h"
#include "sobre.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <sys/resource.h>

using namespace RovelUnit;

namespace {

QByteArray Le(const QString& Caminho)
{
    QFile f(Caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One keystroke of C, which need not be ASCII (QTest::keyClicks takes only ASCII).
void Digita(QWidget* Alvo, QChar C)
{
    if (C.unicode() < 0x80)
        QTest::keyClick(Alvo, char(C.unicode()));
    else
        QTest::sendKeyEvent(QTest::Click, Alvo, Qt::Key_unknown, QString(C), Qt::NoModifier);
}

quint64 Ambiente(const char* Nome, quint64 Padrao)
{
    bool ok = false;
    const quint64 v = qEnvironmentVariable(Nome).toULongLong(&ok);
    return ok ? v : Padrao;
}

} // namespace

class SessaoTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { TOGLView::DefineFormatoPadrao(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void randomSessionKeepsTheModelWhole();
    void typedCopyCountOf9999GivesAMillionVertices();

private:
    // One random user action; returns what it did, for the failure message.
    QString Acao(std::mt19937_64& Aleatorio);
    QString TextoAleatorio(std::mt19937_64& Aleatorio, bool Perfis);
    // One of the gestures of the 3D view and the drawing area.
    QString Gesto(std::mt19937_64& Aleatorio);
    // The model and the window after a step: "" or what broke.
    QString Confere() const;
    // The view painted: the face count and both listings show the store.
    QString ConfereListagens() const;
    void ObservaGeracoes();

    QTemporaryDir dir;
    std::unique_ptr<TForm1> form;
    QStringList erros; // error boxes, which a healthy session never shows
    // The solid of the last generation the window started.
    int64_t pontosGerados = 0, copiasGeradas = 0;
    uint64_t versaoVista = 0;
};

void SessaoTest::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(QDir::setCurrent(dir.path()));
}

void SessaoTest::init()
{
    erros.clear();
    // Each test starts from a fresh window, with a solid of its own.
    pontosGerados = copiasGeradas = 0;
    form = std::make_unique<TForm1>();
    // Error boxes are counted; information boxes (the size warning, the
    // export's confirmation) are closed as they appear.
    form->MostraMensagem = [this](TTipoMensagem Tipo, const QString& Texto) {
        if (Tipo == TTipoMensagem::Erro)
            erros << Texto;
    };
    // A profile file's unsaved changes, should the session make one, are
    // dropped without a modal question.
    form->PerguntaSalvar = [](const QString&) { return TRespostaSalvar::Descartar; };
    versaoVista = form->Armazem.Versao;
    // Typing into the copies field generates at every keystroke, each time
    // with the value the field holds then.
    connect(form->Perfis, &TSpinEdit::OnChange, this, &SessaoTest::ObservaGeracoes);
    QVERIFY(MostraAtiva(*form));
}

void SessaoTest::cleanup()
{
    form.reset();
}

// Whatever started it ("Gerar", the copies field, an edit of the profile, an
// undo), a generation makes the store the drawn profile turned in the copies
// the field holds: after each action, a new solid is recorded as that.
void SessaoTest::ObservaGeracoes()
{
    if (form->Armazem.Versao == versaoVista)
        return;
    versaoVista = form->Armazem.Versao;
    pontosGerados = form->Editor->NumPontos();
    copiasGeradas = form->Perfis->Value();
}

QString SessaoTest::TextoAleatorio(std::mt19937_64& Aleatorio, bool Perfis)
{
    static const char* const lixo[]
        = { "", "-", "+", "+-", "--5", "1-", "abc", "1e3", "0x1F", " 12", "1.5", "1,5", "é", "∞", "٣", "\t",
              "007", "-0", "2147483647", "2147483648", "-2147483648", "99999999999999999999" };
    std::uniform_int_distribution<int> tipo(0, 9);
    const int t = tipo(Aleatorio);
    if (t < 3)
        return QString::fromUtf8(
            lixo[std::uniform_int_distribution<std::size_t>(0, std::size(lixo) - 1)(Aleatorio)]);
    // Mostly the numbers a user types; in the copies field large ones only
    // now and then: once a solid exists every edit regenerates it, so a large
    // count makes every later step slow (the million vertices of 9999 copies
    // have a test of their own).
    const int maximo = Perfis ? (t == 9 ? 1500 : 60) : (t == 9 ? 100000 : 400);
    const int n = std::uniform_int_distribution<int>(-maximo / 4, maximo)(Aleatorio);
    return QString::number(n);
}

QString SessaoTest::Acao(std::mt19937_64& Aleatorio)
{
    const auto sorteia
        = [&Aleatorio](int N) { return std::uniform_int_distribution<int>(0, N - 1)(Aleatorio); };
    TSpinEdit* const spins[] = { form->CorR, form->CorG, form->CorB, form->AnguloDeVisao, form->RotaX,
        form->RotaY, form->RotaZ, form->TransX, form->TransY, form->TransZ, form->Perfis };
    TSpinEdit* spin = spins[sorteia(int(std::size(spins)))];
    const int tipo = sorteia(100);

    if (tipo >= 84 && tipo < 98)
        return Gesto(Aleatorio);
    if (tipo < 26) { // a click on the drawing area, a fifth of them on an edge
        const int w = form->Image1->width(), h = form->Image1->height();
        int x = sorteia(w), y = sorteia(h);
        if (sorteia(5) == 0) {
            if (sorteia(2))
                x = sorteia(2) ? 0 : w - 1;
            else
                y = sorteia(2) ? 0 : h - 1;
        }
        const Qt::MouseButton botao = sorteia(10) == 0 ? Qt::RightButton : Qt::LeftButton;
        QTest::mouseClick(form->Image1, botao, {}, QPoint(x, y));
        return QStringLiteral("click (%1, %2) on the drawing area").arg(x).arg(y);
    }
    if (tipo < 36) {
        // "Limpar" seldom, so that profiles grow to the full 101 points now and then.
        QPushButton* const botoes[] = { form->BtGeraFaces, form->BtGeraFaces, form->BtGeraFaces,
            form->BtGeraFaces, form->BtGeraFaces, form->BtGeraFaces, form->Graarq, form->Graarq, form->Sobre,
            form->Sobre, form->AboutBox->OKButton, form->AboutBox->OKButton, form->BtLimpa };
        QPushButton* b = botoes[sorteia(int(std::size(botoes)))];
        if (!b->isVisible())
            b = form->BtGeraFaces;
        QTest::mouseClick(b, Qt::LeftButton);
        return QStringLiteral("click %1").arg(b->objectName());
    }
    if (tipo < 56) { // typing: into the whole field, or at a random place in it
        QTest::mouseClick(
            spin, Qt::LeftButton, {}, QPoint(sorteia(std::max(1, spin->width() - 16)), spin->height() / 2));
        if (sorteia(3) != 0)
            spin->selectAll();
        const QString texto = TextoAleatorio(Aleatorio, spin == form->Perfis);
        if (texto.isEmpty())
            QTest::keyClick(spin, Qt::Key_Backspace);
        for (const QChar c : texto)
            Digita(spin, c);
        return QStringLiteral("type \"%1\" into %2, which now reads \"%3\"")
            .arg(texto, spin->objectName(), spin->text());
    }
    if (tipo < 68) { // arrow steps, by key or by the arrow buttons
        const bool cima = sorteia(2);
        if (sorteia(2)) {
            QTest::keyClick(spin, cima ? Qt::Key_Up : Qt::Key_Down);
        } else {
            for (QToolButton* b : spin->findChildren<QToolButton*>()) {
                if (b->arrowType() == (cima ? Qt::UpArrow : Qt::DownArrow))
                    QTest::mouseClick(b, Qt::LeftButton);
            }
        }
        return QStringLiteral("step %1 %2").arg(spin->objectName(), cima ? "up" : "down");
    }
    if (tipo < 72) {
        QWidget* alvo = form->focusWidget() ? form->focusWidget() : form.get();
        QTest::keyClick(alvo, Qt::Key_Return);
        return QStringLiteral("Enter in %1").arg(alvo->objectName());
    }
    if (tipo < 76) {
        QWidget* alvo = form->focusWidget() ? form->focusWidget() : form.get();
        QTest::keyClick(alvo, Qt::Key_Tab);
        return QStringLiteral("Tab from %1").arg(alvo->objectName());
    }
    if (tipo < 81) {
        QAbstractButton* const opcoes[] = { form->Wireframe, form->Solido, form->Inverte };
        QAbstractButton* b = opcoes[sorteia(3)];
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        return QStringLiteral("click %1").arg(b->objectName());
    }
    if (tipo < 84) {
        QTest::mouseMove(
            form->Image1, QPoint(sorteia(form->Image1->width()), sorteia(form->Image1->height())));
        return QStringLiteral("pointer over the drawing area");
    }
    // Let the pending repaints happen, as the event loop would.
    QCoreApplication::processEvents();
    return QStringLiteral("events processed");
}

QString SessaoTest::Gesto(std::mt19937_64& Aleatorio)
{
    const auto sorteia
        = [&Aleatorio](int N) { return std::uniform_int_distribution<int>(0, N - 1)(Aleatorio); };
    QWidget* const gl = form->GL1;
    const auto pontoEm = [&sorteia](QWidget* W) { return QPoint(sorteia(W->width()), sorteia(W->height())); };
    // A point of the drawn profile where the drawing area shows it (none
    // when the profile is empty or the point lies off the canvas).
    const auto pontoDoPerfil = [&]() -> std::optional<QPoint> {
        if (form->Editor->NumPontos() == 0)
            return std::nullopt;
        const TPontoPerfil& p
            = form->Editor->Perfil()[static_cast<std::size_t>(sorteia(form->Editor->NumPontos()))];
        const QPoint q(p.X, static_cast<int>(std::floor(form->Image1->height() * 0.5 - p.Y)));
        return form->Image1->rect().contains(q) ? std::optional(q) : std::nullopt;
    };

    switch (sorteia(9)) {
    case 0: { // a drag in the view: orbit, or pan with Shift or the middle button
        const Qt::MouseButton botao = sorteia(3) == 0 ? Qt::MiddleButton : Qt::LeftButton;
        const Qt::KeyboardModifiers teclas = sorteia(3) == 0 ? Qt::ShiftModifier : Qt::NoModifier;
        const QPoint de = pontoEm(gl), ate = pontoEm(gl);
        QTest::mousePress(gl, botao, teclas, de);
        for (int k = 1; k <= 3; ++k)
            QTest::mouseMove(gl, de + (ate - de) * k / 3);
        QTest::mouseRelease(gl, botao, teclas, ate);
        return QStringLiteral("drag in GL1 from (%1, %2) to (%3, %4)")
            .arg(de.x())
            .arg(de.y())
            .arg(ate.x())
            .arg(ate.y());
    }
    case 1: {
        const int entalhes = sorteia(7) - 3;
        const QPoint centro = pontoEm(gl);
        QWheelEvent roda(centro, gl->mapToGlobal(centro), QPoint(), QPoint(0, 120 * entalhes), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(gl, &roda);
        return QStringLiteral("wheel %1 in GL1").arg(entalhes);
    }
    case 2:
        QTest::mouseDClick(gl, Qt::LeftButton, {}, pontoEm(gl));
        return QStringLiteral("double-click in GL1");
    case 3: {
        const Qt::Key teclas[]
            = { Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Plus, Qt::Key_Minus };
        const Qt::Key k = teclas[sorteia(int(std::size(teclas)))];
        gl->setFocus();
        QTest::keyClick(gl, k);
        return QStringLiteral("key %1 in GL1").arg(k);
    }
    case 4: {
        const bool refaz = sorteia(2);
        QWidget* alvo = form->focusWidget() ? form->focusWidget() : form.get();
        if (refaz)
            QTest::keyClick(alvo, sorteia(2) ? Qt::Key_Y : Qt::Key_Z,
                sorteia(2) ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
        else
            QTest::keyClick(alvo, Qt::Key_Z, Qt::ControlModifier);
        return QStringLiteral("%1 in %2").arg(refaz ? "redo" : "undo", alvo->objectName());
    }
    case 5: { // a point moved with Shift + drag, now and then off the canvas
        const auto de = pontoDoPerfil();
        if (!de)
            return QStringLiteral("no point to move");
        const QPoint ate
            = sorteia(8) == 0 ? QPoint(sorteia(2000) - 1000, sorteia(2000) - 1000) : pontoEm(form->Image1);
        QTest::mousePress(form->Image1, Qt::LeftButton, Qt::ShiftModifier, *de);
        QTest::mouseMove(form->Image1, (*de + ate) / 2);
        QTest::mouseMove(form->Image1, ate);
        QTest::mouseRelease(form->Image1, Qt::LeftButton, Qt::ShiftModifier, ate);
        return QStringLiteral("move point at (%1, %2) to (%3, %4)")
            .arg(de->x())
            .arg(de->y())
            .arg(ate.x())
            .arg(ate.y());
    }
    case 6: {
        const auto p = pontoDoPerfil();
        if (!p)
            return QStringLiteral("no point to remove");
        QTest::mouseClick(form->Image1, Qt::LeftButton, Qt::ControlModifier, *p);
        return QStringLiteral("Ctrl+click at (%1, %2)").arg(p->x()).arg(p->y());
    }
    case 7:
        form->Image1->setFocus();
        QTest::keyClick(form->Image1, Qt::Key_Backspace);
        return QStringLiteral("Backspace on the drawing area");
    default:
        // Drag events wait for the next frame: let it come.
        QTest::qWait(sorteia(20));
        return QStringLiteral("waited");
    }
}

QString SessaoTest::Confere() const
{
    if (const std::string e = ConfereInvariantes(form->Armazem, pontosGerados, copiasGeradas); !e.empty())
        return QString::fromStdString(e);
    if (!erros.isEmpty())
        return QStringLiteral("error box: ") + erros.join(QStringLiteral(" | "));
    const int n = form->Editor->NumPontos();
    if (n < 0 || n > MaxPontosPerfil)
        return QStringLiteral("NumPontos %1").arg(n);
    for (int r = 1; r <= 100; ++r) {
        const QString x = form->Pontos->Cells(1, r), y = form->Pontos->Cells(2, r);
        if (r <= n) {
            const TPontoPerfil& p = form->Editor->Perfil()[std::size_t(r - 1)];
            if (x != QString::number(p.X) || y != QString::number(p.Y))
                return QStringLiteral("Pontos row %1 shows (%2, %3)").arg(r).arg(x, y);
        } else if (!(x.isEmpty() && y.isEmpty()) && !(x == QStringLiteral("-") && y == QStringLiteral("-"))) {
            return QStringLiteral("Pontos row %1 past the profile shows (%2, %3)").arg(r).arg(x, y);
        }
    }
    return {};
}

QString SessaoTest::ConfereListagens() const
{
    if (!form->Editor->Gerado())
        return {};
    if (form->nfaces->text() != QString::number(form->Armazem.NumTriangulos))
        return QStringLiteral("nfaces shows %1 of %2")
            .arg(form->nfaces->text())
            .arg(form->Armazem.NumTriangulos);
    for (int32_t i = 0; i < std::min<int32_t>(form->Armazem.NumVertices, 1000); ++i) {
        const TVertice& v = form->Armazem.Vertices[std::size_t(i)];
        if (form->vert->Cells(1, i + 1) != FloatToStr(v.x) || form->vert->Cells(2, i + 1) != FloatToStr(v.y)
            || form->vert->Cells(3, i + 1) != FloatToStr(v.z))
            return QStringLiteral("vert row %1").arg(i + 1);
    }
    for (int32_t i = 0; i < std::min<int32_t>(form->Armazem.NumTriangulos, 1000); ++i) {
        const TTriangulo& t = form->Armazem.Triangulos[std::size_t(i)];
        if (form->Faces->Cells(1, i + 1) != QString::number(t.V1)
            || form->Faces->Cells(2, i + 1) != QString::number(t.V2)
            || form->Faces->Cells(3, i + 1) != QString::number(t.V3))
            return QStringLiteral("Faces row %1").arg(i + 1);
    }
    return {};
}

void SessaoTest::randomSessionKeepsTheModelWhole()
{
    // A session that stays on solids the window draws quickly (about 6 s here).
    constexpr quint64 SementeDaSuite = 1;
    const bool sorteia = qEnvironmentVariable("ROVEL_SEMENTE") == QLatin1String("aleatoria");
    const quint64 semente = sorteia ? std::random_device()() : Ambiente("ROVEL_SEMENTE", SementeDaSuite);
    const quint64 eventos = Ambiente("ROVEL_EVENTOS", 3000);
    qInfo("seed %llu: ROVEL_SEMENTE=%llu replays this session", semente, semente);
    std::mt19937_64 aleatorio(semente);
    QElapsedTimer relogio;
    relogio.start();
    for (quint64 passo = 0; passo < eventos; ++passo) {
        const QString acao = Acao(aleatorio);
        ObservaGeracoes();
        QString erro = Confere();
        // Every so often, paint now and read the listings as the user sees them.
        if (erro.isEmpty() && passo % 50 == 49) {
            form->GL1->grabFramebuffer();
            erro = ConfereListagens();
        }
        QVERIFY2(erro.isEmpty(),
            qPrintable(QStringLiteral("seed %1, step %2 (%3): %4").arg(semente).arg(passo).arg(acao, erro)));
    }
    qInfo("%llu events in %lld ms; the last solid: %lld points x %lld copies", eventos, relogio.elapsed(),
        static_cast<long long>(pontosGerados), static_cast<long long>(copiasGeradas));

    QFile::remove(dir.filePath(QStringLiteral("points.TXT")));
    form->Graarq->click();
    const std::string erro = ConfereExportacao(form->Armazem, Le(dir.filePath(QStringLiteral("points.TXT"))));
    QVERIFY2(erro.empty(), erro.c_str());
}

void SessaoTest::typedCopyCountOf9999GivesAMillionVertices()
{
    for (int i = 0; i < MaxPontosPerfil; ++i)
        QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(20 + (i * 37) % 200, 2 + (i * 283) / 100));
    QTest::mouseClick(form->Perfis, Qt::LeftButton);
    form->Perfis->selectAll();
    QElapsedTimer relogio;
    relogio.start();
    QTest::keyClicks(form->Perfis, QStringLiteral("9999"));
    const qint64 geracao = relogio.restart();
    QCOMPARE(form->Armazem.NumVertices, 101 * 9999);
    const std::string invariantes = ConfereInvariantes(form->Armazem, 101, 9999);
    QVERIFY2(invariantes.empty(), invariantes.c_str());

    const QImage vista = form->GL1->grabFramebuffer();
    const qint64 pintura = relogio.restart();
    int acesos = 0;
    for (int y = 0; y < vista.height(); ++y)
        for (int x = 0; x < vista.width(); ++x)
            acesos += qGray(vista.pixel(x, y)) > 20;
    QVERIFY(acesos > 1000);
    const QString listagens = ConfereListagens();
    QVERIFY2(listagens.isEmpty(), qPrintable(listagens));

    form->Graarq->click();
    const std::string exportacao
        = ConfereExportacao(form->Armazem, Le(dir.filePath(QStringLiteral("points.TXT"))));
    QVERIFY2(exportacao.empty(), exportacao.c_str());
    rusage uso {};
    getrusage(RUSAGE_SELF, &uso);
    qInfo("typing 9999: %lld ms; one paint of %d triangles: %lld ms; export and read back: %lld ms; peak RSS "
          "%ld MiB",
        geracao, form->Armazem.NumTriangulos, pintura, relogio.elapsed(), uso.ru_maxrss / 1024);
}

QTEST_MAIN(SessaoTest)
#include "sessao_test.moc"
