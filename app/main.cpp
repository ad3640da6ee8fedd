// SPDX-License-Identifier: MIT
// The program main. With arguments the program runs in batch mode, with no
// window and no display (RovelLote.cpp). Without, the GL surface format
// first, then the application, the main window (which creates the hidden
// About box), the profile file named on the command line if there is one,
// and the event loop.
// "With arguments": with batch mode's own options, or a mistyped option that
// batch mode refuses before any display is needed (PedeLote); Qt's (-style,
// --platform, ...) go to the application. Without the window: main_lote.cpp.
#include "RovelLote.h"
#include "Rovelprinc.h"
#include "TOGLView.h"
#include "Traducao.h"

#include <QApplication>
#include <QOpenGLContext>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// Without a display the platform layer would abort; say so plainly instead.
bool TemTela()
{
    const auto definida = [](const char* nome) {
        const char* v = std::getenv(nome);
        return v && *v;
    };
    return definida("QT_QPA_PLATFORM") || definida("DISPLAY") || definida("WAYLAND_DISPLAY");
}

// The 3D view draws with OpenGL: on a platform that offers none (Qt's
// offscreen one, a display without a GL driver) its context could not be
// made, and the first paint would run GL calls with no context.
bool TemOpenGL()
{
    QOpenGLContext contexto;
    return contexto.create();
}

} // namespace

int main(int argc, char* argv[])
{
    PreparaProcesso();
    if (PedeLote(argc, argv))
        return ExecutaLote(argc, argv);
    if (const int estado = ConfereArquivosJanela(argc, argv))
        return estado;
    if (!TemTela()) {
        std::fputs("rovel: nenhuma tela disponível (DISPLAY não definido); "
                   "o Rovel precisa de uma sessão gráfica.\n",
            stderr);
        return 1;
    }
    TOGLView::DefineFormatoPadrao();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rovel"));
    QApplication::setApplicationVersion(QStringLiteral(ROVEL_VERSAO));
    // Qt has taken its options; what is left is a profile file, or an option
    // neither Qt's nor batch mode's.
    const QStringList resto = app.arguments().mid(1);
    for (const QString& arg : resto)
        if (arg.startsWith(QLatin1Char('-'))) {
            std::fprintf(stderr, "rovel: opção desconhecida: %s (rovel --help mostra as opções)\n",
                arg.toLocal8Bit().constData());
            return 2;
        }
    if (!TemOpenGL()) {
        std::fprintf(stderr, "rovel: a tela (%s) não oferece OpenGL, de que a vista 3D precisa.\n",
            QGuiApplication::platformName().toLocal8Bit().constData());
        return 1;
    }
    CarregaTraducoesQt();
    TForm1 Form1;
    Form1.show();
    // Opened once the event loop runs, so that a message box about a bad
    // file shows over the window, as it does for "Abrir perfil...".
    if (!resto.isEmpty())
        QTimer::singleShot(
            0, &Form1, [&Form1, arquivo = resto.front()] { Form1.AbreArquivoPerfil(arquivo); });
    return app.exec();
}
