// SPDX-License-Identifier: MIT
// The profile's edits and their undo steps. An edit changes the points and
// records its step before it tells the views, so what a view does on
// Alterado (regenerating the solid) comes after the profile is settled.
// Undo and redo put a whole snapshot back and tell the views the same way.
#include "EditorPerfil.h"

#include <QRect>
#include <QUndoStack>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using namespace RovelUnit;

namespace {

// Height above the profile's axis line: half the area's height minus the
// row, truncated toward zero (rows 142 and 143 both give 0 for 285 rows).
int32_t AlturaPerfil(int Altura, int Y)
{
    return static_cast<int32_t>(std::trunc(Altura * 0.5 - Y));
}

// The row a click gives height Y at, AlturaPerfil undone; kept within a
// range the canvas draws (clipped) without overflowing.
int LinhaDaAltura(int Altura, int32_t Y)
{
    const double linha = Y >= 0 ? std::floor(Altura * 0.5 - Y) : std::ceil(Altura * 0.5 - Y);
    return static_cast<int>(std::clamp(linha, -1.0e6, 1.0e6));
}

int ColunaDoPonto(int32_t X)
{
    return std::clamp(X, -1000000, 1000000);
}

} // namespace

TEditorPerfil::TEditorPerfil(QSize Area, QObject* Pai)
    : QObject(Pai)
    , area(Area)
    , pilhaDesfazer(new QUndoStack(this))
{
    // A step is two profiles of at most 101 points: a long session stays small.
    pilhaDesfazer->setUndoLimit(1000);
}

TPontoPerfil TEditorPerfil::PontoDoLugar(int X, int Y) const
{
    return { X, AlturaPerfil(area.height(), Y) };
}

int TEditorPerfil::PontoEm(int X, int Y) const
{
    int melhor = -1;
    int menor = RaioPonto * RaioPonto;
    // The later of two equally near points is drawn on top: it wins.
    for (int i = 0; i < numPontos; ++i) {
        const QPoint d = lugarPontos[static_cast<std::size_t>(i)] - QPoint(X, Y);
        const int distancia = d.x() * d.x() + d.y() * d.y();
        if (distancia <= menor) {
            menor = distancia;
            melhor = i;
        }
    }
    return melhor;
}

bool TEditorPerfil::AcrescentaPonto(int X, int Y)
{
    const TEstadoPerfil antes = Estado();
    if (!Acrescenta(PontoDoLugar(X, Y), { X, Y }))
        return false;
    Empilha(QStringLiteral("Novo ponto"), antes, Estado());
    emit Alterado(numPontos - 1);
    return true;
}

bool TEditorPerfil::Acrescenta(TPontoPerfil P, QPoint Lugar)
{
    if (numPontos >= MaxPontosPerfil)
        return false;
    const auto i = static_cast<std::size_t>(numPontos);
    perfil[i] = P;
    lugarPontos[i] = Lugar;
    ++numPontos;
    return true;
}

void TEditorPerfil::ApagaPonto(int Indice)
{
    Q_ASSERT(Indice >= 0 && Indice < numPontos);
    const TEstadoPerfil antes = Estado();
    TEstadoPerfil depois = antes;
    depois.Pontos.erase(depois.Pontos.begin() + Indice);
    depois.Lugares.erase(depois.Lugares.begin() + Indice);
    // Pushed first: the stack does not redo it, Restaura does.
    Empilha(QStringLiteral("Apagar ponto"), antes, depois);
    Restaura(depois);
}

void TEditorPerfil::Limpa()
{
    const TEstadoPerfil antes = Estado(gerado);
    pontoArrastado = -1;
    numPontos = 0;
    gerado = false;
    RegistraEdicao(QStringLiteral("Limpar"), antes);
    emit GeracaoDescartada();
    emit Alterado(-1);
}

