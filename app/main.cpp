// SPDX-License-Identifier: MIT
// The program main. With arguments the program runs in batch mode, with no
// window and no display (RovelLote.cpp). Without, it loads the window's own
// library and runs the window from there (Janela.h): the program itself links
// Qt Core alone, so batch mode never loads Qt GUI, Qt Widgets or OpenGL.
// "With arguments": with batch mode's own options, or a mistyped option that
// batch mode refuses before any display is needed (PedeLote); Qt's (-style,
// --platform, ...) go to the window. Without the window: main_lote.cpp.
#include "Janela.h"
#include "RovelLote.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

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

// The library is found through the program's own RUNPATH: the private
// library folder once installed, the build folder before. It stays loaded
// until the process ends.
int AbreJanela(int argc, char* argv[])
{
    void* janela = dlopen(ROVEL_BIBLIOTECA_JANELA, RTLD_NOW | RTLD_LOCAL);
    auto* executa = janela ? reinterpret_cast<TExecutaJanela*>(dlsym(janela, NomeExecutaJanela)) : nullptr;
    if (!executa) {
        std::fprintf(stderr,
            "rovel: não foi possível carregar a janela (%s); o modo sem janela (rovel --perfil) "
            "continua disponível. Reinstalar o Rovel deve resolver.\n",
            dlerror());
        return 1;
    }
    return executa(argc, argv);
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
    return AbreJanela(argc, argv);
}
