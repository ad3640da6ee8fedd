// SPDX-License-Identifier: MIT
// Shared by the tests of the real program in a subprocess: rovel run as a
// user runs it from a shell, with no display, optionally under a shell prefix
// (limits set with ulimit, another user through setpriv) and with its
// standard streams where the case needs them.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

struct TResultado {
    int codigo = -1; // the exit status; -1 when a signal ended the program
    QString saida, erro;
    QByteArray saidaBruta, erroBruto; // the streams byte for byte
};

struct TExecucao {
    QStringList Argumentos {};
    QString Pasta {};
    // Shell commands run before the program replaces the shell ("ulimit -f
    // 8"), or a pipeline feeding it ("yes '1 2' |"): the command line is
    // Shell + ' exec rovel "$@"'.
    QString Shell {};
    // Run as this unprivileged uid:gid through setpriv (as root only).
    bool ComoNinguem = false;
    QString SaidaPara {}; // a file for standard output instead of a pipe
    QIODevice::OpenMode ModoSaida = QIODevice::Truncate; // or Append
    QStringList Ambiente {}; // extra VAR=value
};

inline TResultado ExecutaRovel(const TExecucao& E)
{
    QProcess rovel;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const char* tela : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        ambiente.remove(QString::fromLatin1(tela));
    for (const QString& v : E.Ambiente)
        ambiente.insert(v.section('=', 0, 0), v.section('=', 1));
    rovel.setProcessEnvironment(ambiente);
    rovel.setWorkingDirectory(E.Pasta);
    if (!E.SaidaPara.isEmpty())
        rovel.setStandardOutputFile(E.SaidaPara, E.ModoSaida);
    QStringList comando { QStringLiteral(ROVEL_EXE) };
    comando += E.Argumentos;
    if (!E.Shell.isEmpty())
        comando = QStringList {
            QStringLiteral("sh"), QStringLiteral("-c"), E.Shell + QStringLiteral(" exec \"$0\" \"$@\"")
        } + comando;
    if (E.ComoNinguem)
        comando = QStringList { QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
            QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups") }
            + comando;
    rovel.start(comando.takeFirst(), comando);
    EXPECT_TRUE(rovel.waitForFinished(120000)) << E.Argumentos.join(' ').toStdString();
    TResultado r;
    r.codigo = rovel.exitStatus() == QProcess::NormalExit ? rovel.exitCode() : -1;
    r.saidaBruta = rovel.readAllStandardOutput();
    r.saida = QString::fromUtf8(r.saidaBruta);
    r.erroBruto = rovel.readAllStandardError();
    r.erro = QString::fromUtf8(r.erroBruto);
    return r;
}

// A test of batch mode in a folder of its own.
class Lote : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    TResultado Executa(const QStringList& Argumentos)
    {
        return ExecutaRovel({ .Argumentos = Argumentos, .Pasta = dir.path() });
    }
    TResultado Executa(TExecucao Execucao)
    {
        Execucao.Pasta = dir.path();
        return ExecutaRovel(Execucao);
    }
    QString Caminho(const char* Nome) const { return dir.filePath(QString::fromUtf8(Nome)); }
    void Grava(const char* Nome, const QByteArray& Conteudo)
    {
        QFile f(dir.filePath(QString::fromLatin1(Nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Conteudo);
    }
    QByteArray Le(const char* Nome) const
    {
        QFile f(dir.filePath(QString::fromLatin1(Nome)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QStringList Arquivos() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
};