int TEditorPerfil::AbrePerfil(std::span<const TPontoPerfil> Pontos)
{
    Q_ASSERT(Pontos.size() <= perfil.size());
    const TEstadoPerfil antes = Estado(gerado);
    pontoArrastado = -1;
    numPontos = 0;
    int fora = 0;
    for (const TPontoPerfil& p : Pontos) {
        const QPoint lugar(ColunaDoPonto(p.X), LinhaDaAltura(area.height(), p.Y));
        fora += !QRect(QPoint(), area).contains(lugar);
        Acrescenta(p, lugar);
    }
    gerado = false;
    RegistraEdicao(QStringLiteral("Abrir perfil"), antes);
    emit GeracaoDescartada();
    emit Alterado(-1);
    return fora;
}

void TEditorPerfil::ComecaArrasto(int Indice)
{
    Q_ASSERT(Indice >= 0 && Indice < numPontos);
    pontoArrastado = Indice;
    antesArrasto = Estado();
}

bool TEditorPerfil::Arrasta(int X, int Y)
{
    if (pontoArrastado < 0)
        return false;
    // The point stays on the drawing area, as a click would place it.
    X = std::clamp(X, 0, area.width() - 1);
    Y = std::clamp(Y, 0, area.height() - 1);
    const auto i = static_cast<std::size_t>(pontoArrastado);
    if (lugarPontos[i] == QPoint(X, Y))
        return false;
    perfil[i] = PontoDoLugar(X, Y);
    lugarPontos[i] = { X, Y };
    emit Alterado(pontoArrastado);
    return true;
}

void TEditorPerfil::TerminaArrasto()
{
    if (pontoArrastado < 0)
        return;
    pontoArrastado = -1;
    // The whole drag is one step; the views have followed it all along.
    TEstadoPerfil depois = Estado();
    if (!depois.MesmosPontos(antesArrasto))
        Empilha(QStringLiteral("Mover ponto"), std::move(antesArrasto), std::move(depois));
}

TEstadoPerfil TEditorPerfil::Estado(std::optional<bool> ComGerado) const
{
    const auto n = static_cast<std::size_t>(numPontos);
    return { std::vector<TPontoPerfil>(perfil.begin(), perfil.begin() + n),
        std::vector<QPoint>(lugarPontos.begin(), lugarPontos.begin() + n), ComGerado };
}

void TEditorPerfil::Restaura(const TEstadoPerfil& Novo)
{
    Q_ASSERT(Novo.Pontos.size() == Novo.Lugares.size() && Novo.Pontos.size() <= perfil.size());
    pontoArrastado = -1;
    numPontos = static_cast<int32_t>(Novo.Pontos.size());
    std::copy(Novo.Pontos.begin(), Novo.Pontos.end(), perfil.begin());
    std::copy(Novo.Lugares.begin(), Novo.Lugares.end(), lugarPontos.begin());
    if (Novo.Gerado)
        gerado = *Novo.Gerado;
    if (Novo.Gerado == false)
        emit GeracaoDescartada();
    emit Alterado(-1);
}

// The change has been made: the command only keeps both ends of it.
void TEditorPerfil::Empilha(const QString& Texto, TEstadoPerfil Antes, TEstadoPerfil Depois)
{
    pilhaDesfazer->push(new TComandoPerfil(
        Texto, std::move(Antes), std::move(Depois), [this](const TEstadoPerfil& e) { Restaura(e); }));
}

// "Limpar" and opening a profile: a step only when the points or the solid
// shown changed, so clearing an empty drawing leaves nothing to undo.
void TEditorPerfil::RegistraEdicao(const QString& Texto, TEstadoPerfil Antes)
{
    TEstadoPerfil depois = Estado(Antes.Gerado ? std::optional<bool>(gerado) : std::nullopt);
    if (depois.MesmosPontos(Antes) && depois.Gerado == Antes.Gerado)
        return;
    Empilha(Texto, std::move(Antes), std::move(depois));
}
