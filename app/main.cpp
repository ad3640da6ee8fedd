// The program main. With arguments the program runs in batch mode, with no
// window and no display (RovelLote.cpp). Without, the GL surface format
// first, then the application, the main window (which creates the hidden
// About box) and the event loop.
#include "RovelLote.h"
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

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1)
        return ExecutaLote(argc, argv);
    if (!TemTela()) {
        std::fputs("rovel: nenhuma tela disponível (DISPLAY não definido); "
                   "o Rovel precisa de uma sessão gráfica.\n",
            stderr);
        return 1;
    }
    TOGLView::DefineFormatoPadrao();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rovel"));
    CarregaTraducoesQt();
    TForm1 Form1;
    Form1.show();
    return app.exec();
}
