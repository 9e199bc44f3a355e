// Pictures from small scenes built here, read back from the offscreen GL context.
#include "RenderFixture.h"

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Primitives.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"

#include <glm/ext/matrix_transform.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <vector>

namespace es::test {
namespace {

// Draws small scenes into an offscreen target, reads the picture back and judges it by the colour
// at chosen points or by counting pixels. A test submits draw commands, calls DrawScene with a
// camera, an optional light and an environment, then samples where WorldToScreenPoint puts a world
// position. Commands carry raw pointers, so the meshes and materials stay in locals until the
// drawing is done. Tests that draw several pictures call BeginFrame before submitting again, after
// SetQuality where the preset changes. Screen y counts from the bottom but image rows from the
// top. Trs scales first, then turns, then moves.
Mat4 Trs(Vec3 p, Quat r = Q::identity, Vec3 s = Vec3(1)) {
    return glm::translate(Mat4(1), p) * glm::mat4_cast(r) * glm::scale(Mat4(1), s);
}

MaterialPtr Lit(Color c) {
    auto m = std::make_shared<Material>("Lit");
    m->color(c);
    return m;
}

// The two points must differ, as their difference is the view direction. The black background
// keeps uncovered pixels out of the colour counts below.
RenderCamera LookAt(Vec3 from, Vec3 to) {
    RenderCamera cam;
    cam.position = from;
    cam.rotation = Q::LookRotation(to - from);
    cam.backgroundColor = Color::Black();
    return cam;
}

// A lamp along `dir` whose shadows are fully dark, for the shadow tests.
RenderLight ShadowLamp(Vec3 dir) {
    RenderLight light;
    // This is the way the light travels, not the way to the lamp: (1, -1, 0) shines downwards and
    // pushes shadows to +x.
    light.direction = Normalized(dir);
    light.shadowStrength = 1;
    return light;
}

// A dim grey ambient: shaded sides and shadows stay apart from the lit ground.
RenderEnvironment DimAmbient() {
    RenderEnvironment env;
    env.ambient = Color(0.2f, 0.2f, 0.2f);
    return env;
}

class RenderScene : public OffscreenTest {};

// Looking along +z with y up, a right-handed view would put +x on the left. Red on the right and
// green on top together show that the picture is mirrored in neither direction.
TEST_F(RenderScene, PortraitPictureIsNotBlankAndKeepsTheWorldsHandedness) {
    // A red box to the world's right (+x), a green one above (+y), seen from behind (-z) looking +z.
    auto box = Primitives::Box();
    auto red = Lit(Color::Red()), green = Lit(Color::Green());
    renderer->Submit({box.get(), red.get(), Trs({2, 0, 0})});
    renderer->Submit({box.get(), green.get(), Trs({0, 2.5f, 0})});
    RenderCamera cam = LookAt({0, 0, -8}, {0, 0, 0});
    RenderEnvironment env;
    // There is no lamp, so full white ambient is what brings the Lit colours up to the thresholds
    // below.
    env.ambient = Color::White();
    renderer->DrawScene(cam, nullptr, env);
    Image img = renderer->ReadPixels();
    ASSERT_EQ(img.width, WIDTH);
    ASSERT_EQ(img.height, HEIGHT);

    int redRight = 0, redLeft = 0, greenTop = 0, greenBottom = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            // Both channels are tested, so white or grey pixels count as neither box.
            bool isRed = img.At(x, y, 0) > 200 && img.At(x, y, 1) < 50;
            bool isGreen = img.At(x, y, 1) > 200 && img.At(x, y, 0) < 50;
            (x > img.width / 2 ? redRight : redLeft) += isRed;
            (y < img.height / 2 ? greenTop : greenBottom) += isGreen; // image rows start at the top
        }
    }
    EXPECT_GT(redRight, 1000);
    EXPECT_EQ(redLeft, 0);
    EXPECT_GT(greenTop, 1000);
    EXPECT_EQ(greenBottom, 0);
    EXPECT_GT(renderer->Stats().drawCalls, 0);
}

TEST_F(RenderScene, RepeatedMeshesDrawAsOneInstancedCallEachInItsPlace) {
    // Boxes of one mesh and one material in a row, each turned and scaled differently, and one of
    // another material between them: two draws, and every box where its own matrix puts it.
    auto box = Primitives::Box();
    auto red = Lit(Color::Red()), blue = Lit(Color::Blue());
    const Vec3 places[] = {{-3, 0, 0}, {-1.5f, 0, 0}, {1.5f, 0, 0}, {3, 0, 0}};
    for (int i = 0; i < 4; ++i)
        renderer->Submit(
            {box.get(), red.get(), Trs(places[i], Q::Euler(0, 20.0f * float(i), 0), Vec3(0.8f))});
    renderer->Submit({box.get(), blue.get(), Trs({0, 0, 0}, Q::identity, Vec3(0.8f))});
    QualityPreset q = Quality::Preset(QualityLevel::Low);
    // At full scale the 3D target matches the window, so a sampled pixel is not blended with its
    // neighbours by scaling up.
    q.resolutionScale = 1;
    renderer->SetQuality(q);
    RenderCamera cam = LookAt({0, 0, -10}, {0, 0, 0});
    RenderEnvironment env;
    env.ambient = Color::White();
    renderer->DrawScene(cam, nullptr, env);
    Image img = renderer->ReadPixels();
    // The four red boxes share mesh and material and go in one call; the blue one differs in
    // material and needs a second, although it stands between them.
    EXPECT_EQ(renderer->Stats().drawCalls, 2);
    for (Vec3 p : places) {
        Vec3 c = PixelAt(img, Vec2(renderer->WorldToScreenPoint(cam, p)));
        EXPECT_GT(c.r, 200) << "no red box at x " << p.x;
        EXPECT_LT(c.b, 50) << "x " << p.x;
    }
    Vec3 middle = PixelAt(img, Vec2(renderer->WorldToScreenPoint(cam, {0, 0, 0})));
    EXPECT_GT(middle.b, 200);
    EXPECT_LT(middle.r, 50);
    // Halfway between two red boxes 0.8 wide: the one at -3 ends at -2.6, and the one at -1.5,
    // turned by 20 degrees, begins near -2.01. The background has to show through at -2.25.
    Vec3 between = PixelAt(img, Vec2(renderer->WorldToScreenPoint(cam, {-2.25f, 0, 0})));
    EXPECT_LT(between.r + between.b, 50) << "the boxes keep their own size";
}

