// What the canvas pass hands to Renderer2D (no GL needed: the quads are read back).
#include "UiFixture.h"

#include "engine/render/Renderer2D.h"
#include "engine/render/Texture.h"

#include <cmath>

using namespace es;
using namespace es::ui;

namespace es::test {
namespace {

// Points the world's UiRenderer at a Renderer2D owned by the fixture, so a test can set up
// widgets, call Frame() and read back the quads that the canvas pass produced.
class UiDraw : public UiFixture {
protected:
    UiDraw() { tw.world.Service<UiRenderer>().SetRenderer(&out); }
    void Frame() {
        // Cleared before the step, so the quads read afterwards belong to this frame alone and
        // counts don't grow from one Frame() to the next.
        out.Clear();
        tw.Step();
    }
    // Area of the drawn quads (two triangles each), in screen pixels.
    double Area() const {
        double a = 0;
        // Half the cross product of two edges. The absolute value makes the result independent of
        // winding, so mirrored fills can't cancel each other out.
        auto tri = [](const Renderer2D::Vertex& p, const Renderer2D::Vertex& q, const Renderer2D::Vertex& r) {
            return std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2.0;
        };
        // Splits the quad along its 0-2 diagonal. A quad with two coinciding corners, such as a
        // wedge of a radial fill, still adds the right area, because its flat half counts as zero.
        for (auto& q : out.Quads())
            a += tri(q.v[0], q.v[1], q.v[2]) + tri(q.v[0], q.v[2], q.v[3]);
        return a;
    }
    // Position is the image's centre, measured from the canvas's lower-left corner. The UV rect is
    // offset and has unequal sides, so a lost offset or swapped axes would show up in the UV
    // checks.
    ui::Image* MakeImage(Vec2 position, Vec2 size) {
        GameObject* go = Widget("Image", canvasObject, {0, 0}, position, size);
        auto* img = go->AddComponent<ui::Image>();
        img->sprite = Texture::White();
        img->uvRect = {0.2f, 0.1f, 0.5f, 0.8f};
        return img;
    }
    Renderer2D out;
};

struct RadialCase {
    float amount;
    double areaFraction;
};

// Runs nine amounts from four origins in both directions. The area must not depend on origin or
// direction, and the UVs must stay those of the full image however the fill is cut.
TEST_F(UiDraw, RadialFillCoversItsShareWithExactUvs) {
    ui::Image* img = MakeImage({500, 600}, {400, 200}); // rect (300..700, 500..700)
    img->type = ImageType::Filled;
    // The last two cases end between those points. 0.1 of a turn is 36 degrees, a triangle with
    // legs 0.5 and 0.5 * tan(36), so its area is tan(36) / 8, about 0.0908. 0.9 leaves out a
    // triangle of that same size: three full quarters plus 0.1592 gives about 0.9092.
    img->fillMethod = FillMethod::Radial360;
    // The sweep is measured in the rect's 0..1 space: every eighth reaches a corner or an edge's middle.
    const RadialCase cases[] = {{0, 0},
                                {0.125f, 0.125},
                                {0.25f, 0.25},
                                {0.375f, 0.375},
                                {0.5f, 0.5},
                                {0.625f, 0.625},
                                {1, 1},
                                {0.1f, std::tan(glm::radians(36.0)) / 8},
                                {0.9f, 0.75 + (1 - 0.5 / std::tan(glm::radians(54.0))) / 4}};
    for (int origin = 0; origin < 4; ++origin) {
        for (bool clockwise : {true, false}) {
            for (const auto& c : cases) {
                SCOPED_TRACE(testing::Message()
                             << "origin " << origin << " cw " << clockwise << " amount " << c.amount);
                img->fillOrigin = origin;
                img->fillClockwise = clockwise;
                img->fillAmount(c.amount);
                Frame();
                // One square pixel of slack out of 80000 allows for float rounding but not for a
                // misplaced corner.
                EXPECT_NEAR(Area(), c.areaFraction * 400 * 200, 1.0);
                for (auto& q : out.Quads()) {
                    for (int i = 0; i < 3; ++i) {
                        const auto& v = q.v[i];
                        EXPECT_GE(v.x, 300 - 1e-3f);
                        EXPECT_LE(v.x, 700 + 1e-3f);
                        // UVs must follow position linearly: at x = 500, halfway across, u is 0.2
                        // + 0.5 * 0.5 = 0.45. Stretching the whole texture over the filled part
                        // would break this.
                        EXPECT_NEAR(v.u, 0.2f + (v.x - 300) / 400 * 0.5f, 1e-4f);
                        EXPECT_NEAR(v.v, 0.1f + (v.y - 500) / 200 * 0.8f, 1e-4f);
                    }
                }
            }
        }
    }
}

// Area alone can't tell where a fill lies, so this checks the side. From the top, a clockwise
// quarter covers the upper right of the rect and a counter-clockwise one the upper left.
TEST_F(UiDraw, RadialFillStartsAtItsOriginAndTurnsTheRightWay) {
    ui::Image* img = MakeImage({500, 600}, {400, 200});
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Radial360;
    img->fillOrigin = 2; // top
    img->fillAmount(0.25f);
    struct Case {
        bool clockwise;
        bool right; // the quarter lies right of the centre
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        img->fillClockwise = c.clockwise;
        Frame();
        // Without this, an empty frame would pass, since the loops below would have nothing to
        // check.
        ASSERT_GT(out.QuadCount(), 0);
        for (auto& q : out.Quads())
            for (auto& v : q.v) {
                EXPECT_GE(v.y, 600 - 1e-3f); // upper half
                if (c.right)
                    EXPECT_GE(v.x, 500 - 1e-3f);
                else
                    EXPECT_LE(v.x, 500 + 1e-3f);
            }
    }
}

// A linear fill is cut from the full quad along one axis, and its UVs are cut by the same share,
// so the picture is cropped and not squeezed.
TEST_F(UiDraw, LinearFillsClipTheQuadAndItsUvs) {
    ui::Image* img = MakeImage({500, 600}, {400, 200});
    img->uvRect = {0, 0, 1, 1};
    img->type = ImageType::Filled;
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Rect rect, uv;
    };
    // A quarter of 400 is 100 wide. Origin 0 keeps the left or bottom end; origin 1 keeps the far
    // one, so x starts at 700 - 100 = 600 and u at 0.75. The amount 1.5 is clamped and draws the
    // full rect.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {300, 500, 100, 200}, {0, 0, 0.25f, 1}},
        {FillMethod::Horizontal, 1, 0.25f, {600, 500, 100, 200}, {0.75f, 0, 0.25f, 1}},
        {FillMethod::Vertical, 0, 0.5f, {300, 500, 400, 100}, {0, 0, 1, 0.5f}},
        {FillMethod::Vertical, 1, 0.5f, {300, 600, 400, 100}, {0, 0.5f, 1, 0.5f}},
        {FillMethod::Horizontal, 0, 1.5f, {300, 500, 400, 200}, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount(c.amount);
        Frame();
        ASSERT_EQ(out.QuadCount(), 1);
        const auto& v = out.Quads()[0].v;
        // Corner 0 is the lower left and corner 2 the upper right, so their difference gives the
        // size.
        ExpectRectNear({v[0].x, v[0].y, v[2].x - v[0].x, v[2].y - v[0].y}, c.rect);
        ExpectRectNear({v[0].u, v[0].v, v[2].u - v[0].u, v[2].v - v[0].v}, c.uv, 1e-5f);
    }
    // An empty fill must submit no quad at all, not one of zero width.
    img->fillAmount(0);
    Frame();
    EXPECT_EQ(out.QuadCount(), 0);
}

TEST_F(UiDraw, PreserveAspectFitsTheSpriteInsideTheRect) {
    ui::Image* img = MakeImage({500, 600}, {400, 200});
    // Raw pixels, 4 by 2 with four bytes each. The es:: prefix is needed because ui::Image is also
    // in scope here.
    img->sprite = std::make_shared<Texture>(es::Image{4, 2, std::vector<uint8_t>(4 * 2 * 4, 255)});
    img->uvRect = {0, 0, 1, 1};
    img->preserveAspect = true;
    // The square rect spans y 400..800. Fitting 2:1 into it keeps the width of 400 and halves the
    // height to 200, centred at y 500..700.
    img->GetComponent<RectTransform>()->sizeDelta = {400, 400}; // sprite is 2:1
    Frame();
    ASSERT_EQ(out.QuadCount(), 1);
    const auto& v = out.Quads()[0].v;
    ExpectRectNear({v[0].x, v[0].y, v[2].x - v[0].x, v[2].y - v[0].y}, {300, 500, 400, 200});
}

// The vertex alpha is the image's alpha times the group's, 0.8 * 0.5 = 0.4, and the quad takes its
// order from the canvas. A product of zero draws nothing.
TEST_F(UiDraw, CanvasesDrawBySortingOrderAndGroupsFade) {
    canvas->sortingOrder = 7;
    ui::Image* img = MakeImage({100, 100}, {10, 10});
    img->color = {1, 0, 0, 0.8f};
    auto* group = canvasObject->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    Frame();
    ASSERT_EQ(out.QuadCount(), 1);
    EXPECT_EQ(out.Quads()[0].order, 7);
    EXPECT_NEAR(out.Quads()[0].v[0].a, 0.4f, 1e-5f);
    group->alpha = 0;
    Frame();
    EXPECT_EQ(out.QuadCount(), 0);
    // Visible again, so that the inactive object is the one remaining reason for an empty frame.
    group->alpha = 1;
    img->gameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(out.QuadCount(), 0);
}

TEST_F(UiDraw, TextSitsWhereItsAlignmentPutsItAndAnOutlineDrawsBehind) {
    GameObject* go = Widget("Label", canvasObject, {0, 0}, {600, 1000}, {800, 400}); // (200..1000, 800..1200)
    auto* text = go->AddComponent<Text>();
    // The path must be set before Font::Default() is asked for the font.
    Font::SetDefaultFontPath(ES_RESOURCES_DIR "/Fonts/DejaVuSans-Bold.ttf");
    text->font = Font::Default();
    // Ends the test if the real font didn't load, since the glyph checks below are meant for it.
    ASSERT_FALSE(text->font->IsFallback());
    text->text = "HELLO";
    text->fontSize = 100;
    struct Case {
        TextAnchor anchor;
        float expectX, expectY; // centre of the drawn glyphs
    };
    // The expected centres derive from the measured text: for UpperLeft, the left edge plus half
    // the width and the top edge minus half the height.
    Vec2 size = text->PreferredSize();
    const Case cases[] = {
        {TextAnchor::MiddleCenter, 600, 1000},
        {TextAnchor::UpperLeft, 200 + size.x / 2, 1200 - size.y / 2},
        {TextAnchor::LowerRight, 1000 - size.x / 2, 800 + size.y / 2},
    };
    for (const auto& c : cases) {
        text->alignment = c.anchor;
        Frame();
        ASSERT_EQ(out.QuadCount(), 5);
        // Starts inverted, so the first vertex replaces both bounds.
        Vec2 lo(1e9f), hi(-1e9f);
        for (auto& q : out.Quads())
            for (auto& v : q.v) {
                lo = glm::min(lo, Vec2(v.x, v.y));
                hi = glm::max(hi, Vec2(v.x, v.y));
            }
        EXPECT_NEAR((lo.x + hi.x) / 2, c.expectX, 8);
        EXPECT_NEAR((lo.y + hi.y) / 2, c.expectY, 20); // glyphs sit inside the ascent-descent box
    }
    text->effect = TextEffect::Outline;
    Frame();
    // Five letters, each drawn four times for the outline and once for the text: 5 * (4 + 1) = 25.
    // Quads 0 to 19 are outline and 20 to 24 text.
    ASSERT_EQ(out.QuadCount(), 25);
    EXPECT_EQ(out.Quads()[0].v[0].r, text->effectColor.r); // outline copies come first, under the text
    EXPECT_EQ(out.Quads()[24].v[0].r, 1);
}

// With no renderer attached the step must still compute rects, as servers and tests rely on layout
// without drawing. The rect starts at 100 - 10 / 2 = 95 on both axes.
TEST_F(UiDraw, HeadlessWorldLaysOutWithoutARenderer) {
    tw.world.Service<UiRenderer>().SetRenderer(nullptr);
    ui::Image* img = MakeImage({100, 100}, {10, 10});
    Frame();
    EXPECT_EQ(out.QuadCount(), 0);
    ExpectRectNear(img->rect(), {95, 95, 10, 10});
}

} // namespace
} // namespace es::test

