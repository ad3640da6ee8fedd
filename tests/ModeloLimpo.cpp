// SPDX-License-Identifier: MIT
// Linked into the model's test programs: before each test the model's
// process-long store goes back to what it held when the program started, so
// the tests pass in any order, in one process or each in its own (as ctest
// runs them; CI also runs each program whole with --gtest_shuffle).
#include "RovelUnit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace RovelUnit;

class ModeloLimpo : public testing::EmptyTestEventListener {
    // The store as the program starts, taken before the first test.
    void OnTestProgramStart(const testing::UnitTest&) override
    {
        vertices = Vertices;
        triangulos = Triangulos;
        contagens = { NumVertices, NumTriangulos, PontosPorCopia };
        vista = { RotacaoX, RotacaoY, RotacaoZ, TranslacaoX, TranslacaoY, TranslacaoZ, CorObjetoR, CorObjetoG,
            CorObjetoB, AnguloVisao };
    }
    void OnTestStart(const testing::TestInfo&) override
    {
        Vertices = vertices;
        Triangulos = triangulos;
        NumVertices = contagens[0];
        NumTriangulos = contagens[1];
        PontosPorCopia = contagens[2];
        int32_t* const campos[] = { &RotacaoX, &RotacaoY, &RotacaoZ, &TranslacaoX, &TranslacaoY, &TranslacaoZ,
            &CorObjetoR, &CorObjetoG, &CorObjetoB, &AnguloVisao };
        for (std::size_t i = 0; i < std::size(campos); ++i)
            *campos[i] = vista[i];
        // The lists changed: anything built from the last ones is stale. The
        // version only ever grows, so a cache cannot take them for an older solid.
        ++VersaoSolido;
        DefineFuncaoAviso({});
    }

    std::vector<TVertice> vertices;
    std::vector<TTriangulo> triangulos;
    std::vector<int32_t> contagens, vista;
};

const bool Registrado = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ModeloLimpo);
    return true;
}();

} // namespace
