// The render components in a world: copy-on-write materials, content loading, and a frame drawn by
// the RenderSystem from Camera::main.
#include "RenderFixture.h"

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

#include <filesystem>
#include <fstream>

namespace es::test {
namespace {

namespace fs = std::filesystem;

// Tests the render components from single fields up to finished frames. The material test needs
// only a World, the content tests load meshes, materials and templates from a temporary resources
// folder, and the frame tests let World::Step run the RenderSystem and then count pixels read back
// from the offscreen renderer. The default renderer, the resources root and the asset cache are
// shared by the whole process, so the fixtures set them up before a test and undo them after it.
// The last test steps a world with no renderer at all.
TEST(MeshRendererMaterial, MaterialIsCopiedOnFirstUseAndLeavesTheSharedAssetAlone) {
    World world;
    auto asset = std::make_shared<Material>("Lit");
    asset->color(Color::White());
    auto* a = world.CreateObject("A")->AddComponent<MeshRenderer>();
    auto* b = world.CreateObject("B")->AddComponent<MeshRenderer>();
    a->sharedMaterial = b->sharedMaterial = asset;
    // Until material() is called, the shared asset itself is drawn, with no copy made.
    EXPECT_EQ(a->DrawnMaterial(), asset.get());

    // The first call makes this renderer's own copy. Painting it red must leave the asset, and B
    // which still draws the asset, white.
    Material* own = a->material();
    own->color(Color::Red());
    EXPECT_EQ(a->material(), own) << "later calls give the same copy";
    EXPECT_EQ(a->DrawnMaterial(), own);
    EXPECT_EQ(asset->color(), Color::White());
    EXPECT_EQ(b->DrawnMaterial(), asset.get());
    EXPECT_EQ(b->DrawnMaterial()->color(), Color::White());
    // The copy sits beside the shared material and doesn't replace it, which is what lets
    // ResetMaterial go back to it.
    EXPECT_EQ(a->sharedMaterial, asset);

    auto* c = world.CreateObject("C")->AddComponent<MeshRenderer>();
    EXPECT_EQ(c->DrawnMaterial()->color(), Color(1, 0, 1, 1)) << "no material at all shows magenta";
    EXPECT_EQ(c->material()->shader, "Lit") << "no shared material: material() makes a default one";

    // Drops the copy, so the shared asset is drawn again.
    a->ResetMaterial();
    EXPECT_EQ(a->DrawnMaterial(), asset.get());
}

// A resources root of its own, with a mesh, a material that names a missing texture, and a template.
class RenderContent : public ::testing::Test {
protected:
    // Builds the folder from nothing. The component types are registered first, since templates
    // find them by name, and the root is switched last, when the files are in place.
    void SetUp() override {
        RegisterRenderTypes();
        // The process id keeps test runs at the same time out of each other's folders; the removal
        // below clears what an earlier run with the same id left.
        root = fs::temp_directory_path() / ("es_render_content_test_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Meshes");
        fs::create_directories(root / "Materials");
        fs::create_directories(root / "Prefabs");
        Write("Meshes/Tri.mesh.json", R"({"positions": [0,0,0, 0,1,0, 1,0,0], "indices": [0,1,2]})");
        Write(
            "Materials/Stone.mat.json",
            R"({"shader": "Lit", "properties": {"_Color": [0.5, 0.5, 0.5, 1], "_MainTex": "Textures/Gone"}})");
        Write("Prefabs/Step.prefab.json", R"({"name": "Step", "components": [
            {"type": "MeshRenderer", "primitive": "RoundedBox", "sharedMaterial": "Materials/Stone", "castShadows": false},
            {"type": "Outline", "enabled": false, "outlineWidth": 0.1}]})");
        Resources::SetRoot(root.string());
    }
    // The cache is emptied so that later tests don't get assets from this folder, and the root
    // points back at the real resources before the folder is deleted.
    void TearDown() override {
        Resources::ClearCache();
        Resources::SetRoot(ES_RESOURCES_DIR);
        fs::remove_all(root);
    }
    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // can be loaded at once.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
    fs::path root;
};

