// SPDX-License-Identifier: MIT
// Binary glTF through tinygltf: the model (one scene, node, mesh, material,
// a buffer with positions, normals and, with smooth normals, indices) is
// built in memory, as tinygltf requires, and streamed into TEscritor. The
// normals are the face's, or the mesh's smooth ones when it has them.
#include "RovelGlb.h"

#include "RovelEscritor.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <streambuf>

namespace RovelUnit {

namespace {

// An output stream buffer over TEscritor.
class TFluxoEscritor : public std::streambuf {
public:
    explicit TFluxoEscritor(TEscritor& Escritor)
        : escritor(Escritor)
    {
    }

protected:
    std::streamsize xsputn(const char* Dados, std::streamsize N) override
    {
        for (std::streamsize feito = 0; feito < N;) {
            const auto n = std::min<std::streamsize>(N - feito, TEscritor::TamanhoBloco);
            std::memcpy(
                escritor.Reserva(static_cast<std::size_t>(n)), Dados + feito, static_cast<std::size_t>(n));
            feito += n;
        }
        return N;
    }
    int_type overflow(int_type C) override
    {
        if (!traits_type::eq_int_type(C, traits_type::eof()))
            *escritor.Reserva(1) = traits_type::to_char_type(C);
        return traits_type::not_eof(C);
    }

private:
    TEscritor& escritor;
};

// glTF colours are linear; the program's are sRGB.
double Linear(int Componente)
{
    const double c = std::clamp(Componente, 0, 255) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

void PoeFloat(std::vector<unsigned char>& Dados, std::size_t& Posicao, float V)
{
    std::memcpy(Dados.data() + Posicao, &V, sizeof V);
    Posicao += sizeof V;
}

int Acessor(tinygltf::Model& Modelo, int Vista, std::size_t Quantos)
{
    tinygltf::Accessor a;
    a.bufferView = Vista;
    a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    a.count = Quantos;
    a.type = TINYGLTF_TYPE_VEC3;
    Modelo.accessors.push_back(a);
    return static_cast<int>(Modelo.accessors.size() - 1);
}

int Vista(tinygltf::Model& Modelo, std::size_t Inicio, std::size_t Tamanho)
{
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = Inicio;
    v.byteLength = Tamanho;
    v.target = TINYGLTF_TARGET_ARRAY_BUFFER;
    Modelo.bufferViews.push_back(v);
    return static_cast<int>(Modelo.bufferViews.size() - 1);
}

// Flat: each face its own three vertices with the face's normal, positions
// then normals in Dados. Returns the number of vertices.
std::size_t VerticesPlanos(const TMalhaArquivo& Malha, std::vector<unsigned char>& Dados)
{
    const std::vector<TPosicao>& pos = Malha.Posicoes();
    const std::size_t nv = 3 * Malha.Triangulos().size(), bytes = nv * 12;
    Dados.resize(2 * bytes);
    std::size_t p = 0, q = bytes;
    for (const TTriangulo& t : Malha.Triangulos()) {
        TVertice n = Malha.NormalDaFace(t);
        // A face too thin for floats has no direction of its own; any unit
        // vector keeps the file valid.
        if (n == TVertice {})
            n.y = 1;
        for (const int32_t v : { t.V1, t.V2, t.V3 }) {
            const TPosicao& c = pos[static_cast<std::size_t>(v)];
            PoeFloat(Dados, p, c.x);
            PoeFloat(Dados, p, c.y);
            PoeFloat(Dados, p, c.z);
            PoeFloat(Dados, q, static_cast<float>(n.x));
            PoeFloat(Dados, q, static_cast<float>(n.y));
            PoeFloat(Dados, q, static_cast<float>(n.z));
        }
    }
    return nv;
}

// Smooth: a vertex for each vertex and normal (two or more on a crease),
// positions then normals then the corners' indices in Dados, so that corners
// sharing a normal share a vertex. Returns the number of vertices.
std::size_t VerticesSuaves(const TMalhaArquivo& Malha, std::vector<unsigned char>& Dados)
{
    const std::size_t nv = Malha.Normais().size(), bytes = nv * 12;
    Dados.resize(2 * bytes + 12 * Malha.Triangulos().size());
    std::size_t p = 0, q = bytes;
    for (std::size_t l = 0; l < nv; ++l) {
        const TPosicao& c = Malha.Posicoes()[static_cast<std::size_t>(Malha.VerticeDaNormal()[l])];
        const TPosicao& n = Malha.Normais()[l];
        PoeFloat(Dados, p, c.x);
        PoeFloat(Dados, p, c.y);
        PoeFloat(Dados, p, c.z);
        PoeFloat(Dados, q, n.x);
        PoeFloat(Dados, q, n.y);
        PoeFloat(Dados, q, n.z);
    }
    for (const TTriangulo& t : Malha.CantosNormais())
        for (const int32_t l : { t.V1, t.V2, t.V3 }) {
            const auto indice = static_cast<uint32_t>(l);
            std::memcpy(Dados.data() + q, &indice, sizeof indice);
            q += sizeof indice;
        }
    return nv;
}

} // namespace

void EscreveGlb(TEscritor& Escritor, const TMalhaArquivo& Malha, const TDescricaoMalha& Descricao)
{
    tinygltf::Model modelo;
    modelo.asset.version = "2.0";
    modelo.asset.generator = Descricao.Aplicacao.toStdString();
    tinygltf::Buffer buffer;
    const bool suave = !Malha.Normais().empty();
    const std::size_t nv = suave ? VerticesSuaves(Malha, buffer.data) : VerticesPlanos(Malha, buffer.data);
    const std::size_t bytes = nv * 12;
    modelo.buffers.push_back(std::move(buffer));

    const int posicoes = Acessor(modelo, Vista(modelo, 0, bytes), nv);
    const TCaixa caixa = Malha.Caixa();
    modelo.accessors[static_cast<std::size_t>(posicoes)].minValues
        = { caixa.Min.x, caixa.Min.y, caixa.Min.z };
    modelo.accessors[static_cast<std::size_t>(posicoes)].maxValues
        = { caixa.Max.x, caixa.Max.y, caixa.Max.z };
    const int normais = Acessor(modelo, Vista(modelo, bytes, bytes), nv);
    int indices = -1;
    if (suave) {
        const int vista = Vista(modelo, 2 * bytes, 12 * Malha.Triangulos().size());
        modelo.bufferViews[static_cast<std::size_t>(vista)].target = TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER;
        indices = Acessor(modelo, vista, 3 * Malha.Triangulos().size());
        tinygltf::Accessor& a = modelo.accessors[static_cast<std::size_t>(indices)];
        a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
        a.type = TINYGLTF_TYPE_SCALAR;
    }

    tinygltf::Material material;
    material.name = "Rovel";
    const TCorMalha& cor = Descricao.Cor;
    material.pbrMetallicRoughness.baseColorFactor = { Linear(cor.R), Linear(cor.G), Linear(cor.B), 1.0 };
    material.pbrMetallicRoughness.metallicFactor = 0.0;
    material.pbrMetallicRoughness.roughnessFactor = 0.8;
    // An open surface (a lampshade, a bowl) is seen from both sides: a
    // viewer would otherwise cull the faces turned away from it.
    material.doubleSided = !Malha.Fechavel();
    modelo.materials.push_back(material);

    tinygltf::Primitive primitiva;
    primitiva.attributes["POSITION"] = posicoes;
    primitiva.attributes["NORMAL"] = normais;
    primitiva.indices = indices;
    primitiva.material = 0;
    primitiva.mode = TINYGLTF_MODE_TRIANGLES;
    tinygltf::Mesh malha;
    malha.name = Descricao.Nome.toStdString();
    malha.primitives.push_back(primitiva);
    modelo.meshes.push_back(malha);
    tinygltf::Node no;
    no.mesh = 0;
    no.name = malha.name;
    modelo.nodes.push_back(no);
    tinygltf::Scene cena;
    cena.nodes.push_back(0);
    modelo.scenes.push_back(cena);
    modelo.defaultScene = 0;

    TFluxoEscritor fluxo(Escritor);
    std::ostream saida(&fluxo);
    // An error of the escritor (a full disk...) goes on as itself.
    saida.exceptions(std::ostream::badbit);
    tinygltf::TinyGLTF gltf;
    gltf.WriteGltfSceneToStream(&modelo, saida, false, true);
}

} // namespace RovelUnit
