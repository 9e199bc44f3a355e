// When a canvas lays itself out again: every kind of change a screen goes through shows in the next
// frame's drawing, a frame in which nothing changed lays out nothing, and touches find widgets
// where they are now.
#include "UiFixture.h"

#include "engine/render/Renderer2D.h"
#include "engine/tween/DOVirtual.h"
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <functional>
#include <optional>

using namespace es;
using namespace es::ui;

namespace es::test {
namespace {

// Changes one thing at a time on a small canvas and reads the result back from the quads a
// Renderer2D recorded and from the layout passes the UiRenderer counted. Screen owns the world,
// the recording renderer and the widgets; Frame() clears the recording, steps the world and
// returns the passes that step ran, and then Drawn() and DrawnAlpha() find a widget by its colour.
// Within one Screen a colour must therefore belong to one widget. The touch tests use UiFixture
// instead and check taps and event-system lookups against where a button is now.
const Color RED(1, 0, 0, 1), GREEN(0, 1, 0, 1), BLUE(0, 0, 1, 1), GREY(0.5f, 0.5f, 0.5f, 1),
    YELLOW(1, 1, 0, 1);

// On a 1248 × 2688 screen, where screen pixels and reference units are the same: a red panel at
// 100..500 × 100..300 under a canvas group, holding a grey fill without a RectTransform, and a row
// (a horizontal layout group at 100, 1000) of a green and a blue square, 100 wide each.
struct Screen {
    // Members are initialised in the order they are declared, so the world has to come first: the
    // services and the canvas below are taken from it.
    TestWorld tw;
    Input& input = tw.world.Service<Input>();
    UiRenderer& ui = tw.world.Service<UiRenderer>();
    Renderer2D out;
    GameObject* canvasObject = tw.Create("Canvas");
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    GameObject *panel, *fill, *row, *green, *blue;

