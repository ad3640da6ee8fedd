// SPDX-License-Identifier: MIT
// A main for the fuzz target without libFuzzer: runs each file named on the
// command line (or each file of each directory named) through the target
// once, so the normal and sanitized suites replay the checked-in corpus and
// every input that once broke something.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Dados, std::size_t Tamanho);

int main(int argc, char** argv)
{
    int executados = 0;
    for (int i = 1; i < argc; ++i) {
        const QFileInfo alvo(QString::fromLocal8Bit(argv[i]));
        QStringList arquivos;
        if (alvo.isDir()) {
            for (const QString& nome : QDir(alvo.filePath()).entryList(QDir::Files, QDir::Name))
                arquivos << QDir(alvo.filePath()).filePath(nome);
        } else {
            arquivos << alvo.filePath();
        }
        for (const QString& caminho : arquivos) {
            QFile f(caminho);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(caminho));
                return 1;
            }
            const QByteArray dados = f.readAll();
            LLVMFuzzerTestOneInput(
                reinterpret_cast<const uint8_t*>(dados.constData()), std::size_t(dados.size()));
            ++executados;
        }
    }
    std::printf("%d inputs replayed\n", executados);
    return executados > 0 ? 0 : 1;
}