TEST_F(RenderScene, LitSideOfABoxIsBrighterThanItsShadedSide) {
    auto box = Primitives::Box();
    auto white = Lit(Color::White());
    Quat turn = Q::Euler(0, 45, 0);
    renderer->Submit({box.get(), white.get(), Trs({0, 0, 0}, turn)});
    RenderCamera cam = LookAt({0, 1, -5}, {0, 0, 0});
    RenderLight light;
    light.direction = Normalized(Vec3(1, -0.2f, 0)); // travels to +x: lights the faces turned to -x
    // Without cast shadows the difference measured is shading alone.
    light.shadows = false;
    RenderEnvironment env = DimAmbient();
    renderer->DrawScene(cam, &light, env);
    Image img = renderer->ReadPixels();

    // The normalised light is about (0.98, -0.2, 0). Against its reverse, this face's normal gives
    // 0.98 * 0.7 = 0.69 and the other face's gives -0.69, so the other gets ambient light only.
    Vec3 leftFace = turn * Vec3(0, 0, -0.5f); // normal (-0.7, 0, -0.7): faces the light
    Vec3 rightFace = turn * Vec3(0.5f, 0, 0); // normal (0.7, 0, -0.7): faces away
    Vec3 l = renderer->WorldToScreenPoint(cam, leftFace), r = renderer->WorldToScreenPoint(cam, rightFace);
    // Makes sure the two points are the left and the right face on screen before their brightness
    // is compared.
    ASSERT_LT(l.x, r.x);
    int lit = Brightness(img, Vec2(l)), shaded = Brightness(img, Vec2(r));
    EXPECT_GT(lit, shaded + 200) << "lit " << lit << " shaded " << shaded;
    EXPECT_GT(shaded, 60) << "ambient should still light the far side";
}

TEST_F(RenderScene, ABoxCastsAShadowOnTheGroundOnlyWhenThePresetAllows) {
    auto box = Primitives::Box();
    auto plane = Primitives::Plane();
    auto white = Lit(Color::White());
    RenderCamera cam = LookAt({0, 7, -7}, {0, 0, 0});
    // The light falls at 45 degrees, so the box centre at height 1.5 throws its shadow to x = 1.5,
    // the point sampled as inShadow.
    RenderLight light = ShadowLamp(Vec3(1, -1, 0)); // the box's shadow falls about 1.5 units to +x
    RenderEnvironment env = DimAmbient();

    // Draws the whole scene anew with one mix of settings. The preset is set before BeginFrame,
    // and both meshes are submitted again for each picture. The High preset stands for shadows and
    // Low for none; the scale is forced to 1 so the sample points mean the same in both.
    auto render = [&](bool shadows, bool soft = true, bool perVertex = false) {
        QualityPreset q = Quality::Preset(shadows ? QualityLevel::High : QualityLevel::Low);
        q.resolutionScale = 1;
        q.softShadows = soft;
        q.vertexLighting = perVertex;
        renderer->SetQuality(q);
        renderer->BeginFrame(WIDTH, HEIGHT);
        renderer->Submit({plane.get(), white.get(), Trs({0, 0, 0})});
        renderer->Submit({box.get(), white.get(), Trs({0, 1.5f, 0})});
        renderer->DrawScene(cam, &light, env);
        return renderer->ReadPixels();
    };
    // These points depend on the camera and the window size, not on the preset, so one calculation
    // serves all five pictures.
    Vec2 inShadow = Vec2(renderer->WorldToScreenPoint(cam, {1.5f, 0, 0}));
    Vec2 open = Vec2(renderer->WorldToScreenPoint(cam, {-2.5f, 0, 0}));
    // Soft or hard filtering and the place where light is computed are independent choices, so the
    // four combinations are drawn.
    for (bool perVertex : {false, true})
        for (bool soft : {true, false}) {
            Image with = render(true, soft, perVertex);
            EXPECT_LT(Brightness(with, inShadow) + 150, Brightness(with, open))
                << (soft ? "four taps" : "one tap") << (perVertex ? ", lit per vertex" : ", lit per pixel");
        }
    Image without = render(false);
    // The same two points that differ by more than 150 with shadows must now match.
    EXPECT_NEAR(Brightness(without, inShadow), Brightness(without, open), 30);
    EXPECT_GT(renderer->Stats().drawCalls, 0);
}

