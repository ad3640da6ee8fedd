// SPDX-License-Identifier: MIT
#include "VistaPerfil.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace RovelUnit;

double ArredondaPasso(double V, double Passo)
{
    // Steps are tenths or hundredths of a millimetre times a whole number:
    // counting in hundredths keeps the result the double nearest the decimal.
    // Halves go toward zero, as the unzoomed area's heights always have, so
    // a click there gives the point it gave without the panel.
    const double centesimos = std::round(Passo * 100);
    if (centesimos < 1)
        return V;
    const double q = V / Passo;
    // + 0.0 turns a negative zero into zero, which lists as "0", not "-0".
    return std::copysign(std::ceil(std::abs(q) - 0.5), q) * centesimos / 100 + 0.0;
}

TPontoMm TVistaPerfil::DaTela(QPointF Tela) const
{
    return { (Tela.x() - Origem.x()) / Escala, (Origem.y() - Tela.y()) / Escala };
}

double TVistaPerfil::EscalaMinima(QSizeF Area)
{
    return std::min(1.0, std::max(Area.height(), 1.0) / AlturaMinimaVisivel);
}

void TVistaPerfil::Amplia(double Fator, QPointF Centro, QSizeF Area)
{
    if (!std::isfinite(Fator) || Fator <= 0)
        return;
    const TPontoMm fixo = DaTela(Centro);
    Escala = std::clamp(Escala * Fator, EscalaMinima(Area), EscalaMaxima);
    Origem = { Centro.x() - fixo.X * Escala, Centro.y() + fixo.Y * Escala };
}

TVistaPerfil TVistaPerfil::Inicial(QSizeF Area)
{
    // Height 0 half way down: with whole-millimetre snapping a click gives
    // the height it gave without the panel, H / 2 - y truncated toward zero.
    return { 1, QPointF(0, Area.height() * 0.5) };
}

void TVistaPerfil::Enquadra(std::span<const TPontoCurva> Pontos, QSizeF Area)
{
    if (Pontos.empty()) {
        *this = Inicial(Area);
        return;
    }
    double xMin = 0, xMax = 0; // the axis is always in view
    double yMin = std::numeric_limits<double>::max(), yMax = -yMin;
    for (const TPontoCurva& p : Pontos) {
        xMin = std::min(xMin, p.X);
        xMax = std::max(xMax, p.X);
        yMin = std::min(yMin, p.Y);
        yMax = std::max(yMax, p.Y);
    }
    const double margem = 24; // pixels on each side: the rulers and a point's mark
    const double largura = std::max(xMax - xMin, 1.0), altura = std::max(yMax - yMin, 1.0);
    const double escala
        = std::min((Area.width() - 2 * margem) / largura, (Area.height() - 2 * margem) / altura);
    Escala = std::clamp(escala, EscalaMinima(Area), EscalaMaxima);
    const double centroX = (xMin + xMax) / 2, centroY = (yMin + yMax) / 2;
    Origem = { Area.width() / 2 - centroX * Escala, Area.height() / 2 + centroY * Escala };
}

double TVistaPerfil::PassoMenor(double MinimoPixels) const
{
    double passo = 0.1;
    while (passo * Escala < MinimoPixels && passo < 1e6)
        passo *= 10;
    return passo;
}

TPontoCurva TVistaPerfil::Encaixa(QPointF Tela, double PassoGrade, bool SemGrade) const
{
    const TPontoMm mm = DaTela(Tela);
    const double passo = SemGrade || PassoGrade <= 0 ? 0.01 : PassoGrade;
    TPontoCurva p { ArredondaPasso(mm.X, passo), ArredondaPasso(mm.Y, passo) };
    if (std::abs(Tela.x() - Origem.x()) <= RaioEixo)
        p.X = 0;
    return p;
}

int TVistaPerfil::PontoEm(std::span<const TPontoCurva> Pontos, QPointF Tela) const
{
    int melhor = -1;
    double menor = RaioPonto * RaioPonto;
    for (std::size_t i = 0; i < Pontos.size(); ++i) {
        const QPointF d = ParaTela(Pontos[i]) - Tela;
        const double distancia = d.x() * d.x() + d.y() * d.y();
        if (distancia <= menor) {
            menor = distancia;
            melhor = static_cast<int>(i);
        }
    }
    return melhor;
}