TEST_F(RenderContent, AssetsLoadThroughResourcesWithVisibleFallbacks) {
    Log::ClearLines();
    auto mesh = Resources::Load<Mesh>("Meshes/Tri");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->TriangleCount(), 1);
    EXPECT_EQ(mesh->resourcePath, "Meshes/Tri");
    auto mat = Resources::Load<Material>("Materials/Stone");
    ASSERT_TRUE(mat);
    // The missing texture doesn't make the material fail: it loads with a fallback in its place,
    // and the path is logged once.
    EXPECT_TRUE(mat->mainTexture()->IsFallback()) << "a missing texture shows magenta";
    EXPECT_EQ(Log::Count("Textures/Gone"), 1);
    EXPECT_EQ(Resources::Load<Material>("Materials/Stone"), mat) << "cached and shared";

    // The mesh has one position, so index 5 points past the end. A broken mesh gives null, unlike
    // a missing texture, and the log names the bad entry by its place in the JSON: the third index
    // is /indices/2.
    Write("Meshes/Broken.mesh.json", R"({"positions": [0,0,0], "indices": [0,0,5]})");
    EXPECT_EQ(Resources::Load<Mesh>("Meshes/Broken"), nullptr);
    EXPECT_TRUE(Log::Contains("/indices/2"));
    EXPECT_TRUE(Texture::LoadResource("Textures/Gone")->IsFallback());
}

TEST_F(RenderContent, TemplatesCarryRendererFields) {
    // "Materials/Stone" is resolved against the folder made in SetUp, so the grey checked below
    // comes from Stone.mat.json.
    auto step = Template::FromJson(
        R"({"name": "Step", "components": [
            {"type": "MeshRenderer", "primitive": "RoundedBox", "sharedMaterial": "Materials/Stone", "castShadows": false},
            {"type": "Outline", "enabled": false, "outlineWidth": 0.1},
            {"type": "Camera", "fieldOfView": 40, "clearFlags": "Skybox"},
            {"type": "Light", "intensity": 1.5, "shadows": false}]})",
        "Step.prefab.json");
    auto* r = step->Get<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->primitive, "RoundedBox");
    EXPECT_FALSE(r->castShadows);
    ASSERT_TRUE(r->sharedMaterial);
    EXPECT_EQ(r->sharedMaterial->color(), Color(0.5f, 0.5f, 0.5f, 1));
    // The primitive is stored as a name, and DrawnMesh turns it into the generated mesh.
    EXPECT_EQ(r->DrawnMesh()->name, "RoundedBox");
    auto* o = step->Get<Outline>();
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->enabled());
    EXPECT_FLOAT_EQ(o->outlineWidth, 0.1f);
    EXPECT_FLOAT_EQ(step->Get<Camera>()->fieldOfView, 40);
    // Enum fields are written as names in the JSON and read into their enum value.
    EXPECT_EQ(step->Get<Camera>()->clearFlags, CameraClearFlags::Skybox);
    EXPECT_FALSE(step->Get<Light>()->shadows);
}

class SceneFrame : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here;
        // the renderer hasn't been made in that case.
        if (IsSkipped()) return;
        RenderSystem::SetDefaultRenderer(renderer.get());
    }
    // The renderer belongs to the fixture and is destroyed after TearDown, so the default pointer
    // must be cleared first or it would dangle.
    void TearDown() override { RenderSystem::SetDefaultRenderer(nullptr); }
};

