// The program main. Batch mode runs when the command line names one of its
// own options (--perfil and the rest, --help, --version: PedeLote in
// RovelLote.h), with no window and no display. Otherwise the arguments are
// Qt's own (-style fusion, a session manager's -session X, ...) and go to the
// window's QApplication: the GL surface format first, then the application,
// the main window (which creates the hidden About box) and the event loop.
// Built without the window (ROVEL_GUI off), batch mode is all there is.
#include "RovelLote.h"

#ifdef ROVEL_JANELA
#include "Rovelprinc.h"
#include "TOGLView.h"
#include "Traducao.h"

#include <QApplication>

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

int ExecutaJanela(int argc, char* argv[])
{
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
    // QApplication has taken the options it knows; anything left is neither
    // Qt's nor batch mode's.
    const QStringList resto = QApplication::arguments().mid(1);
    if (!resto.isEmpty()) {
        std::fprintf(stderr, "rovel: opção desconhecida: %s (rovel --help mostra as opções)\n",
            qPrintable(resto.first()));
        return 2;
    }
    CarregaTraducoesQt();
    TForm1 Form1;
    Form1.show();
    return app.exec();
}

} // namespace
#endif

int main(int argc, char* argv[])
{
#ifdef ROVEL_JANELA
    if (!PedeLote(argc, argv))
        return ExecutaJanela(argc, argv);
#endif
    return ExecutaLote(argc, argv);
}
