// SPDX-License-Identifier: MIT
// The window's entry, which the program finds in the window's own library
// (librovel_janela.so) and calls only when the window opens: batch mode then
// starts without loading Qt GUI, Qt Widgets or OpenGL at all.
#pragma once

extern "C" {

// Opens the window on the program's arguments (Qt's options, at most one
// profile file, already checked by ConfereArquivosJanela) and runs it;
// returns the exit status. The process has a display (main checked).
using TExecutaJanela = int(int argc, char* argv[]);
__attribute__((visibility("default"))) TExecutaJanela RovelExecutaJanela;
}

// The name the program looks the entry up by.
inline constexpr const char* NomeExecutaJanela = "RovelExecutaJanela";