// The shadow map covers a box around the camera's focus; ground beyond it reads the map's edge,
// which no caster reaches: a caster that crosses the edge leaves no streak of shadow past it.
TEST_F(RenderScene, ShadowEndsAtTheShadowMapsEdge) {
    auto box = Primitives::Box();
    auto plane = Primitives::Plane();
    auto white = Lit(Color::White());
    RenderCamera cam = LookAt({0, 7, -7}, {0, 0, 0});
    // From height 1.5 the shadow moves 0.3 * 1.5 = 0.45 to +x, so the bar at x = -0.5 casts it
    // around x = -0.05.
    RenderLight light = ShadowLamp(Vec3(0.3f, -1, 0)); // the bar's shadow falls along x = 0
    light.shadowDistance = 3; // the map covers the ground from z = -9 to z = -3
    RenderEnvironment env = DimAmbient();
    QualityPreset q = Quality::Preset(QualityLevel::High);
    q.resolutionScale = 1;
    q.msaaSamples = 0;
    renderer->SetQuality(q);
    renderer->BeginFrame(WIDTH, HEIGHT);
    // Scaled up so the ground reaches well past the edge of the shadow map.
    DrawCommand ground{plane.get(), white.get(), Trs({0, 0, 0}, Q::identity, Vec3(10))};
    ground.castShadows = false;
    renderer->Submit(ground);
    // The bar is 80 long, from z = -40 to 40, and so crosses the map's edge. It spans x from -0.75
    // to -0.25, which leaves the camera at x = 0 a clear sight of the ground sampled at x = 0 and
    // x = 1.
    renderer->Submit({box.get(), white.get(), Trs({-0.5f, 1.5f, 0}, Q::identity, Vec3(0.5f, 0.5f, 80))});
    renderer->DrawScene(cam, &light, env);
    Image img = renderer->ReadPixels();
    auto at = [&](Vec3 p) { return Brightness(img, Vec2(renderer->WorldToScreenPoint(cam, p))); };
    // z = -4.8 lies inside the covered -9 to -3. This check has to hold for the next one to mean
    // something: it proves that the bar does cast a shadow.
    EXPECT_LT(at({0, 0, -4.8f}) + 150, at({1, 0, -4.8f})) << "the bar's shadow inside the map";
    // z = 3 is past the edge but still beside the bar, where a map stretched beyond its border
    // would draw a dark streak.
    EXPECT_NEAR(at({0, 0, 3}), at({1, 0, 3}), 30) << "no shadow beyond the map's edge";
}

// Casters are drawn into the shadow map only when their shadow can reach the view, and casters
// of one stand-in mesh go in one draw whatever their materials.
TEST_F(RenderScene, ShadowMapHoldsOnlyCastersWhoseShadowCanBeSeen) {
    auto plane = Primitives::Plane();
    auto sphere = Primitives::Named("Sphere");
    // A separate mesh for the shadow pass. It is kept in a local because the commands hold a bare
    // pointer to it.
    auto standIn = Primitives::ShadowStandIn("Sphere");
    auto white = Lit(Color::White()), red = Lit(Color::Red());
    RenderCamera cam = LookAt({0, 7, -7}, {0, 0, 0});
    RenderLight light = ShadowLamp(Vec3(1, -1, 0)); // a shadow falls about 1.5 units to +x of its caster
    RenderEnvironment env = DimAmbient();
    QualityPreset q = Quality::Preset(QualityLevel::High);
    q.msaaSamples = 0;
    renderer->SetQuality(q);

    struct Caster {
        Vec3 at;
        const Material* material;
    };
    // Both casters throw their shadow into view: near1 to (1.5, 0, 0) and near2 to (-0.5, 0, 1).
    // They differ in material so that a shadow pass grouped by material would show up as two
    // draws.
    const Caster near1{{0, 1.5f, 0}, white.get()}, near2{{-2, 1.5f, 1}, red.get()};
    // The camera stands at z = -7 and looks towards +z; this caster's shadow lands at z = -16, so
    // leaving it out changes nothing on screen.
    const Caster behind{{0, 1.5f, -16}, white.get()}; // behind the camera, its shadow too
    struct Case {
        const char* what;
        std::vector<Caster> casters;
        // Expected draws into the shadow map, not casters: two casters of one mesh still count 1.
        int shadowDraws;
    };
    for (const Case& k :
         {Case{"one in view", {near1}, 1}, Case{"two materials, one mesh", {near1, near2}, 1},
          Case{"one behind the camera", {behind}, 0}, Case{"in view and behind", {near1, behind}, 1}}) {
        SCOPED_TRACE(k.what);
        renderer->BeginFrame(WIDTH, HEIGHT);
        DrawCommand ground{plane.get(), white.get(), Trs({0, 0, 0}, Q::identity, Vec3(4))};
        ground.castShadows = false; // as the ground's layer is shadowless in every preset
        renderer->Submit(ground);
        for (const Caster& c : k.casters) {
            DrawCommand d{sphere.get(), c.material, Trs(c.at, Q::identity, Vec3(1.5f))};
            d.shadowMesh = standIn.get();
            renderer->Submit(d);
        }
        renderer->DrawScene(cam, &light, env);
        Image img = renderer->ReadPixels();
        // The count shows what was culled or merged; the brightness below shows that the visible
        // shadow survived it.
        EXPECT_EQ(renderer->Stats().shadowDrawCalls, k.shadowDraws);
        // The centre of near1's shadow, 1.5 to +x of the caster.
        const int shade = Brightness(img, Vec2(renderer->WorldToScreenPoint(cam, {1.5f, 0, 0})));
        const int open = Brightness(img, Vec2(renderer->WorldToScreenPoint(cam, {3.5f, 0, -3})));
        // The cases that expect a shadow draw are exactly the ones that hold near1, whose shadow
        // is sampled.
        const bool nearCaster = k.shadowDraws > 0;
        if (nearCaster)
            EXPECT_LT(shade + 150, open) << "the stand-in still casts the sphere's shadow";
        else
            EXPECT_NEAR(shade, open, 30);
    }
}

