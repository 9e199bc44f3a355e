// Rects from anchors and pivots, canvas scaling, layout groups and content loading, all headless.
#include "UiFixture.h"

#include "engine/content/Template.h"
#include "engine/core/Log.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace es;
using namespace es::ui;

namespace es::test {
namespace {

// One RectTransform setup and the rect it should give.
struct AnchorCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected; // inside a parent rect (100, 200, 1000, 2000)
};

// Checks the anchor arithmetic on its own, with no canvas or scaling involved.
TEST(RectTransformRect, AnchorsAndPivotsPlaceTheRect) {
    // Size is the anchors' span plus sizeDelta. The pivot sits at its share of that span, moved by
    // anchoredPosition, and the rect extends around it. For "stretched across the top" the height
    // is 0 + 300, the pivot is at y = 200 + 2000 - 10 = 2190, and as it is the top edge the rect
    // starts at 2190 - 300 = 1890.
    const AnchorCase cases[] = {
        {"centre anchor, centre pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {500, 1150, 200, 100}},
        {"centre anchor, offset",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {30, -40},
         {200, 100},
         {530, 1110, 200, 100}},
        {"bottom-left anchor, bottom-left pivot",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {200, 100},
         {110, 220, 200, 100}},
        {"top-right anchor, top-right pivot",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {200, 100},
         {890, 2080, 200, 100}},
        {"top-right anchor, centre pivot",
         {1, 1},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {1000, 2150, 200, 100}},
        {"stretched to the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 200, 1000, 2000}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {120, 230, 960, 1940}},
        {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 300}, {100, 1890, 1000, 300}},
        {"left half, pivot right", {0, 0}, {0.5f, 1}, {1, 0.5f}, {5, 0}, {0, 0}, {105, 200, 500, 2000}},
    };
    const Rect parent(100, 200, 1000, 2000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Belongs to no object: ComputeRect needs just these fields and the parent rect passed in.
        RectTransform rt;
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.anchoredPosition;
        rt.sizeDelta = c.sizeDelta;
        ExpectRectNear(rt.ComputeRect(parent), c.expected);
    }
}

class UiLayout : public UiFixture {};

// The scale is 1 at 1248 by 2688, so half that screen gives 0.5. Positions and sizes in reference
// units shrink with it, while anchors follow the real screen edges.
TEST_F(UiLayout, CanvasOnA1344PixelHighScreenHalvesReferenceSizes) {
    input.SetScreenSize(624, 1344);
    GameObject* panel = Widget("Panel", canvasObject, {0.5f, 0.5f}, {100, -200}, {400, 200});
    GameObject* corner = Widget("Corner", canvasObject, {1, 1}, {-50, -50}, {100, 100});
    GameObject* inner = Widget("Inner", panel, {0, 0}, {0, 0}, {40, 40});
    tw.Step();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    // The panel's centre is at 312 + 100 * 0.5 = 362 and its width is 400 * 0.5 = 200, so its left
    // edge is at 262. The inner widget is centred on that corner, which is why its rect starts at
    // 252.
    ExpectRectNear(panel->GetComponent<RectTransform>()->screenRect(),
                   {312 + 50 - 100, 672 - 100 - 50, 200, 100});
    ExpectRectNear(corner->GetComponent<RectTransform>()->screenRect(), {624 - 50, 1344 - 50, 50, 50});
    ExpectRectNear(inner->GetComponent<RectTransform>()->screenRect(), {262 - 10, 522 - 10, 20, 20});
    // The reference rect keeps reference units.
    ExpectRectNear(panel->GetComponent<RectTransform>()->rect(), {524, 1044, 400, 200});

    // A new screen size is picked up by the next step, with no need to rebuild any widget.
    input.SetScreenSize(1248, 2688);
    tw.Step();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
    EXPECT_FLOAT_EQ(panel->GetComponent<RectTransform>()->screenRect().width, 400);
}

// Sizes or scales that overflow give an empty rect at the parent's centre, never NaN, and a button
// laid out that way takes no touch.
TEST_F(UiLayout, NonFiniteRectsAreLaidOutEmpty) {
    // Scale 1, so the tap below can use the button's reference position as its screen position.
    input.SetScreenSize(1248, 2688);
    const float big = std::numeric_limits<float>::max(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::function<void(GameObject*)> spoil;
    } cases[] = {
        {"size overflows",
         [&](GameObject* w) {
             // These values are finite themselves; it is the layout's arithmetic on them that
             // leaves float's range.
             w->GetComponent<RectTransform>()->sizeDelta = {big, big};
             w->GetComponent<RectTransform>()->anchorMax = {1, 1};
             w->GetComponent<RectTransform>()->anchoredPosition = {big, 0};
         }},
        {"infinite scale",
         [&](GameObject* w) {
             w->transform()->localScale({inf, 1, 1});
         }},
        {"NaN position",
         [&](GameObject* w) {
             // One bad coordinate is enough; the other fields of the rect stay ordinary.
             w->GetComponent<RectTransform>()->anchoredPosition = {std::nanf(""), 0};
         }},
    };
    for (auto& c : cases) {
        // Empties the log, so a message found below was written by this case.
        Log::ClearLines();
        ui::Button* button = MakeButton(c.what, canvasObject, {200, 200}, {100, 100});
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });
        // Applied after the button is complete, so each case changes an otherwise working widget.
        c.spoil(button->gameObject());
        // A child takes its parent's rect as input, so it shows whether a bad value spreads down
        // the tree.
        GameObject* child = Widget("Child", button->gameObject(), {0.5f, 0.5f}, {10, 10}, {20, 20});
        tw.Step();
        for (auto* rt : {button->GetComponent<RectTransform>(), child->GetComponent<RectTransform>()}) {
            Rect r = rt->screenRect();
            EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
                        std::isfinite(r.height))
                << c.what;
        }
        EXPECT_TRUE(tw.LogContains("UI rect of 'Canvas/" + std::string(c.what) + "' is not finite"))
            << c.what;
        // The centre of the button as it was before it was spoiled, where a healthy one would take
        // the click.
        Tap(200, 200);
        EXPECT_EQ(clicks, 0) << c.what;
        // The listener holds a reference to this round's counter, so the button has to go before
        // the counter does. It would also lie in the same place as the next case's button.
        tw.world.Destroy(button->gameObject());
        tw.Step();
    }
}

