// SPDX-License-Identifier: MIT
// Shared by the window tests: the message boxes the window would show,
// recorded instead of shown, and the window shown and active as a user has it.
#pragma once

#include "Rovelprinc.h"

#include <QList>
#include <QSettings>
#include <QTest>

struct TMensagemVista {
    TTipoMensagem tipo;
    QString texto;
};

// What the window remembers between runs (ui/Preferencias.h), forgotten:
// a test that starts with this meets the window as a fresh install does.
inline void EsquecePreferencias()
{
    QSettings(QStringLiteral("Rovel"), QStringLiteral("Rovel")).clear();
}

// Every message box the window asks for lands in Mensagens; none blocks.
// Unsaved changes to a profile file are discarded without asking, as before
// the window asked (the tests of the question put their own answer).
inline void GravaMensagens(TForm1& Form, QList<TMensagemVista>& Mensagens)
{
    Form.MostraMensagem = [&Mensagens](TTipoMensagem Tipo, const QString& Texto) {
        Mensagens.append({ Tipo, Texto });
    };
    Form.PerguntaSalvar = [](const QString&) { return TRespostaSalvar::Descartar; };
}

// Shows the window and waits until it is exposed and active: focus moves, and
// the clamping of a spin edit on leaving it, need an active window.
[[nodiscard]] inline bool MostraAtiva(TForm1& Form)
{
    Form.show();
    if (!QTest::qWaitForWindowExposed(&Form))
        return false;
    Form.activateWindow();
    return QTest::qWaitForWindowActive(&Form);
}