namespace es::test {
namespace {

// Vertices stay in canvas units and the canvas's matrix is handed over separately, so the board's
// position and 0.01 scale must not appear in the quad's coordinates.
TEST_F(UiDraw, WorldSpaceCanvasDrawsInItsOwnUnitsPlacedByItsTransform) {
    GameObject* board = tw.Create("Board");
    board->transform()->position({1, 2, 3});
    board->transform()->localScale(Vec3(0.01f));
    auto* c = board->AddComponent<Canvas>();
    c->renderMode = RenderMode::WorldSpace;
    auto* rt = board->AddComponent<ui::RectTransform>();
    rt->sizeDelta = {200, 100};
    GameObject* bar = Widget("Bar", board, {0, 0}, {0, 0}, {50, 20});
    // With the pivot in its corner, the bar starts right at the canvas's lower-left corner, (-100,
    // -50), and its 50 units of width end at x = -50.
    bar->GetComponent<ui::RectTransform>()->pivot = {0, 0};
    bar->AddComponent<ui::Image>();
    Frame();
    // The fixture's overlay canvas adds no matrix here, so the board's is at index 0, the index
    // its quad carries.
    ASSERT_EQ(out.Canvases().size(), 1u);
    EXPECT_EQ(out.Canvases()[0], board->transform()->localToWorldMatrix());
    ASSERT_EQ(out.QuadCount(), 1);
    EXPECT_EQ(out.Quads()[0].canvas, 0);
    EXPECT_FLOAT_EQ(out.Quads()[0].v[0].x, -100); // the canvas rect is centred on its pivot
    EXPECT_FLOAT_EQ(out.Quads()[0].v[0].y, -50);
    EXPECT_FLOAT_EQ(out.Quads()[0].v[2].x, -50);
    // Not hit-tested: touches on the screen never reach it.
    EXPECT_EQ(tw.world.Service<EventSystem>().Raycast({0, 0}), nullptr);
}

} // namespace
} // namespace es::test