TEST_F(SceneFrame, RenderSystemDrawsTheActiveRenderersFromTheMainCamera) {
    World world;
    GameObject* camObj = world.CreateObject("Main Camera");
    camObj->tag = "MainCamera";
    auto* cam = camObj->AddComponent<Camera>();
    cam->backgroundColor = Color::Black();
    // The camera looks along +z, so from z = -5 it has the box at the origin straight ahead.
    camObj->transform()->position({0, 0, -5});
    GameObject* sun = world.CreateObject("Sun");
    sun->AddComponent<Light>();
    sun->transform()->rotation(Q::Euler(50, -30, 0));

    GameObject* boxObj = world.CreateObject("Box");
    auto* box = boxObj->AddComponent<MeshRenderer>();
    box->primitive = "Box";
    // material() gives each box its own copy, so the red one and the blue one don't share a
    // colour.
    box->material()->color(Color::Red());
    auto* outline = boxObj->AddComponent<Outline>();
    outline->outlineColor = Color::Green();
    outline->outlineWidth = 0.1f;
    GameObject* hidden = world.CreateObject("Hidden");
    auto* hiddenBox = hidden->AddComponent<MeshRenderer>();
    hiddenBox->primitive = "Box";
    hiddenBox->material()->color(Color::Blue());
    hidden->transform()->position({1.5f, 0, 0});
    hidden->SetActive(false);

    // Counts the pixels of the last drawn frame that match. Pixels are four bytes each, and the
    // fourth is not looked at.
    auto countPixels = [&](auto pred) {
        Image img = renderer->ReadPixels();
        int n = 0;
        for (size_t i = 0; i < img.pixels.size(); i += 4)
            n += pred(img.pixels[i], img.pixels[i + 1], img.pixels[i + 2]);
        return n;
    };
    // The box colours need only 100 of 255 in their own channel, which leaves room for shading,
    // while the outline has to be above 200.
    auto isRed = [](int r, int g, int b) { return r > 100 && g < 30 && b < 30; };
    auto isGreen = [](int r, int g, int b) { return g > 200 && r < 30 && b < 30; };
    auto isBlue = [](int r, int g, int b) { return b > 100 && r < 30 && g < 30; };

    world.Step(1.0f / 60);
    EXPECT_GT(countPixels(isRed), 5000);
    EXPECT_GT(countPixels(isGreen), 500);
    EXPECT_EQ(countPixels(isBlue), 0) << "inactive objects are not drawn";
    EXPECT_EQ(Camera::main(), cam);

    // Both switches are flipped between frames. ReadPixels shows what was drawn last, so another
    // Step is needed before counting again.
    outline->enabled(false);
    hidden->SetActive(true);
    world.Step(1.0f / 60);
    EXPECT_EQ(countPixels(isGreen), 0);
    EXPECT_GT(countPixels(isBlue), 1000);
    // The camera knows the screen it drew on: the box's centre is mid-screen.
    Vec3 p = cam->WorldToScreenPoint({0, 0, 0});
    // With a 540x1170 screen the centre is at 270, 585, to within a pixel.
    EXPECT_NEAR(p.x, WIDTH / 2.0f, 1);
    EXPECT_NEAR(p.y, HEIGHT / 2.0f, 1);
    // The z of a screen point is its distance in front of the camera, here from -5 to 0.
    EXPECT_NEAR(p.z, 5, 1e-4f);
    // Going back needs that z as well as x and y, and must land on the origin again.
    Vec3 back = cam->ScreenToWorldPoint(p);
    EXPECT_NEAR(glm::length(back), 0, 1e-3f);
}

TEST_F(SceneFrame, BillboardSpritesFaceTheCamera) {
    World world;
    GameObject* camObj = world.CreateObject("Camera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->backgroundColor = Color::Black();
    // Looking down at the sprite from above: a flat sprite would be seen edge-on.
    camObj->transform()->position({0, 5, 0});
    // Pitching by 90 degrees turns the view from +z to straight down, onto the sprite at the
    // origin.
    camObj->transform()->rotation(Q::Euler(90, 0, 0));
    auto* s = world.CreateObject("Marker")->AddComponent<SpriteRenderer>();
    s->color = Color::Yellow();
    s->size = {2, 2};
    // Every call steps the world first, so the billboard change below shows in the next count.
    auto count = [&] {
        world.Step(1.0f / 60);
        Image img = renderer->ReadPixels();
        int n = 0;
        for (size_t i = 0; i < img.pixels.size(); i += 4)
            n += img.pixels[i] > 200 && img.pixels[i + 1] > 200;
        return n;
    };
    EXPECT_LT(count(), 100);
    // The sprite's own rotation isn't touched; the flag alone must turn it from a thin edge into a
    // full 2x2 face.
    s->billboard = true;
    EXPECT_GT(count(), 10000);
}

TEST(HeadlessScene, RenderSystemWithoutARendererDoesNothing) {
    // Set explicitly, so the test doesn't depend on what ran before it.
    RenderSystem::SetDefaultRenderer(nullptr);
    World world;
    world.CreateObject("Camera")->AddComponent<Camera>();
    auto* r = world.CreateObject("Box")->AddComponent<MeshRenderer>();
    r->primitive = "Box";
    world.Step(1.0f / 60);
    // The renderer component is still counted when there is nothing to draw with, so the
    // bookkeeping doesn't depend on a GL context.
    EXPECT_EQ(world.Service<RenderSystem>().RendererCount(), 1);
    // The count is read after another Step, by which time the destroyed object must have left the
    // system.
    Destroy(r->gameObject());
    world.Step(1.0f / 60);
    EXPECT_EQ(world.Service<RenderSystem>().RendererCount(), 0);
}

} // namespace
} // namespace es::test