// Without a shadow map, a preset with blob shadows lays a soft dark disc on the ground under a
// figure standing on it, fading as the figure rises.
TEST_F(RenderScene, BlobShadowLiesUnderAFigureOnTheGround) {
    // The plain Low preset has no shadow map, so darkness on the ground here has to come from the
    // blob. Turning blobs off and lifting the figure by 8 units are the two controls: in both, the
    // ground must look open.
    auto plane = Primitives::Plane();
    auto sphere = Primitives::Named("Sphere");
    auto white = Lit(Color::White());
    RenderCamera cam = LookAt({0, 7, -7}, {0, 0, 0});
    RenderLight light;
    light.shadowStrength = 1;
    RenderEnvironment env;
    struct Case {
        const char* what;
        bool blobs;
        float height; // of the figure's feet above the ground
        bool darker;
    };
    for (const Case& k :
         {Case{"standing", true, 0.0f, true}, Case{"no blobs in the preset", false, 0.0f, false},
          Case{"far above the ground", true, 8.0f, false}}) {
        SCOPED_TRACE(k.what);
        QualityPreset q = Quality::Preset(QualityLevel::Low);
        q.resolutionScale = 1;
        q.blobShadows = k.blobs;
        renderer->SetQuality(q);
        renderer->BeginFrame(WIDTH, HEIGHT);
        DrawCommand ground{plane.get(), white.get(), Trs({0, 0, 0})};
        ground.castShadows = false;
        renderer->Submit(ground);
        // The centre sits at half of the 1.5 scale, so with height 0 the sphere just touches the
        // ground.
        renderer->Submit({sphere.get(), white.get(), Trs({0, 0.75f + k.height, 0}, Q::identity, Vec3(1.5f))});
        renderer->DrawScene(cam, &light, env);
        Image img = renderer->ReadPixels();
        // About 0.92 from the spot under the centre, which is outside the sphere's radius of 0.75:
        // the camera sees ground here and not the sphere, yet still close enough to be under the
        // disc.
        const int under = Brightness(img, Vec2(renderer->WorldToScreenPoint(cam, {0.9f, 0, -0.2f})));
        const int open = Brightness(img, Vec2(renderer->WorldToScreenPoint(cam, {3.5f, 0, -2.5f})));
        if (k.darker)
            EXPECT_LT(under + 60, open);
        else
            EXPECT_NEAR(under, open, 20);
    }
}

