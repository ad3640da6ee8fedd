// SPDX-License-Identifier: MIT
#include "Aparencia.h"

#include <QApplication>
#include <QProxyStyle>

QFont FonteSans(int Pixels, bool Negrito)
{
    QFont f;
    // Families are tried in list order, and the first one installed is used; the size is in
    // pixels, so it does not scale with the screen's DPI the way a point size would.
    f.setFamilies(
        { QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial") });
    f.setPixelSize(Pixels);
    f.setBold(Negrito);
    return f;
}

QFont FonteTimes(int Pixels)
{
    QFont f;
    f.setFamilies({ QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif") });
    f.setPixelSize(Pixels);
    f.setBold(true);
    return f;
}

namespace {

// Only the check and radio indicator sizes and their label gaps are changed; every other metric
// comes from the style this proxy wraps.
class TEstiloClassico : public QProxyStyle {
public:
    int pixelMetric(PixelMetric Metrica, const QStyleOption* Opcao, const QWidget* Widget) const override
    {
        switch (Metrica) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            return 13;
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing:
            return 3;
        default:
            return QProxyStyle::pixelMetric(Metrica, Opcao, Widget);
        }
    }
};

} // namespace

QStyle* EstiloClassico()
{
    // The static local is built on the first call only, so every later call returns the same style
    // object.
    static QStyle* estilo = [] {
        auto* e = new TEstiloClassico;
        e->setParent(qApp);
        return e;
    }();
    return estilo;
}
