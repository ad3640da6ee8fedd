// SPDX-License-Identifier: MIT
// File-system faults made real for any user, root included: a small tmpfs
// that fills up, a read-only bind mount of a directory or of one file. Root
// ignores permission bits, so only a mount stops its writes. The mounts are
// made in a private mount namespace of the test process: they are invisible
// to the rest of the machine and vanish with the process.
//
// Entering the namespace needs CAP_SYS_ADMIN (root), or else a new user
// namespace mapping the user to root, which the kernel grants only to a
// process with one thread: a Qt Test enters it in initMain(), before the
// application starts its threads. Each routine returns an empty string, or
// the reason it could not, for the test to report itself skipped.
#pragma once

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace MontagemPrivada {

namespace Detalhe {

inline QString Erro(const char* Oque)
{
    return QStringLiteral("%1: %2").arg(
        QString::fromLatin1(Oque), QString::fromLocal8Bit(std::strerror(errno)));
}

inline bool Escreve(const char* Arquivo, const QByteArray& Texto)
{
    QFile f(QString::fromLatin1(Arquivo));
    return f.open(QIODevice::WriteOnly) && f.write(Texto) == Texto.size();
}

inline QString EntraAgora()
{
    if (unshare(CLONE_NEWNS) != 0) {
        const QString comoRoot = Erro("unshare(CLONE_NEWNS)");
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return comoRoot + QStringLiteral("; ") + Erro("unshare(CLONE_NEWUSER | CLONE_NEWNS)");
        if (!Escreve("/proc/self/setgroups", "deny")
            || !Escreve("/proc/self/uid_map", QByteArray("0 ") + QByteArray::number(uid) + " 1")
            || !Escreve("/proc/self/gid_map", QByteArray("0 ") + QByteArray::number(gid) + " 1"))
            return QStringLiteral("cannot map the user into the new user namespace");
    }
    // Mounts made from here on must not propagate to the parent namespace.
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return Erro("making / private");
    return {};
}

} // namespace Detalhe

// Enters the private namespace, once per process; later calls return the
// first call's result.
inline QString Entra()
{
    static const QString motivo = Detalhe::EntraAgora();
    return motivo;
}

// Mounts a fresh tmpfs of Bytes (rounded up to whole pages) on Diretorio.
inline QString MontaTmpfs(const QString& Diretorio, qint64 Bytes)
{
    if (QString m = Entra(); !m.isEmpty())
        return m;
    const QByteArray opcoes = "size=" + QByteArray::number(Bytes) + ",mode=0755";
    if (mount("tmpfs", QFile::encodeName(Diretorio).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
            opcoes.constData())
        != 0)
        return Detalhe::Erro("mounting a tmpfs");
    return {};
}

// Makes Caminho (a directory or a file) read-only for everyone: bound onto
// itself, then the binding remounted read-only.
inline QString TornaSomenteLeitura(const QString& Caminho)
{
    if (QString m = Entra(); !m.isEmpty())
        return m;
    const QByteArray c = QFile::encodeName(Caminho);
    if (mount(c.constData(), c.constData(), nullptr, MS_BIND, nullptr) != 0)
        return Detalhe::Erro("bind mount");
    if (mount(nullptr, c.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return Detalhe::Erro("read-only remount");
    return {};
}

// Takes away what MontaTmpfs or TornaSomenteLeitura put on Caminho.
inline void Desmonta(const QString& Caminho)
{
    umount2(QFile::encodeName(Caminho).constData(), MNT_DETACH);
}

} // namespace MontagemPrivada