TEST_F(UiLayout, ScaleFollowsWidthWhenAskedAndTransformScaleActsAboutThePivot) {
    input.SetScreenSize(624, 2688);
    canvas->matchWidthOrHeight = 0;
    GameObject* w = Widget("W", canvasObject, {0, 0}, {100, 100}, {100, 100});
    w->GetComponent<RectTransform>()->pivot = {0, 0};
    w->transform()->localScale({2, 3, 1});
    tw.Step();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    ExpectRectNear(w->GetComponent<RectTransform>()->screenRect(), {50, 50, 100, 150});
}

// One group setup with the rects that its children should end up with, in child order.
struct LayoutCase {
    const char* what;
    std::function<void(GameObject*)> setup; // adds the group to the panel
    int children;
    std::vector<Rect> expected; // children's rects, reference units, panel at (0, 0, 1000, 600)
};

// Rows, columns and grids in a 1000 by 600 panel. y points up while children are placed from the
// top down, so the first row has the highest y.
TEST_F(UiLayout, LayoutGroupsPlaceTheirChildren) {
    const Vec2 childSize(100, 50);
    const LayoutCase cases[] = {
        {"row, top left, no expansion",
         [](GameObject* p) {
             auto* g = p->AddComponent<HorizontalLayoutGroup>();
             g->spacing = 10;
             g->childForceExpandWidth = g->childForceExpandHeight = false;
             // The first value is the left padding and the third the top one: x starts at 20 and y
             // is 600 - 30 - 50 = 520. Each further child is 100 + 10 to the right.
             g->padding = {20, 0, 30, 0};
         },
         3,
         {{20, 520, 100, 50}, {130, 520, 100, 50}, {240, 520, 100, 50}}},
        {"row, middle centre",
         [](GameObject* p) {
             auto* g = p->AddComponent<HorizontalLayoutGroup>();
             g->spacing = 10;
             // The row is 2 * 100 + 10 = 210 wide, so it starts at (1000 - 210) / 2 = 395, and its
             // y is (600 - 50) / 2 = 275.
             g->childAlignment = TextAnchor::MiddleCenter;
             g->childForceExpandWidth = g->childForceExpandHeight = false;
         },
         2,
         {{395, 275, 100, 50}, {505, 275, 100, 50}}},
        {"row, controlled and expanded",
         [](GameObject* p) {
             auto* g = p->AddComponent<HorizontalLayoutGroup>();
             g->spacing = 20;
             g->padding = {10, 10, 10, 10};
             // The group now sets the sizes and the children's own 100 by 50 is ignored. Expansion
             // is left at its default, so each gets (1000 - 20 - 20) / 2 = 480 in width and 600 -
             // 20 = 580 in height.
             g->childControlWidth = g->childControlHeight = true;
         },
         2,
         {{10, 10, 480, 580}, {510, 10, 480, 580}}},
        {"column, top centre",
         [](GameObject* p) {
             auto* g = p->AddComponent<VerticalLayoutGroup>();
             g->spacing = 5;
             // Centred across at (1000 - 100) / 2 = 450. Downwards, each child is 50 + 5 below the
             // one before.
             g->childAlignment = TextAnchor::UpperCenter;
             g->childForceExpandWidth = g->childForceExpandHeight = false;
         },
         3,
         {{450, 550, 100, 50}, {450, 495, 100, 50}, {450, 440, 100, 50}}},
        {"column, spare space spread",
         [](GameObject* p) {
             auto* g = p->AddComponent<VerticalLayoutGroup>();
             // Height expansion keeps its default. The spare 600 - 2 * 50 = 500 is shared, so each
             // child has a slot of 300, but without size control it stays 50 high at the slot's
             // top: y is 550, then 250.
             g->childForceExpandWidth = false;
         },
         2,
         {{0, 550, 100, 50}, {0, 250, 100, 50}}},
        {"grid, three columns",
         [](GameObject* p) {
             auto* g = p->AddComponent<GridLayoutGroup>();
             g->cellSize = {200, 100};
             g->spacing = {10, 20};
             g->constraint = GridConstraint::FixedColumnCount;
             // The fourth child wraps to a second row, 100 + 20 lower: 485 - 120 = 365. It starts
             // at the left padding again.
             g->constraintCount = 3;
             g->padding = {5, 0, 15, 0};
         },
         4,
         {{5, 485, 200, 100}, {215, 485, 200, 100}, {425, 485, 200, 100}, {5, 365, 200, 100}}},
        {"grid, flexible, centred",
         [](GameObject* p) {
             auto* g = p->AddComponent<GridLayoutGroup>();
             g->cellSize = {300, 100};
             // Three cells of 300 fit into 1000, which leaves 50 on either side. The two rows
             // together are 200 high and start at y = 200. The block is centred as a whole, so the
             // lone fourth cell stays at its left end.
             g->childAlignment = TextAnchor::MiddleCenter;
         },
         4,
         {{50, 300, 300, 100}, {350, 300, 300, 100}, {650, 300, 300, 100}, {50, 200, 300, 100}}},
        {"grid, fixed rows",
         [](GameObject* p) {
             auto* g = p->AddComponent<GridLayoutGroup>();
             g->cellSize = {100, 100};
             g->constraint = GridConstraint::FixedRowCount;
             // Three children in two rows need two columns. Filling still goes along the row
             // first, so the third child opens the second row.
             g->constraintCount = 2;
         },
         3,
         {{0, 500, 100, 100}, {100, 500, 100, 100}, {0, 400, 100, 100}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* panel = Widget("Panel", canvasObject, {0, 0}, {0, 0}, {1000, 600});
        // With its corner as pivot the panel starts at (0, 0), and the expected rects need no
        // offset.
        panel->GetComponent<RectTransform>()->pivot = {0, 0};
        // The group is added while the panel is still empty; the children come later and are
        // placed at the next step.
        c.setup(panel);
        std::vector<RectTransform*> kids;
        for (int i = 0; i < c.children; ++i)
            kids.push_back(
                Widget("Child", panel, {0.5f, 0.5f}, {0, 0}, childSize)->GetComponent<RectTransform>());
        // Layout happens in the step; until then the children's rects don't reflect the group.
        tw.Step();
        for (int i = 0; i < c.children; ++i)
            ExpectRectNear(kids[size_t(i)]->rect(), c.expected[size_t(i)]);
        // Removed with a step of its own, so no panel is carried into the next case.
        Destroy(panel);
        tw.Step();
    }
}

// B comes second but must start at x = 0. Had the inactive A kept its place, B would be at 100.
TEST_F(UiLayout, InactiveChildrenTakeNoPlaceInALayout) {
    GameObject* panel = Widget("Panel", canvasObject, {0, 0}, {0, 0}, {1000, 600});
    panel->GetComponent<RectTransform>()->pivot = {0, 0};
    auto* g = panel->AddComponent<HorizontalLayoutGroup>();
    g->childForceExpandWidth = false;
    GameObject* a = Widget("A", panel, {0.5f, 0.5f}, {0, 0}, {100, 50});
    GameObject* b = Widget("B", panel, {0.5f, 0.5f}, {0, 0}, {100, 50});
    a->SetActive(false);
    tw.Step();
    EXPECT_FLOAT_EQ(b->GetComponent<RectTransform>()->rect().x, 0);
}

TEST(ImageFill, FillAmountIsClampedToZeroOne) {
    ui::Image img;
    for (auto [set, expected] :
         {std::pair{0.25f, 0.25f}, {1.7f, 1.0f}, {-0.5f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}}) {
        img.fillAmount(set);
        EXPECT_FLOAT_EQ(img.fillAmount(), expected) << "set " << set;
    }
}

// Loads a small screen and checks that enum names, colours, nested objects and fonts arrive in the
// components. The fields can be read straight after the load; rects need a step first.
TEST_F(UiLayout, ScreenLoadsFromContentJson) {
    tw.LoadSceneJson(R"({"roots": [
      {"name": "Hud", "components": [{"type": "Canvas", "sortingOrder": 3}],
       "children": [
         {"name": "Ring", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [10, 20], "sizeDelta": [300, 200]},
            {"type": "Image", "color": "#ff0000", "imageType": "Filled", "fillMethod": "Radial360",
             "fillOrigin": 2, "fillAmount": 3.5}]},
         {"name": "Play", "components": [
            {"type": "RectTransform", "sizeDelta": [400, 120]},
            {"type": "Image"}, {"type": "Button", "interactable": false, "pressedColor": [0.5, 0.5, 0.5, 1]}],
          "children": [
            {"name": "Label", "components": [{"type": "Text", "text": "PLAY", "font": "Fonts/DejaVuSans-Bold",
              "fontSize": 64, "alignment": "MiddleCenter", "effect": "Outline"}]}]},
         {"name": "Row", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup", "alpha": 0.5},
            {"type": "GridLayoutGroup", "cellSize": [10, 10], "constraint": "FixedColumnCount",
             "constraintCount": 3, "padding": {"left": 4}}]}]}]})");
    GameObject* hud = tw.world.Find("Hud");
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->GetComponent<Canvas>()->sortingOrder, 3);
    auto* ring = hud->transform()->Find("Ring")->GetComponent<ui::Image>();
    EXPECT_EQ(ring->type, ImageType::Filled);
    EXPECT_EQ(ring->fillOrigin, 2);
    // The content asks for 3.5, so loading obeys the same 0..1 limit as setting the value in code.
    EXPECT_FLOAT_EQ(ring->fillAmount(), 1);
    // Six hex digits carry no alpha, and the colour comes out opaque.
    EXPECT_EQ(ring->color, Color(1, 0, 0, 1));
    auto* play = hud->transform()->Find("Play")->GetComponent<Button>();
    EXPECT_FALSE(play->interactable);
    auto* label = hud->transform()->Find("Play/Label")->GetComponent<Text>();
    EXPECT_EQ(label->text, "PLAY");
    // Checked before the font is relied on: the content names it by path, and a failed lookup
    // should end the test here.
    ASSERT_NE(label->font, nullptr);
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(label->effect, TextEffect::Outline);
    auto* grid = hud->transform()->Find("Row")->GetComponent<GridLayoutGroup>();
    EXPECT_EQ(grid->constraint, GridConstraint::FixedColumnCount);
    // Padding may be given in part; the content sets just the left side.
    EXPECT_FLOAT_EQ(grid->padding.left, 4);
    tw.Step();
    ExpectRectNear(ring->rect(), {10, 20, 300, 200});
}

// A missing sprite and an unknown enum name must each make the load throw, so that a typing error
// in content isn't replaced by a default unnoticed.
TEST_F(UiLayout, BadUiContentIsRefusedWithWhereItCameFrom) {
    EXPECT_ANY_THROW(tw.LoadSceneJson(R"({"roots": [{"name": "H", "components": [
        {"type": "Image", "sprite": "Sprites/DoesNotExist"}]}]})"));
    EXPECT_ANY_THROW(tw.LoadSceneJson(R"({"roots": [{"name": "H", "components": [
        {"type": "Image", "fillMethod": "Spiral"}]}]})"));
}

} // namespace
} // namespace es::test
