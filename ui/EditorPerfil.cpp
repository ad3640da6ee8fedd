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

// The nearest whole millimetre, saturated at the ends of the 32-bit range.
int32_t Inteiro(double V)
{
    return static_cast<int32_t>(std::clamp(std::round(V), -2147483648.0, 2147483647.0));
}

TPontoCurva DoPerfil(const TPontoPerfil& P)
{
    return { double(P.X), double(P.Y) };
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
    if (!Acrescenta(DoPerfil(PontoDoLugar(X, Y)), { X, Y }))
        return false;
    Empilha(QStringLiteral("Novo ponto"), antes, Estado());
    emit Alterado(numPontos - 1);
    return true;
}

bool TEditorPerfil::Acrescenta(TPontoCurva P, QPoint Lugar)
{
    if (numPontos >= MaxPontosPerfil)
        return false;
    const auto i = static_cast<std::size_t>(numPontos);
    Guarda(i, P);
    lugarPontos[i] = Lugar;
    ++numPontos;
    return true;
}

void TEditorPerfil::Guarda(std::size_t I, TPontoCurva P)
{
    curva[I] = P;
    perfil[I] = { Inteiro(P.X), Inteiro(P.Y) };
}

QPoint TEditorPerfil::LugarDoPonto(const TPontoCurva& P) const
{
    return { ColunaDoPonto(Inteiro(P.X)), LinhaDaAltura(area.height(), Inteiro(P.Y)) };
}

bool TEditorPerfil::AcrescentaPontoMm(TPontoCurva P)
{
    const TEstadoPerfil antes = Estado();
    if (!Acrescenta(P, LugarDoPonto(P)))
        return false;
    Empilha(QStringLiteral("Novo ponto"), antes, Estado());
    emit Alterado(numPontos - 1);
    return true;
}

bool TEditorPerfil::DefinePonto(int Indice, double X, double Y)
{
    Q_ASSERT(Indice >= 0 && Indice < numPontos);
    const auto i = static_cast<std::size_t>(Indice);
    if (curva[i].X == X && curva[i].Y == Y)
        return false;
    const TEstadoPerfil antes = Estado();
    pontoArrastado = -1;
    Guarda(i, { X, Y, curva[i].Suave });
    lugarPontos[i] = LugarDoPonto(curva[i]);
    Empilha(QStringLiteral("Editar ponto"), antes, Estado());
    emit Alterado(Indice);
    return true;
}

void TEditorPerfil::AlternaSuave(int Indice)
{
    Q_ASSERT(Indice >= 0 && Indice < numPontos);
    const TEstadoPerfil antes = Estado();
    TEstadoPerfil depois = antes;
    const auto i = static_cast<std::size_t>(Indice);
    depois.Pontos[i].Suave = !depois.Pontos[i].Suave;
    Empilha(depois.Pontos[i].Suave ? QStringLiteral("Ponto suave") : QStringLiteral("Ponto de canto"), antes,
        depois);
    Restaura(depois);
}

bool TEditorPerfil::CurvaSuave() const
{
    if (numPontos < 3)
        return false;
    return std::all_of(
        curva.begin() + 1, curva.begin() + numPontos - 1, [](const TPontoCurva& P) { return P.Suave; });
}

bool TEditorPerfil::DefineCurvaSuave(bool Suave)
{
    const TEstadoPerfil antes = Estado();
    TEstadoPerfil depois = antes;
    for (std::size_t i = 0; i < depois.Pontos.size(); ++i)
        // The ends are always corners; they keep whatever flag they carry.
        if (i > 0 && i + 1 < depois.Pontos.size())
            depois.Pontos[i].Suave = Suave;
    if (depois.MesmosPontos(antes))
        return false;
    Empilha(QStringLiteral("Curva suave"), antes, depois);
    Restaura(depois);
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
    std::vector<TPontoCurva> pontos(Pontos.size());
    std::transform(Pontos.begin(), Pontos.end(), pontos.begin(), DoPerfil);
    return AbreCurva(pontos);
}

int TEditorPerfil::AbreCurva(std::span<const TPontoCurva> Pontos)
{
    Q_ASSERT(Pontos.size() <= perfil.size());
    const TEstadoPerfil antes = Estado(gerado);
    pontoArrastado = -1;
    numPontos = 0;
    int fora = 0;
    for (const TPontoCurva& p : Pontos) {
        const QPoint lugar = LugarDoPonto(p);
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
    const TPontoPerfil p = PontoDoLugar(X, Y);
    Guarda(i, { double(p.X), double(p.Y), curva[i].Suave });
    lugarPontos[i] = { X, Y };
    emit Alterado(pontoArrastado);
    return true;
}

bool TEditorPerfil::ArrastaMm(double X, double Y)
{
    if (pontoArrastado < 0)
        return false;
    const auto i = static_cast<std::size_t>(pontoArrastado);
    if (curva[i].X == X && curva[i].Y == Y)
        return false;
    Guarda(i, { X, Y, curva[i].Suave });
    lugarPontos[i] = LugarDoPonto(curva[i]);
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
    return { std::vector<TPontoCurva>(curva.begin(), curva.begin() + n),
        std::vector<QPoint>(lugarPontos.begin(), lugarPontos.begin() + n), ComGerado };
}

void TEditorPerfil::Restaura(const TEstadoPerfil& Novo)
{
    Q_ASSERT(Novo.Pontos.size() == Novo.Lugares.size() && Novo.Pontos.size() <= perfil.size());
    pontoArrastado = -1;
    numPontos = static_cast<int32_t>(Novo.Pontos.size());
    for (std::size_t i = 0; i < Novo.Pontos.size(); ++i)
        Guarda(i, Novo.Pontos[i]);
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
