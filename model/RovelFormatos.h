// SPDX-License-Identifier: MIT
// RovelFormatos: the file formats the solid is written in, described once.
// Batch mode's options and messages, the export dialog's file types and the
// writers all read this table: a new format is a row here and its writer.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace RovelUnit {

enum class TFormatoMalha { Texto, Stl, Obj, Ply, Tmf, Glb };

// The text file's name, as "Arquivar" writes it.
inline constexpr const char* NomeArquivoExportacao = "points.TXT";

// Which axis of the file is up (the axis of revolution).
enum class TEixo { Y, Z };

struct TDadosFormato {
    TFormatoMalha Formato;
    // --formato's value and the file suffix ("stl").
    const char* Nome;
    // What the format is, as the export dialog's file type and the help say it.
    const char* Descricao;
    // What its readers expect: slicers and 3MF take Z as up and a unit as a
    // millimetre; glTF takes Y as up, in metres; OBJ and PLY are read as Z-up
    // by the slicers (PrusaSlicer lays a Y-up OBJ on its side) and PLY by
    // Blender, which turns no PLY's axes.
    TEixo Eixo;
    double Escala;
    // Keeps a normal for each vertex, so it can carry smooth normals.
    bool NormaisPorVertice;
    // Its writer goes back to fill in what it wrote before (3MF's zip).
    bool ComBusca;
};

inline constexpr TDadosFormato Formatos[] = {
    { TFormatoMalha::Texto, "txt", "o mesmo \"points.TXT\" do botão Arquivar, gerado como a janela o gera",
        TEixo::Y, 1.0, false, false },
    { TFormatoMalha::Stl, "stl", "STL binário", TEixo::Z, 1.0, false, false },
    { TFormatoMalha::Obj, "obj", "Wavefront OBJ", TEixo::Z, 1.0, true, false },
    { TFormatoMalha::Ply, "ply", "PLY binário", TEixo::Z, 1.0, true, false },
    { TFormatoMalha::Tmf, "3mf", "3MF", TEixo::Z, 1.0, false, true },
    { TFormatoMalha::Glb, "glb", "glTF binário", TEixo::Y, 0.001, true, false },
};

// The mesh formats: every row but the text file's, which is written from the
// window's own solid.
inline constexpr std::span<const TDadosFormato> FormatosMalha = std::span(Formatos).subspan(1);

const TDadosFormato& DadosDoFormato(TFormatoMalha Formato);

// The row whose Nome is Nome, whatever its case ("STL" is stl).
std::optional<TDadosFormato> FormatoDoNome(const QString& Nome);

// The names of Lista's formats that Condicao accepts, as a Portuguese list:
// "obj, ply e glb" (with Juncao " ou " in place of " e ", and each name after
// Prefixo, ".obj", when asked).
template <typename TCondicao>
QString ListaDeNomes(std::span<const TDadosFormato> Lista, TCondicao&& Condicao, const char* Juncao = " e ",
    const char* Prefixo = "")
{
    QStringList nomes;
    for (const TDadosFormato& f : Lista)
        if (Condicao(f))
            nomes << QLatin1String(Prefixo) + QLatin1String(f.Nome);
    if (nomes.size() < 2)
        return nomes.join(QString());
    const QString ultimo = nomes.takeLast();
    return nomes.join(QStringLiteral(", ")) + QLatin1String(Juncao) + ultimo;
}

} // namespace RovelUnit
