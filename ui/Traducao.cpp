// SPDX-License-Identifier: MIT
// The translation lives as long as the application: it is parented to it.
#include "Traducao.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool CarregaTraducoesQt()
{
    auto* traducao = new QTranslator(QCoreApplication::instance());
    if (!traducao->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traducao;
        return false;
    }
    return QCoreApplication::installTranslator(traducao);
}
