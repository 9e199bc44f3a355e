// The text formats the renderer reads: .mesh.json and .mat.json, and what bad files give.
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace es {
namespace {

TEST(MeshFile, ReadsATriangleAndComputesMissingNormals) {
    auto m =
        Mesh::FromJson(R"({"positions": [0,0,0, 0,1,0, 1,0,0], "indices": [0,1,2], "uvs": [0,0, 0,1, 1,0]})",
                       "tri.mesh.json");
    ASSERT_EQ(m->positions.size(), 3u);
    EXPECT_EQ(m->TriangleCount(), 1);
    // cross((0,1,0), (1,0,0)) = -z: the triangle faces -z.
    EXPECT_NEAR(m->normals[0].z, -1.0f, 1e-5f);
    EXPECT_EQ(m->bounds().max(), Vec3(1, 1, 0));
}

struct BadMesh {
    const char* json;
    const char* expect; // part of the message
};

class BadMeshFiles : public ::testing::TestWithParam<BadMesh> {};

// The exception is caught by hand because the text matters as well as the type: it has to hold
// both the file name passed to FromJson and the row's own fragment. FAIL() leaves the test when
// nothing was thrown.
TEST_P(BadMeshFiles, AreRefusedWithWhereAndWhat) {
    try {
        Mesh::FromJson(GetParam().json, "bad.mesh.json");
        FAIL() << "accepted " << GetParam().json;
    } catch (const std::runtime_error& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("bad.mesh.json"), std::string::npos) << what;
        EXPECT_NE(what.find(GetParam().expect), std::string::npos) << what;
    }
}

// Places in the messages count from zero. Three vertices allow the indices 0 to 2, so the 3 at the
// last place is reported as /indices/2. Five position numbers do not divide into groups of 3, and
// two uv numbers make one pair where three vertices need three.
INSTANTIATE_TEST_SUITE_P(
    MeshFile, BadMeshFiles,
    ::testing::Values(BadMesh{"[1,2]", "not a JSON object"},
                      BadMesh{"{\"indices\":[0,1,2]}", "/positions is missing"},
                      BadMesh{R"({"positions":[0,0,0,1,1,1,2,2,2],"indices":[0,1,3]})", "/indices/2"},
                      BadMesh{R"({"positions":[0,0,0,1,1],"indices":[0,1,2]})", "groups of 3"},
                      BadMesh{R"({"positions":[0,0,0,1,1,1,2,2,2],"indices":[0,1,2],"uvs":[0,0]})",
                              "/uvs has 1"},
                      BadMesh{R"({"positions":[0,"x",0],"indices":[]})", "/positions/1"}));

// Twelve triangles are a box's six faces of two. The second Load has to return a box too, without
// a second log line.
TEST(MeshFile, MissingFileIsReportedOnceAndGivesAVisibleBox) {
    Log::ClearLines();
    std::string path = "/nonexistent/mesh_for_render_test.mesh.json";
    auto a = Mesh::Load(path);
    auto b = Mesh::Load(path);
    EXPECT_EQ(Log::Count(path), 1);
    EXPECT_EQ(a->TriangleCount(), 12);
    EXPECT_EQ(b->TriangleCount(), 12);
}

TEST(MaterialFile, ReadsShaderModeAndProperties) {
    std::vector<std::string> asked;
    // Records what the material asks for, so the test can see that the path arrives exactly as the
    // JSON spells it.
    auto loader = [&](const std::string& p) {
        asked.push_back(p);
        return Texture::White();
    };
    auto m = Material::FromJson(R"({"shader": "Lit", "renderMode": "transparent",
        "properties": {"_Color": [1, 0.5, 0], "_AlbedoColor": "#FF000080", "_Dissolve": 0.25, "_MainTex": "Textures/Stone"}})",
                                "stone.mat.json", loader);
    EXPECT_EQ(m->shader, "Lit");
    EXPECT_EQ(m->renderMode, RenderMode::Transparent);
    // Three numbers are enough for a colour; alpha then becomes 1.
    EXPECT_EQ(m->color(), Color(1, 0.5f, 0, 1));
    // The last two hex digits are alpha: 80 is 128 of 255.
    EXPECT_NEAR(m->GetColor("_AlbedoColor").a, 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Dissolve"), 0.25f);
    EXPECT_EQ(m->mainTexture(), Texture::White());
    EXPECT_EQ(asked, std::vector<std::string>{"Textures/Stone"});
    // With no renderMode given, the Additive shader brings its own mode.
    EXPECT_EQ(Material::FromJson(R"({"shader": "Additive"})", "fx.mat.json", loader)->renderMode,
              RenderMode::Additive);
}

