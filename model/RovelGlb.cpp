// SPDX-License-Identifier: MIT
// Binary glTF through tinygltf: the model (one scene, node, mesh, material,
// a buffer with positions, normals and, with smooth normals, indices) is
// described to tinygltf, which writes its JSON. tinygltf would also want the
// buffer's bytes in a vector of its own, and copies that vector once more as
// it writes: a second and third copy of the mesh. So it is given a buffer of
// one byte, its JSON is taken from what it writes and given the buffer's
// true length, and the file is put together here (the container's header,
// the JSON chunk, the binary chunk written straight from the mesh), as
// tinygltf lays it out. The normals are the face's, or the mesh's smooth
// ones when it has them.
#include "RovelGlb.h"

#include "RovelEscritor.h"
#include "RovelNormal.h"

#include <tiny_gltf.h>

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>

namespace RovelUnit {

namespace {

// glTF colours are linear; the program's are sRGB.
double Linear(int Componente)
{
    const double c = std::clamp(Componente, 0, 255) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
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

// The JSON tinygltf writes for the model Conteudo describes, with a buffer
// of Conteudo.Bytes bytes.
std::string JsonDoModelo(const TConteudoGlb& Conteudo, const TDescricaoMalha& Descricao)
{
    tinygltf::Model modelo;
    modelo.asset.version = "2.0";
    modelo.asset.generator = Descricao.Aplicacao.toStdString();
    tinygltf::Buffer buffer;
    buffer.data.resize(1);
    modelo.buffers.push_back(std::move(buffer));

    const std::size_t nv = Conteudo.NumVertices, bytes = nv * 12;
    const int posicoes = Acessor(modelo, Vista(modelo, 0, bytes), nv);
    const TCaixa& caixa = Conteudo.Caixa;
    modelo.accessors[static_cast<std::size_t>(posicoes)].minValues
        = { caixa.Min.x, caixa.Min.y, caixa.Min.z };
    modelo.accessors[static_cast<std::size_t>(posicoes)].maxValues
        = { caixa.Max.x, caixa.Max.y, caixa.Max.z };
    const int normais = Acessor(modelo, Vista(modelo, bytes, bytes), nv);
    int indices = -1;
    if (Conteudo.NumIndices > 0) {
        const int vista = Vista(modelo, 2 * bytes, 4 * Conteudo.NumIndices);
        modelo.bufferViews[static_cast<std::size_t>(vista)].target = TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER;
        indices = Acessor(modelo, vista, Conteudo.NumIndices);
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
    material.doubleSided = !Conteudo.Fechavel;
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

    std::ostringstream saida;
    tinygltf::TinyGLTF gltf;
    gltf.WriteGltfSceneToStream(&modelo, saida, false, true);
    // The JSON chunk: its length at byte 12, its text from byte 20, padded
    // with spaces.
    const std::string glb = saida.str();
    uint32_t tamanho = 0;
    if (glb.size() >= 20)
        std::memcpy(&tamanho, glb.data() + 12, sizeof tamanho);
    std::string json = glb.substr(std::min<std::size_t>(20, glb.size()), tamanho);
    json.erase(json.find_last_not_of(' ') + 1);
    constexpr std::string_view Provisorio = "\"buffers\":[{\"byteLength\":1}]";
    const std::size_t onde = json.find(Provisorio);
    if (onde == std::string::npos || json.find(Provisorio, onde + 1) != std::string::npos)
        return {};
    json.replace(
        onde, Provisorio.size(), "\"buffers\":[{\"byteLength\":" + std::to_string(Conteudo.Bytes()) + "}]");
    return json;
}

char* PoePosicaoGlb(char* P, const TPosicao& V)
{
    P = TEscritor::PoeLE(P, V.x);
    P = TEscritor::PoeLE(P, V.y);
    return TEscritor::PoeLE(P, V.z);
}

} // namespace

char* PoeNormalGlb(char* P, const TPosicao& A, const TPosicao& B, const TPosicao& C)
{
    TVertice n;
    CalculaNormal({ A.x, A.y, A.z }, { B.x, B.y, B.z }, { C.x, C.y, C.z }, n);
    // A face too thin for floats has no direction of its own; any unit
    // vector keeps the file valid.
    if (n == TVertice {})
        n.y = 1;
    const TPosicao f { static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z) };
    return PoePosicaoGlb(PoePosicaoGlb(PoePosicaoGlb(P, f), f), f);
}

char* PoeCantosGlb(char* P, const TPosicao& A, const TPosicao& B, const TPosicao& C)
{
    return PoePosicaoGlb(PoePosicaoGlb(PoePosicaoGlb(P, A), B), C);
}

void EscreveGlbEmPartes(TEscritor& Escritor, const TConteudoGlb& Conteudo, const TDescricaoMalha& Descricao,
    const std::function<void()>& EscreveBinario)
{
    const std::string json = JsonDoModelo(Conteudo, Descricao);
    if (json.empty())
        throw EErroArquivo(QFileInfo(Escritor.NomeArquivo()).absoluteFilePath(),
            QStringLiteral("glTF: a biblioteca tinygltf escreveu um modelo que o Rovel não reconhece"));
    const auto resto = [](std::size_t N) { return static_cast<uint32_t>((4 - N % 4) % 4); };
    const auto tamanhoJson = static_cast<uint32_t>(json.size()) + resto(json.size());
    const std::size_t bytes = Conteudo.Bytes();
    const auto tamanhoBinario = static_cast<uint32_t>(bytes) + resto(bytes);
    char* p = Escritor.Reserva(20);
    std::memcpy(p, "glTF", 4);
    p = TEscritor::PoeLE(p + 4, uint32_t { 2 });
    p = TEscritor::PoeLE(p, 12 + 8 + tamanhoJson + (bytes > 0 ? 8 + tamanhoBinario : 0));
    p = TEscritor::PoeLE(p, tamanhoJson);
    TEscritor::PoeLE(p, uint32_t { 0x4E4F534A });
    Escritor.Dados(json.data(), json.size());
    Escritor.Texto(std::string(resto(json.size()), ' '));
    if (bytes == 0)
        return;
    p = TEscritor::PoeLE(Escritor.Reserva(8), tamanhoBinario);
    TEscritor::PoeLE(p, uint32_t { 0x004E4942 });
    EscreveBinario();
    Escritor.Texto(std::string(resto(bytes), '\0'));
}

void EscreveGlb(TEscritor& Escritor, const TMalhaArquivo& Malha, const TDescricaoMalha& Descricao)
{
    const bool suave = !Malha.Normais().empty();
    const std::vector<TPosicao>& pos = Malha.Posicoes();
    const std::size_t nt = Malha.Triangulos().size();
    const TConteudoGlb conteudo { .NumVertices = suave ? Malha.Normais().size() : 3 * nt,
        .NumIndices = suave ? 3 * nt : 0,
        .Caixa = Malha.Caixa(),
        .Fechavel = Malha.Fechavel() };
    auto canto = [&pos](int32_t V) -> const TPosicao& { return pos[static_cast<std::size_t>(V)]; };
    EscreveGlbEmPartes(Escritor, conteudo, Descricao, [&] {
        if (!suave) {
            // Each face its own three vertices with the face's normal:
            // positions, then normals.
            for (const TTriangulo& t : Malha.Triangulos())
                PoeCantosGlb(Escritor.Reserva(36), canto(t.V1), canto(t.V2), canto(t.V3));
            for (const TTriangulo& t : Malha.Triangulos())
                PoeNormalGlb(Escritor.Reserva(36), canto(t.V1), canto(t.V2), canto(t.V3));
            return;
        }
        // A vertex for each vertex and normal (two or more on a crease), so
        // that corners sharing a normal share a vertex: positions, normals,
        // then the corners' indices.
        for (const int32_t v : Malha.VerticeDaNormal())
            PoePosicaoGlb(Escritor.Reserva(12), canto(v));
        for (const TPosicao& n : Malha.Normais())
            PoePosicaoGlb(Escritor.Reserva(12), n);
        for (const TTriangulo& t : Malha.CantosNormais()) {
            char* p = TEscritor::PoeLE(Escritor.Reserva(12), static_cast<uint32_t>(t.V1));
            TEscritor::PoeLE(TEscritor::PoeLE(p, static_cast<uint32_t>(t.V2)), static_cast<uint32_t>(t.V3));
        }
    });
}

} // namespace RovelUnit
