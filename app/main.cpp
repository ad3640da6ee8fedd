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
#include <string>
#include <unistd.h>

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
// The window's library by its full path, from the program's own folder: the
// installed place (ROVEL_BIN_PARA_JANELA, relative to the program) or the
// build tree (beside it). A full path needs no search, so neither the
// environment nor a sanitizer's run-time (whose dlopen would search its own
// paths, not the program's RUNPATH) decides which file is loaded.
void* CarregaJanela()
{
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = '\0';
        std::string pasta(exe);
        pasta.erase(pasta.rfind('/') + 1);
        for (const std::string& lugar : { pasta + ROVEL_BIN_PARA_JANELA + "/", pasta })
            if (void* janela = dlopen((lugar + ROVEL_BIBLIOTECA_JANELA).c_str(), RTLD_NOW | RTLD_LOCAL))
                return janela;
    }
    return dlopen(ROVEL_BIBLIOTECA_JANELA, RTLD_NOW | RTLD_LOCAL);
}

int AbreJanela(int argc, char* argv[])
{
    void* janela = CarregaJanela();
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