    Screen() {
        input.SetScreenSize(1248, 2688);
        // The UI draws into this plain recorder, so the quads of a frame can be inspected without
        // a GL context.
        ui.SetRenderer(&out);
        panel = Widget("Panel", canvasObject, {100, 100}, {400, 200});
        panel->AddComponent<ui::Image>()->color = RED;
        panel->AddComponent<CanvasGroup>();
        fill = tw.Create("Fill", panel->transform());
        fill->AddComponent<ui::Image>()->color = GREY;
        row = Widget("Row", canvasObject, {100, 1000}, {1000, 100});
        auto* line = row->AddComponent<HorizontalLayoutGroup>();
        // With forced expansion the 1000 wide row would share its spare room among the squares.
        // Off, they sit side by side at x = 100 and x = 200, which the expected boxes rely on.
        line->childForceExpandWidth = line->childForceExpandHeight = false;
        green = Square("Green", GREEN);
        blue = Square("Blue", BLUE);
    }
    // Anchored and pivoted at its parent's bottom-left corner.
    GameObject* Widget(const char* name, GameObject* parent, Vec2 position, Vec2 size) {
        GameObject* go = tw.Create(name, parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        // With anchors and pivot all in the corner, anchoredPosition is the widget's lower-left
        // corner measured from its parent's: the panel at (100, 100) sized 400 × 200 ends at (500,
        // 300).
        rt->pivot = {0, 0};
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return go;
    }
    GameObject* Square(const char* name, Color color) {
        GameObject* go = Widget(name, row, {0, 0}, {100, 100});
        go->AddComponent<ui::Image>()->color = color;
        return go;
    }
    RectTransform* Rt(GameObject* go) const { return go->GetComponent<RectTransform>(); }

    // One frame, drawn afresh; returns the canvas layout passes it ran.
    uint64_t Frame() {
        out.Clear();
        // The counter runs on over the life of the service, so a frame's passes are the difference
        // around the step.
        uint64_t before = ui.LayoutCount();
        tw.Step();
        return ui.LayoutCount() - before;
    }
    // The screen box of the latest frame's quads in `color` (any alpha), or nothing.
    std::optional<Rect> Drawn(Color color) const {
        std::optional<Rect> box;
        for (const auto& q : out.Quads()) {
            // Alpha is left out of the match because a canvas group changes it. The first vertex
            // stands for the whole quad, which suits widgets of one flat colour.
            if (q.v[0].r != color.r || q.v[0].g != color.g || q.v[0].b != color.b) continue;
            for (const auto& v : q.v) {
                // The first vertex found starts the box with no size; later ones stretch it, so
                // several quads of one colour give their common bounding box.
                Vec2 lo = box ? glm::min(Vec2(box->x, box->y), Vec2(v.x, v.y)) : Vec2(v.x, v.y);
                Vec2 hi = box ? glm::max(Vec2(box->x + box->width, box->y + box->height), Vec2(v.x, v.y))
                              : Vec2(v.x, v.y);
                box = Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
            }
        }
        return box;
    }
    float DrawnAlpha(Color color) const {
        for (const auto& q : out.Quads())
            if (q.v[0].r == color.r && q.v[0].g == color.g && q.v[0].b == color.b) return q.v[0].a;
        // No drawn alpha is negative, so a missing widget cannot pass for a transparent one.
        return -1;
    }
};

void ExpectDrawn(const Screen& s, Color color, const Rect& expected) {
    std::optional<Rect> drawn = s.Drawn(color);
    ASSERT_TRUE(drawn.has_value()) << "nothing drawn in that colour";
    ExpectRectNear(*drawn, expected);
}

// One row of the table. The change is made once the screen has settled; the check runs twice,
// after the change and again after a still frame, so it may only read.
struct ChangeCase {
    const char* what;
    std::function<void(Screen&)> change;
    std::function<void(const Screen&)> check; // on what the frame drew
    bool laysOut = true;                      // false: the drawing reads it, no layout needed
    int frames = 1;                           // a destruction happens at the end of a frame
};

TEST(UiRelayout, EachKindOfChangeShowsInTheNextFrameAndAStillFrameLaysOutNothing) {
    const ChangeCase cases[] = {
        {"anchored position",
         [](Screen& s) {
             s.Rt(s.panel)->anchoredPosition = {200, 100};
         },
         [](const Screen& s) {
             ExpectDrawn(s, RED, {200, 100, 400, 200});
         }},
        {"size", [](Screen& s) { s.Rt(s.panel)->sizeDelta.x = 500; },
         [](const Screen& s) {
             ExpectDrawn(s, RED, {100, 100, 500, 200});
         }},
        {"anchors",
         [](Screen& s) {
             s.Rt(s.panel)->SetAnchors({0.5f, 0}, {0.5f, 0});
         },
         [](const Screen& s) {
             // The anchor moves to the middle of the bottom edge, 1248 / 2 = 624, and the anchored
             // position adds 100.
             ExpectDrawn(s, RED, {724, 100, 400, 200});
         }},
        {"pivot",
         [](Screen& s) {
             s.Rt(s.panel)->pivot = {1, 0};
         },
         [](const Screen& s) {
             // The right edge now sits on x = 100, so the 400 wide panel starts at 100 - 400 =
             // -300. Boxes reaching off the screen are still recorded.
             ExpectDrawn(s, RED, {-300, 100, 400, 200});
         }},
        {"transform scale",
         [](Screen& s) {
             s.panel->transform()->localScale({2, 1, 1});
         },
         [](const Screen& s) {
             // Scaling goes about the pivot, here the lower-left corner: x stays at 100 and the
             // width doubles to 800.
             ExpectDrawn(s, RED, {100, 100, 800, 200});
         }},
        {"transform rotation",
         [](Screen& s) {
             s.panel->transform()->localEulerAngles({0, 0, 90});
         },
         [](const Screen& s) {
             // A quarter turn counter-clockwise about the corner (100, 100): the width of 400 now
             // points up and the height of 200 points left, from 100 to -100.
             ExpectDrawn(s, RED, {-100, 100, 200, 400});
         }},
        {"screen size", [](Screen& s) { s.input.SetScreenSize(624, 1344); },
         [](const Screen& s) {
             // Half the reference size in both directions gives a scale of 0.5, whichever
             // direction the canvas goes by.
             ExpectDrawn(s, RED, {50, 50, 200, 100});
         }},
        {"canvas scaling",
         [](Screen& s) {
             s.canvas->referenceResolution = {624, 1344};
         },
         [](const Screen& s) {
             // The screen is now twice the reference size, so each unit covers two pixels.
             ExpectDrawn(s, RED, {200, 200, 800, 400});
         }},
        {"canvas group alpha", [](Screen& s) { s.panel->GetComponent<CanvasGroup>()->alpha = 0.5f; },
         [](const Screen& s) { EXPECT_FLOAT_EQ(s.DrawnAlpha(RED), 0.5f); }},
        {"layout group setting",
         [](Screen& s) { s.row->GetComponent<HorizontalLayoutGroup>()->spacing = 50; },
         [](const Screen& s) {
             // The row's left 100, the green square's 100 and the spacing of 50 put blue at 250.
             ExpectDrawn(s, BLUE, {250, 1000, 100, 100});
         }},
        {"size of a child in a layout group",
         [](Screen& s) {
             s.Rt(s.green)->sizeDelta = {150, 100};
         },
         [](const Screen& s) {
             // The changed widget is green, but the check is on its sibling: the group has to run
             // again for blue to move from 200 to 100 + 150.
             ExpectDrawn(s, BLUE, {250, 1000, 100, 100});
         }},
        {"child deactivated", [](Screen& s) { s.green->SetActive(false); },
         [](const Screen& s) {
             EXPECT_FALSE(s.Drawn(GREEN));
             ExpectDrawn(s, BLUE, {100, 1000, 100, 100});
         }},
        {"graphic disabled", [](Screen& s) { s.panel->GetComponent<ui::Image>()->enabled(false); },
         [](const Screen& s) {
             EXPECT_FALSE(s.Drawn(RED));
             // Only the panel's own graphic goes. Its child is still drawn, over the panel's whole
             // box, since the fill has no RectTransform of its own.
             ExpectDrawn(s, GREY, {100, 100, 400, 200});
         }},
        {"child added", [](Screen& s) { s.Square("Yellow", YELLOW); },
         [](const Screen& s) {
             ExpectDrawn(s, YELLOW, {300, 1000, 100, 100});
         }},
        {"child reparented", [](Screen& s) { s.blue->transform()->SetParent(s.panel->transform(), false); },
         [](const Screen& s) {
             // The group left it top-left anchored, 100 from the row's left: now the panel's.
             ExpectDrawn(s, BLUE, {200, 200, 100, 100});
         }},
        {"children reordered", [](Screen& s) { s.blue->transform()->SetAsFirstSibling(); },
         [](const Screen& s) {
             ExpectDrawn(s, BLUE, {100, 1000, 100, 100});
             ExpectDrawn(s, GREEN, {200, 1000, 100, 100});
         }},
        {"object destroyed", [](Screen& s) { Destroy(s.green); },
         [](const Screen& s) {
             EXPECT_FALSE(s.Drawn(GREEN));
             ExpectDrawn(s, BLUE, {100, 1000, 100, 100});
         },
         true, 2},
        {"RectTransform added",
         [](Screen& s) {
             // Until now the fill took the panel's box. The new RectTransform centres it instead:
             // the panel's middle is (300, 200), less half of 50 each way gives (275, 175).
             s.fill->AddComponent<RectTransform>()->sizeDelta = {50, 50};
         },
         [](const Screen& s) {
             ExpectDrawn(s, GREY, {275, 175, 50, 50});
         }},
        {"colour, fill and the like",
         [](Screen& s) {
             auto* image = s.panel->GetComponent<ui::Image>();
             image->color = YELLOW;
             image->type = ImageType::Filled;
             image->fillMethod = FillMethod::Horizontal;
             image->fillAmount(0.5f);
         },
         [](const Screen& s) {
             // Half of the 400 wide panel is filled from the left. The image's box is unchanged,
             // so the frame draws differently without a layout pass.
             ExpectDrawn(s, YELLOW, {100, 100, 200, 200});
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh screen for each case, so that no change carries over into the next row.
        Screen s;
        s.Frame();
        // The frame before this one did the first layout; this one must find nothing left to do,
        // or the count after the change would prove nothing.
        EXPECT_EQ(s.Frame(), 0u) << "nothing changed";
        ExpectDrawn(s, RED, {100, 100, 400, 200});
        c.change(s);
        uint64_t layouts = 0;
        for (int i = 0; i < c.frames; ++i)
            layouts += s.Frame();
        // Asks whether a pass ran, not how many: a destroyed object gets two frames, and either of
        // them may do the work.
        EXPECT_EQ(layouts > 0, c.laysOut);
        c.check(s);
        EXPECT_EQ(s.Frame(), 0u) << "laid out once, it stays so";
        c.check(s);
    }
}

// A canvas below another is laid out by it; once the upper one goes, by itself, with its own scale.
TEST(UiRelayout, CanvasThatBecomesARootLaysItselfOut) {
    Screen s;
    // Half the reference width at full reference height, so the two canvases disagree: the outer
    // one still draws one to one, while one that goes by width would scale by 624 / 1248 = 0.5.
    s.input.SetScreenSize(624, 2688);
    GameObject* inner = s.tw.Create("Inner", s.canvasObject->transform());
    inner->AddComponent<Canvas>()->matchWidthOrHeight = 0; // scales by width: 0.5
    s.Widget("Badge", inner, {100, 100}, {100, 100})->AddComponent<ui::Image>()->color = YELLOW;
    s.Frame();
    ExpectDrawn(s, YELLOW, {100, 100, 100, 100});
    // With its parent canvas off, the inner one becomes a root and applies its own 0.5, which
    // takes the badge from 100 to 50. The panel belongs to the disabled canvas and is no longer
    // drawn.
    s.canvas->enabled(false);
    s.Frame();
    ExpectDrawn(s, YELLOW, {50, 50, 50, 50});
    EXPECT_FALSE(s.Drawn(RED));
    s.canvas->enabled(true);
    s.Frame();
    ExpectDrawn(s, YELLOW, {100, 100, 100, 100});
    ExpectDrawn(s, RED, {100, 100, 400, 200});
    // Its own latest pass is older than its parent's: on its own again, it lays out anew.
    s.canvas->enabled(false);
    s.Frame();
    ExpectDrawn(s, YELLOW, {50, 50, 50, 50});
}

class UiRelayoutTouch : public UiFixture {
protected:
    void SetUp() override {
        input.SetScreenSize(1248, 2688);
        button = MakeButton("Button", canvasObject, {150, 150}, {100, 100}); // 100..200 both ways
        // A corner pivot makes scaling grow the button up and to the right only: at twice the size
        // it covers 100..300, which brings (280, 280) inside.
        button->GetComponent<RectTransform>()->pivot = {0, 0};
        button->GetComponent<RectTransform>()->anchoredPosition = {100, 100};
        button->onClick.AddListener([this] { ++clicks; });
        // Gives the button its first layout before a test taps it.
        tw.Step();
    }
    ui::Button* button = nullptr;
    int clicks = 0;
};

TEST_F(UiRelayoutTouch, ButtonMovedOrScaledByATweenIsTappedWhereItIsNow) {
    struct Case {
        const char* what;
        std::function<void(ui::Button*)> tween;
        Vec2 nowOnly;  // covered only after the tween
        Vec2 wasThere; // covered before the tween; (0, 0) when it still is
    } cases[] = {
        {"scaled twice as big about its corner",
         [](ui::Button* b) { DOScale(b->transform(), 2.0f, 0.5f); },
         {280, 280},
         {0, 0}},
        {"moved by a float tween on its position",
         [](ui::Button* b) {
             auto* rt = b->GetComponent<RectTransform>();
             // The float tween knows nothing of the widget; it just writes the position from its
             // callback, so the move has to be noticed from the changed value. At x = 600 the
             // button covers 600..700.
             DOVirtual::Float(100, 600, 0.5f, [rt](float x) { rt->anchoredPosition.x = x; });
         },
         {650, 150},
         {150, 150}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // This tap must miss, which shows that the later hit at the same point comes from the
        // tween.
        Tap(c.nowOnly.x, c.nowOnly.y);
        EXPECT_EQ(clicks, 0);
        c.tween(button);
        // Longer than the tween's 0.5 s, so it has reached its end value before the next tap.
        tw.StepSeconds(0.6f);
        Tap(c.nowOnly.x, c.nowOnly.y);
        EXPECT_EQ(clicks, 1);
        if (c.wasThere != Vec2(0)) {
            Tap(c.wasThere.x, c.wasThere.y);
            // Still one click: the place the button left no longer answers.
            EXPECT_EQ(clicks, 1);
        }
        // Back where it started, for the next case.
        button->transform()->localScale(Vec3(1));
        button->GetComponent<RectTransform>()->anchoredPosition = {100, 100};
        clicks = 0;
    }
}

TEST_F(UiRelayoutTouch, BetweenFramesTheEventSystemSeesAMoveAtOnce) {
    auto& events = tw.world.Service<EventSystem>();
    EXPECT_EQ(events.InteractableAt({150, 150}), button);
    // No step follows the move, so the lookups below cannot lean on a frame's layout; they have to
    // take the new position into account themselves.
    button->GetComponent<RectTransform>()->anchoredPosition = {600, 100};
    EXPECT_EQ(events.InteractableAt({150, 150}), nullptr);
    EXPECT_EQ(events.InteractableAt({650, 150}), button);
}

} // namespace
} // namespace es::test
