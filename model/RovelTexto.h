// SPDX-License-Identifier: MIT
// RovelTexto: what the program tells the user about things it did not write
// itself. The system's reasons for a failed read or write come in Portuguese
// texts of our own, whatever the locale (strerror would answer in English on
// most machines), and text taken from outside (a line of a profile file, a
// file name) is shown with its control bytes escaped and its invisible
// characters named, so that it can neither drive the terminal nor pass for
// something it is not. A failed write is told by EErroArquivo, which every
// writer throws.
#pragma once

#include <QString>

#include <stdexcept>
#include <string_view>

namespace RovelUnit {

// The reason behind errno value Erro, in Portuguese ("permissão negada",
// "disco cheio", ...); an unknown value is named by its number.
QString TextoErroSistema(int Erro);

// Bytes shown as text: valid UTF-8 as it stands, except that bytes below 0x20,
// 0x7F and the C1 controls are written as \xNN, invisible or look-alike
// characters (no-break space, byte order mark, zero-width and direction marks)
// are named between angle brackets, and bytes that are not UTF-8 are written
// as \xNN too.
QString TextoVisivel(std::string_view Bytes);
QString TextoVisivel(const QString& Texto);

// A write that failed: the file name and the system's reason.
class EErroArquivo : public std::runtime_error {
public:
    EErroArquivo(const QString& Arquivo, const QString& Motivo);
    const QString& Arquivo() const { return arquivo; }
    const QString& Motivo() const { return motivo; }
    QString Mensagem() const;

private:
    QString arquivo;
    QString motivo;
};

} // namespace RovelUnit
