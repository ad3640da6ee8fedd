// SPDX-License-Identifier: MIT
// The window's main, in the library the program loads when the window opens
// (Janela.h): the GL surface format first, then the application, the main
// window (which creates the hidden About box), the profile file named on the
// command line if there is one, and the event loop.
#include "Janela.h"

#include "Rovelprinc.h"
#include "TOGLView.h"
#include "Traducao.h"

#include <QApplication>
#include <QOpenGLContext>
#include <QTimer>

#include <cstdio>

namespace {

// The 3D view draws with OpenGL: on a platform that offers none (Qt's
// offscreen one, a display without a GL driver) its context could not be
// made, and the first paint would run GL calls with no context.
bool TemOpenGL()
{
    QOpenGLContext contexto;
    return contexto.create();
}

} // namespace

int RovelExecutaJanela(int argc, char* argv[])
{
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