// Lit at the corners, a flat face takes the same shade as lit per pixel, faces turned from the
// light stay darker, a textured material keeps its texture, and fog still covers what is far.
TEST_F(RenderScene, VertexLightingShadesFlatFacesAndFogsLikePerPixelLighting) {
    auto box = Primitives::Box();
    auto plane = Primitives::Plane();
    auto white = Lit(Color::White());
    auto magenta = Lit(Color::White());
    // The material's own colour is white, so magenta can come only from the texture.
    magenta->SetTexture("_MainTex", Texture::Magenta());
    RenderCamera cam = LookAt({2.5f, 3, -4}, {0, 0, 0});
    RenderLight light;
    light.shadows = false;
    RenderEnvironment env = DimAmbient();
    env.fog = true;
    env.fogColor = Color(0.9f, 0.2f, 0.2f, 1);
    // Top and side of the white box are about 5.4 from the camera, in front of the fog's start.
    // The far point is about 13.7 away, beyond its end, and takes the fog colour.
    env.fogStart = 6;
    env.fogEnd = 12;
    // The camera stands at +x, above and in front, so it sees the top and the +x side. The last
    // point is on top of the textured box at x = -1.8.
    const Vec3 top(0, 0.5f, 0), side(0.5f, 0, 0), far(0, -0.5f, 9), textured(-1.8f, 0.5f, 0);
    // Indexed by the bool perVertex: seen[0] is lit per pixel, seen[1] per vertex. Points are
    // pushed in the order top, side, far, textured, which the indices below rely on.
    std::vector<std::array<int, 3>> seen[2]; // per mode: the colour at each point
    for (bool perVertex : {false, true}) {
        QualityPreset q = Quality::Preset(QualityLevel::Low);
        q.resolutionScale = 1;
        q.vertexLighting = perVertex;
        renderer->SetQuality(q);
        renderer->BeginFrame(WIDTH, HEIGHT);
        renderer->Submit({plane.get(), white.get(), Trs({0, -0.5f, 6}, Q::identity, Vec3(3, 1, 3))});
        renderer->Submit({box.get(), white.get(), Trs({0, 0, 0})});
        renderer->Submit({box.get(), magenta.get(), Trs({-1.8f, 0, 0})});
        renderer->DrawScene(cam, &light, env);
        Image img = renderer->ReadPixels();
        for (Vec3 p : {top, side, far, textured}) {
            const Vec3 s = renderer->WorldToScreenPoint(cam, p);
            // Screen y grows upwards and image rows grow downwards, so the row is flipped; screen
            // y 0 becomes the last row, height - 1.
            const int x = int(s.x), y = img.height - 1 - int(s.y);
            seen[perVertex].push_back({img.At(x, y, 0), img.At(x, y, 1), img.At(x, y, 2)});
        }
    }
    // The two modes have to agree within 3 steps of 255. The checks after it make sure they do not
    // agree merely by both being flat or unfogged.
    for (size_t i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(seen[1][i][size_t(c)], seen[0][i][size_t(c)], 3) << "point " << i << " channel " << c;
    const auto& v = seen[1];
    EXPECT_GT(v[0][1], v[1][1] + 40) << "the top faces the light, the side does not";
    EXPECT_GT(v[2][0], v[2][1] + 60) << "the far ground is in the red fog";
    EXPECT_GT(v[3][0], v[3][1] + 60) << "the textured box is magenta";
}

TEST_F(RenderScene, ShadowEdgesAreFilteredNotBlocky) {
    auto box = Primitives::Box();
    auto plane = Primitives::Plane();
    auto white = Lit(Color::White());
    RenderCamera cam = LookAt({0, 4, -4}, {1.5f, 0, 0.5f});
    RenderLight light = ShadowLamp(Vec3(1, -1, 0.3f)); // slanted, so the edge crosses the texel rows
    RenderEnvironment env = DimAmbient();
    // Coarse texels, so a blocky edge would show steps several pixels wide.
    QualityPreset q = Quality::Preset(QualityLevel::Medium);
    // Fewer texels over the same ground make each one larger on screen.
    q.shadowMapSize = 256;
    q.resolutionScale = 1;
    renderer->SetQuality(q);
    renderer->BeginFrame(WIDTH, HEIGHT);
    renderer->Submit({plane.get(), white.get(), Trs({0, 0, 0})});
    renderer->Submit({box.get(), white.get(), Trs({0, 1.5f, 0})});
    renderer->DrawScene(cam, &light, env);
    Image img = renderer->ReadPixels();
    // Along a line across the shadow's side edge: the shaded and the open ground, and how many
    // distinct shades lie between them.
    std::set<int> between;
    // Starts above any brightness a pixel can give, so the first sample replaces it.
    int dark = 1 << 20, bright = 0;
    std::vector<int> row;
    // At x = 1.5 the shadow ends at z = 1.1: half the box, 0.5, plus 0.3 * 2 for its top at height
    // 2. The walk to 1.4 therefore crosses that edge and ends on open ground, in steps fine enough
    // to catch narrow shades.
    for (float z = -0.2f; z <= 1.4f; z += 0.004f) {
        int b = Brightness(img, Vec2(renderer->WorldToScreenPoint(cam, {1.5f, 0, z})));
        row.push_back(b);
        dark = std::min(dark, b);
        bright = std::max(bright, b);
    }
    ASSERT_GT(bright, dark + 150) << "a shadow to look at";
    // A margin of 15 at both ends drops the small variations of the flat dark and bright ground.
    // The set counts distinct shades, so a wide band of one shade counts once.
    for (int b : row)
        if (b > dark + 15 && b < bright - 15) between.insert(b);
    EXPECT_GE(between.size(), 8u) << "a soft edge passes through many shades, a blocky one through few";
}

TEST_F(RenderScene, TransparentObjectBlendsWithWhatIsBehindIt) {
    auto quad = Primitives::Quad();
    auto red = std::make_shared<Material>("Unlit");
    red->color(Color::Red());
    auto glass = std::make_shared<Material>("Transparent", RenderMode::Transparent);
    // Half-transparent blue over pure red should give 0.5 * 255, about 128, in both red and blue.
    // Drawn in the order submitted, the glass would have nothing but background to blend with.
    glass->color(Color(0, 0, 1, 0.5f));
    RenderCamera cam = LookAt({0, 0, -3}, {0, 0, 0});
    // Submitted front first: sorting must still draw the glass after the wall.
    renderer->Submit({quad.get(), glass.get(), Trs({0, 0, -1})});
    renderer->Submit({quad.get(), red.get(), Trs({0, 0, 0}, Q::identity, Vec3(4))});
    RenderEnvironment env;
    env.ambient = Color::White();
    renderer->DrawScene(cam, nullptr, env);
    Image img = renderer->ReadPixels();
    Vec3 c = PixelAt(img, {WIDTH / 2.0f, HEIGHT / 2.0f});
    EXPECT_NEAR(c.r, 128, 20);
    EXPECT_NEAR(c.b, 128, 20);
    // A point on the wall outside the glass, which must stay pure red.
    Vec3 wall = PixelAt(img, Vec2(renderer->WorldToScreenPoint(cam, {1.2f, 1.2f, 0})));
    EXPECT_GT(wall.r, 240);
    EXPECT_LT(wall.b, 10);
}

TEST_F(RenderScene, DissolveCutsPixelsWithAGlowingEdge) {
    auto sphere = Primitives::Sphere();
    RenderCamera cam = LookAt({0, 0, -2.2f}, {0, 0, 0});
    RenderEnvironment env;
    env.ambient = Color::White();
    // Draws the sphere at one dissolve amount and returns how many pixels it still covers, glowing
    // edge included. edgePixels may be null when the edge is not of interest.
    auto countCovered = [&](float dissolve, int* edgePixels) {
        auto m = std::make_shared<Material>("Unlit");
        m->color(Color(0, 0.4f, 1));
        m->SetFloat("_Dissolve", dissolve);
        m->SetColor("_EdgeColor", Color(1, 0.5f, 0));
        renderer->BeginFrame(WIDTH, HEIGHT);
        renderer->Submit({sphere.get(), m.get(), Trs({0, 0, 0})});
        renderer->DrawScene(cam, nullptr, env);
        Image img = renderer->ReadPixels();
        int covered = 0;
        if (edgePixels) *edgePixels = 0;
        for (size_t i = 0; i < img.pixels.size(); i += 4) {
            // The body colour has full blue and no red, the edge colour full red and no blue, so a
            // pixel cannot be both. The black background is neither.
            bool body = img.pixels[i + 2] > 200 && img.pixels[i] < 50;
            bool edge = img.pixels[i] > 200 && img.pixels[i + 2] < 100;
            covered += body || edge;
            if (edgePixels && edge) ++*edgePixels;
        }
        return covered;
    };
    int whole = countCovered(0, nullptr);
    int edge = 0;
    int half = countCovered(0.5f, &edge);
    int gone = countCovered(1, nullptr);
    ASSERT_GT(whole, 10000);
    // Wide bounds, from a tenth to nine tenths of the whole: the share cut at 0.5 depends on the
    // pattern, and the test asks only that a good part goes and a good part stays.
    EXPECT_LT(half, whole * 9 / 10);
    EXPECT_GT(half, whole / 10);
    EXPECT_GT(edge, 100);
    // At 1 the edge has to vanish too, as countCovered includes it.
    EXPECT_EQ(gone, 0);
}

TEST_F(RenderScene, OutlineDrawsAroundTheObjectOnlyWhenEnabled) {
    auto sphere = Primitives::Sphere();
    auto m = std::make_shared<Material>("Unlit");
    m->color(Color::Blue());
    RenderCamera cam = LookAt({0, 0, -3}, {0, 0, 0});
    RenderEnvironment env;
    // Yellow and blue share no strong channel, so the outline and the sphere can be counted apart.
    // The check on blue runs in both calls and catches an outline painted over the sphere.
    auto outlinePixels = [&](bool on) {
        renderer->BeginFrame(WIDTH, HEIGHT);
        DrawCommand c{sphere.get(), m.get(), Mat4(1)};
        c.outline = on;
        c.outlineColor = Color::Yellow();
        c.outlineWidth = 0.05f;
        renderer->Submit(c);
        renderer->DrawScene(cam, nullptr, env);
        Image img = renderer->ReadPixels();
        int n = 0, blue = 0;
        for (size_t i = 0; i < img.pixels.size(); i += 4) {
            n += img.pixels[i] > 200 && img.pixels[i + 1] > 200 && img.pixels[i + 2] < 50;
            blue += img.pixels[i + 2] > 200 && img.pixels[i] < 50;
        }
        EXPECT_GT(blue, 10000) << "the object itself stays visible";
        return n;
    };
    EXPECT_GT(outlinePixels(true), 500);
    EXPECT_EQ(outlinePixels(false), 0);
}

TEST_F(RenderScene, SkyGradientRunsFromHorizonAtTheBottomToTopColourBehindTheScene) {
    // The sky is drawn after the opaque meshes: it fills only what they leave.
    auto box = Primitives::Box();
    auto green = std::make_shared<Material>("Unlit");
    green->color(Color::Green());
    RenderCamera cam = LookAt({0, 0, -5}, {0, 0, 0});
    cam.clearMode = ClearMode::SkyGradient;
    cam.skyTop = Color::Blue();
    cam.skyHorizon = Color::Red();
    renderer->Submit({box.get(), green.get(), Trs({0, 0, 0})});
    renderer->DrawScene(cam, nullptr, {});
    Image img = renderer->ReadPixels();
    // The eased blend from the bottom row to the top one, within a colour step or two.
    for (float h : {0.0f, 0.1f, 0.25f, 0.4f, 0.6f, 0.75f, 0.9f, 1.0f}) {
        SCOPED_TRACE(h);
        // Smoothstep, flat at both ends: h = 0.25 gives 0.0625 * 2.5 = 0.156, so red is about 215
        // and blue about 40.
        const float eased = h * h * (3 - 2 * h);
        // The clamp moves h = 0 and h = 1 half a pixel inwards, to the centres of the bottom and
        // top rows. Column 10 is far from the box in the middle.
        const auto sky = PixelAt(img, {10, std::clamp(h * HEIGHT, 0.5f, HEIGHT - 0.5f)});
        EXPECT_NEAR(sky.r, 255 * (1 - eased), 3);
        EXPECT_NEAR(sky.b, 255 * eased, 3);
    }
    const Vec3 centre = renderer->WorldToScreenPoint(cam, {0, 0, 0});
    // The sky must not paint over a mesh drawn before it.
    EXPECT_GT(PixelAt(img, Vec2(centre)).g, 240);
}

TEST_F(RenderScene, ScreenQuadsAndTextDrawInScreenPixelsFromTheBottomLeft) {
    Renderer2D& ui = renderer->ui();
    renderer->DrawScene(LookAt({0, 0, -5}, {0, 0, 0}), nullptr, {});
    ui.SetOrder(1);
    // Drawn with order 1 but queued first, so the overlap shows whether order or call sequence
    // decides.
    ui.DrawQuad(Rect(0, 0, 100, 50), Color::Green()); // later order: drawn over the red one
    ui.SetOrder(0);
    ui.DrawQuad(Rect(0, 0, 200, 100), Color::Red());
    FontPtr font = Font::Default();
    ASSERT_FALSE(font->IsFallback()) << "the shipped font should load";
    ui.DrawText(*font, "Steps", {WIDTH / 2.0f, 600}, 64, Color::White(), TextAlign::Center);
    // The pixels are read after EndFrame, so the queued quads and text are in the picture.
    renderer->EndFrame();
    Image img = renderer->ReadPixels();
    // Three points: inside both quads, where green wins; inside the red one alone; and outside
    // both.
    EXPECT_GT(PixelAt(img, {50, 25}).g, 240);
    EXPECT_GT(PixelAt(img, {150, 75}).r, 240);
    EXPECT_LT(PixelAt(img, {250, 25}).r, 10);
    // Text: bright pixels in a band above the baseline, centred on x.
    Vec2 size = font->Measure("Steps", 64);
    int bright = 0, left = 0;
    for (int y = 600; y < 600 + int(font->Ascent(64)); ++y)
        for (int x = 0; x < WIDTH; ++x) {
            bool on = PixelAt(img, {float(x), float(y)}).r > 200;
            bright += on;
            // Counts lit pixels more than 4 pixels left of where centred text should begin, half
            // its measured width from the middle. Text aligned to the left or measured too narrow
            // would land here.
            left += on && x < WIDTH / 2.0f - size.x / 2 - 4;
        }
    EXPECT_GT(bright, 300);
    EXPECT_EQ(left, 0);
}

TEST_F(RenderScene, WorldCanvasQuadsAreHiddenBehindNearerGeometry) {
    auto box = Primitives::Box();
    auto m = Lit(Color::Blue());
    RenderCamera cam = LookAt({0, 0, -5}, {0, 0, 0});
    renderer->Submit({box.get(), m.get(), Trs({-1, 0, -1})}); // covers the left half of the quad
    Renderer2D& ui = renderer->ui();
    // A canvas 400 × 200 units, scaled to 4 × 2 world units, centred on the origin.
    ui.BeginWorldCanvas(Trs({-2, -1, 0}, Q::identity, Vec3(0.01f)));
    // Between BeginWorldCanvas and EndWorldCanvas the rectangle is in canvas units; 0.01 world
    // units each turn 400 by 200 into 4 by 2.
    ui.DrawQuad(Rect(0, 0, 400, 200), Color::Red());
    ui.EndWorldCanvas();
    RenderEnvironment env;
    env.ambient = Color::White();
    renderer->DrawScene(cam, nullptr, env);
    renderer->EndFrame();
    Image img = renderer->ReadPixels();
    // On the right half nothing stands in front, so the quad shows.
    EXPECT_GT(PixelAt(img, Vec2(renderer->WorldToScreenPoint(cam, {1.5f, 0, 0}))).r, 240);
    // The middle of the box's front face, at z = -1 - 0.5. The quad lies behind it at z = 0, and
    // although it belongs to the UI it has to respect the scene's depth.
    Vec3 hidden = PixelAt(img, Vec2(renderer->WorldToScreenPoint(cam, {-1, 0, -1.5f})));
    EXPECT_LT(hidden.r, 10);
    EXPECT_GT(hidden.b, 100);
}

TEST_F(RenderScene, AntialiasingFollowsThePresetOnAWindowWithoutSamples) {
    // A flat white box turned 30 degrees on black: without samples or the edge filter every pixel is
    // one or the other; with either the slanted edges get pixels in between. The preset changes on
    // the same renderer.
    auto box = Primitives::Box();
    auto white = std::make_shared<Material>("Unlit");
    white->color(Color::White());
    RenderCamera cam = LookAt({0, 0, -8}, {0, 0, 0});
    RenderEnvironment env;
    // Draws the box with the given settings and counts pixels that are neither nearly black nor
    // nearly white, which here means smoothed edge pixels.
    auto inBetween = [&](int samples, float scale, bool postAntialias = false) {
        QualityPreset q = Quality::Preset(QualityLevel::High);
        q.msaaSamples = samples;
        q.resolutionScale = scale;
        q.postAntialias = postAntialias;
        renderer->SetQuality(q);
        renderer->BeginFrame(WIDTH, HEIGHT);
        renderer->Submit({box.get(), white.get(), Trs({0, 0, 0}, Q::Euler(0, 0, 30), Vec3(3))});
        renderer->DrawScene(cam, nullptr, env);
        Image img = renderer->ReadPixels();
        int n = 0, white = 0;
        for (size_t i = 0; i < img.pixels.size(); i += 4) {
            n += img.pixels[i] > 20 && img.pixels[i] < 235;
            white += img.pixels[i] >= 235;
        }
        // Without this a blank picture would also have no pixels in between and pass the checks
        // for 0.
        EXPECT_GT(white, 20000) << "the box is drawn with " << samples << " samples";
        return n;
    };
    // The order of the calls matters: the return to 0 samples, and later to no edge filter, shows
    // that the targets of the earlier preset are really dropped.
    EXPECT_EQ(inBetween(0, 1), 0);
    EXPECT_GT(inBetween(4, 1), 200);
    EXPECT_EQ(inBetween(0, 1), 0) << "back to none";
    EXPECT_GT(inBetween(2, 0.75f), 200) << "samples and a smaller 3D target together";
    EXPECT_GT(inBetween(0, 1, true), 200) << "the edge filter";
    EXPECT_EQ(inBetween(0, 1), 0) << "the edge filter off again";
    EXPECT_GT(inBetween(4, 1, true), 200) << "samples asked for as well: they smooth the edges";
}

TEST_F(RenderScene, ResolutionScaleStillFillsTheScreen) {
    QualityPreset low = Quality::Preset(QualityLevel::Low);
    // If Low ran at full scale, the rest of the test would prove nothing about scaling.
    ASSERT_LT(low.resolutionScale, 1.0f);
    renderer->SetQuality(low);
    renderer->BeginFrame(WIDTH, HEIGHT);
    auto box = Primitives::Box();
    auto m = Lit(Color::Red());
    RenderCamera cam = LookAt({0, 0, -8}, {0, 0, 0});
    renderer->Submit({box.get(), m.get(), Trs({0, 0, 0}, Q::identity, Vec3(10))}); // fills the view
    RenderEnvironment env;
    env.ambient = Color::White();
    renderer->DrawScene(cam, nullptr, env);
    Image img = renderer->ReadPixels();
    // Opposite corners of the window. A smaller 3D picture copied without stretching would leave
    // at least one of them black.
    EXPECT_GT(PixelAt(img, {WIDTH - 2.0f, HEIGHT - 2.0f}).r, 240);
    EXPECT_GT(PixelAt(img, {1, 1}).r, 240);
}

TEST_F(RenderScene, MissingTextureShowsMagentaAndIsReportedOnce) {
    // The log is shared by the process, so it is cleared before counting. Two loads of the same
    // path must leave one line.
    Log::ClearLines();
    std::string path = "/nonexistent/dir/texture_for_render_test.png";
    TexturePtr t = Texture::Load(path);
    Texture::Load(path);
    EXPECT_TRUE(t->IsFallback());
    EXPECT_EQ(Log::Count(path), 1);
    auto m = std::make_shared<Material>("Unlit");
    m->mainTexture(t);
    auto quad = Primitives::Quad();
    RenderCamera cam = LookAt({0, 0, -1}, {0, 0, 0});
    // Large and close enough to cover the middle of the screen, which is where the colour is read.
    renderer->Submit({quad.get(), m.get(), Trs({0, 0, 0}, Q::identity, Vec3(4))});
    renderer->DrawScene(cam, nullptr, {});
    Vec3 c = PixelAt(renderer->ReadPixels(), {WIDTH / 2.0f, HEIGHT / 2.0f});
    EXPECT_GT(c.r, 240);
    EXPECT_LT(c.g, 10);
    EXPECT_GT(c.b, 240);
}

TEST_F(RenderScene, ShaderThatFailsToCompileIsReportedWithItsInfoLog) {
    Log::ClearLines();
    ShaderProgram p;
    const char* vs = "layout(location = 0) in vec3 aPos;\nvoid main() { gl_Position = vec4(aPos, 1.0); }\n";
    // The vertex source is sound and the fragment source uses an undeclared name, so the report
    // must blame the fragment stage.
    EXPECT_FALSE(p.Build("BrokenGlow", vs,
                         "precision mediump float;\nout vec4 c;\nvoid main() { c = undefinedThing; }\n"));
    EXPECT_FALSE(p.Valid());
    EXPECT_FALSE(p.InfoLog().empty());
    EXPECT_TRUE(Log::Contains("BrokenGlow (fragment) failed to compile"));
    EXPECT_TRUE(Log::Contains(p.InfoLog()));
    // -1 is the location GL itself gives for an unknown uniform, and GL ignores values set on it.
    EXPECT_EQ(p.Uniform("uColor"), -1);
    // The same object can be built again after a failure, here with the same vertex source.
    EXPECT_TRUE(
        p.Build("Fine", vs, "precision mediump float;\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n"));
}

TEST_F(RenderScene, CapturedPngRoundTripsTopRowFirst) {
    renderer->DrawScene(LookAt({0, 0, -5}, {0, 0, 0}), nullptr, {});
    // UI y counts from the bottom, so the top ten rows start at HEIGHT - 10.
    renderer->ui().DrawQuad(Rect(0, HEIGHT - 10.0f, 10, 10), Color::Red()); // the top-left corner
    renderer->EndFrame();
    Image shown = renderer->ReadPixels();
    // The process id keeps test runs going on at the same time from writing to one file.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("es_render_capture_test_" + std::to_string(::getpid()) + ".png"))
                           .string();
    ASSERT_TRUE(renderer->CaptureToPng(path));
    Image back;
    std::string error;
    ASSERT_TRUE(Image::LoadFile(path, back, &error)) << error;
    EXPECT_EQ(back.width, WIDTH);
    EXPECT_EQ(back.height, HEIGHT);
    // PNG loses nothing, so the bytes must match exactly; a file written bottom row first would
    // differ here.
    EXPECT_EQ(back.pixels, shown.pixels);
    EXPECT_GT(back.At(2, 2, 0), 240); // red at the top-left of the file
    EXPECT_LT(back.At(2, HEIGHT - 3, 0), 10);
    std::remove(path.c_str());
    // A folder that does not exist has to give false rather than an exception.
    EXPECT_FALSE(renderer->CaptureToPng("/nonexistent/dir/shot.png"));
}

} // namespace
} // namespace es::test