TEST(MaterialFile, BadValuesNameTheirPlace) {
    const char* bad[][2] = {{R"({"shader": "Glow"})", "/shader"},
                            {R"({"renderMode": "dim"})", "/renderMode"},
                            {R"({"properties": {"_Color": [1, 2]}})", "/properties/_Color"},
                            {R"({"properties": {"_Color": "#12"}})", "/properties/_Color"},
                            {R"({"properties": {"_Dissolve": true}})", "/properties/_Dissolve"}};
    for (auto& b : bad) {
        try {
            // The null loader is enough here, as no row names a texture.
            Material::FromJson(b[0], "m.mat.json", nullptr);
            // Unlike FAIL(), this carries on, so one accepted row does not hide the rows after it.
            ADD_FAILURE() << "accepted " << b[0];
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(b[1]), std::string::npos) << e.what();
        }
    }
}

TEST(Material, CloneIsIndependentOfItsOriginal) {
    Material a("Lit");
    a.color(Color::Red());
    a.SetFloat("_Dissolve", 0.1f);
    auto b = a.Clone();
    b->color(Color::Blue());
    b->SetFloat("_Dissolve", 0.9f);
    EXPECT_EQ(a.color(), Color::Red());
    EXPECT_FLOAT_EQ(a.GetFloat("_Dissolve"), 0.1f);
    EXPECT_NE(a.Id(), b->Id());
    // Wrong kind reads as the fallback.
    EXPECT_FLOAT_EQ(a.GetFloat("_Color", 7), 7.0f);
}

TEST(TextureFile, KnowsItsSizeAtOnceAndDecodesItsPixelsWhenFirstAskedFor) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(::testing::TempDir()) / "es-texture-file";
    fs::create_directories(dir);
    Image img;
    img.width = 3;
    img.height = 2;
    img.pixels.assign(3 * 2 * 4, 0);
    // Pixels are four bytes, row by row: (1, 1) is pixel 1 * 3 + 1 = 4, and + 1 picks its green
    // byte, number 17.
    img.pixels[4 * 4 + 1] = 200; // (1, 1) green
    ASSERT_TRUE(img.WritePng((dir / "small.png").string()));
    auto t = Texture::Load((dir / "small.png").string());
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->height(), 2);
    // Has to come before image(), which does the decoding.
    EXPECT_FALSE(t->IsDecoded());
    EXPECT_EQ(t->image().At(1, 1, 1), 200);
    EXPECT_TRUE(t->IsDecoded());
    EXPECT_FALSE(t->IsFallback());

    // A file that is no image is refused at load; one whose pixels are broken turns magenta on use.
    std::ofstream(dir / "junk.png") << "not a png";
    std::string error;
    EXPECT_EQ(Texture::TryLoad((dir / "junk.png").string(), &error), nullptr);
    EXPECT_FALSE(error.empty());
    std::string bytes;
    {
        std::ifstream in(dir / "small.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A PNG's signature and header chunk take 33 bytes, so 40 keep the size readable and cut the
    // data that follows. The temporary stream closes at the end of the statement, before Load
    // opens the file.
    std::ofstream(dir / "cut.png", std::ios::binary) << bytes.substr(0, 40); // header only
    auto cut = Texture::Load((dir / "cut.png").string());
    EXPECT_EQ(cut->width(), 3);
    EXPECT_TRUE(cut->IsFallback());
    EXPECT_EQ(cut->image().At(0, 0, 0), 255);
    fs::remove_all(dir);
}

TEST(FontFile, ShippedFontMeasuresAndMissingFontFallsBackToIt) {
    // Set before Default() is asked for, since the fallback below is compared with that font.
    Font::SetDefaultFontPath(ES_RESOURCES_DIR "/Fonts/DejaVuSans-Bold.ttf");
    FontPtr def = Font::Default();
    ASSERT_FALSE(def->IsFallback());
    Vec2 one = def->Measure("Fire", 32), two = def->Measure("Fire\nWater", 32);
    EXPECT_GT(one.x, 32.0f);
    EXPECT_NEAR(one.x * 2, def->Measure("Fire", 64).x, 0.01f);
    EXPECT_NEAR(two.y, 2 * one.y, 0.01f);
    EXPECT_GT(def->Measure("Water", 32).x, one.x * 0.9f);
    // Characters outside the atlas measure as '?'; a cut UTF-8 sequence does not run past the end.
    EXPECT_FLOAT_EQ(def->LineWidth("\xE2\x82\xAC", 32), def->LineWidth("?", 32));
    // Two bytes of a three-byte sequence: the string ends where the third is expected, and the
    // pair counts as one '?'.
    EXPECT_FLOAT_EQ(def->LineWidth("\xE2\x82", 32), def->LineWidth("?", 32));
    EXPECT_FLOAT_EQ(def->LineWidth("\xC3\xA9", 32), def->LineWidth("\xC3\xA9", 32)); // é is in the atlas
    EXPECT_NE(def->LineWidth("\xC3\xA9", 32), def->LineWidth("?", 32));

    Log::ClearLines();
    std::string path = "/nonexistent/font_for_render_test.ttf";
    EXPECT_EQ(Font::Load(path), def);
    Font::Load(path);
    EXPECT_EQ(Log::Count(path), 1);
}

} // namespace
} // namespace es
