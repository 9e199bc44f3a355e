// One picture from the offscreen GL context: a panel with a button, a label and a half-filled radial
// image lands where the layout puts them. Skips, with the reason, when no GL ES 3.0 context exists.
#include "UiFixture.h"

#include "engine/platform/App.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <memory>

using namespace es;
using namespace es::ui;

namespace es::test {
namespace {

// Renders one UI frame through the real renderer and compares single pixels with the rectangles
// the layout reports. OffscreenApp() builds the app on first use and keeps it for the rest of the
// process, since a GL context is costly to set up. The test points the UiRenderer at the
// renderer's 2D part, steps the world between BeginFrame and EndFrame so that the widgets draw
// into that frame, then reads the pixels back. PixelAt() turns the layout's upward y into image
// rows, and the colour checks go through it.
App& OffscreenApp() {
    static std::unique_ptr<App> app = [] {
        AppSettings s;
        s.mode = AppMode::Offscreen;
        s.width = 540;
        s.height = 1170;
        s.vsync = false;
        return std::make_unique<App>(s);
    }();
    return *app;
}

class UiScreenshot : public UiFixture {
protected:
    static Vec3 PixelAt(const es::Image& img, Vec2 screen) {
        // Points outside the image are clamped to its border, so a sample is always a valid read.
        // In an image 1170 high, screen y = 0 is row 1169.
        int x = std::clamp(int(screen.x), 0, img.width - 1);
        int y = std::clamp(img.height - 1 - int(screen.y), 0, img.height - 1); // rows start at the top
        return {float(img.At(x, y, 0)), float(img.At(x, y, 1)), float(img.At(x, y, 2))};
    }
    static void ExpectColour(const es::Image& img, Vec2 at, Vec3 rgb, const char* what) {
        Vec3 p = PixelAt(img, at);
        // The expected colour is given in 0..1 and the pixel in 0..255. The limit is on the
        // distance over the three channels together, which leaves room for rounding and blending.
        EXPECT_LT(glm::length(p - rgb * 255.0f), 40.0f)
            << what << " at " << at.x << ", " << at.y << ": got " << p.r << " " << p.g << " " << p.b;
    }
    // Takes a point by fractions of a rectangle; values below 0 or above 1 lie outside it, which
    // the background checks use.
    static Vec2 At(const Rect& r, float fx, float fy) { return {r.x + r.width * fx, r.y + r.height * fy}; }
};

TEST_F(UiScreenshot, PanelButtonTextAndRadialFillLandWhereTheLayoutPutsThem) {
    App& app = OffscreenApp();
    // Has to come before the Renderer, which is built on this app's GL context.
    if (!app.HasGL()) GTEST_SKIP() << "no offscreen GL ES 3.0 context: " << app.FallbackReason();
    Font::SetDefaultFontPath(ES_RESOURCES_DIR "/Fonts/DejaVuSans-Bold.ttf");
    Renderer renderer(app);
    // With the screen as large as the framebuffer, screenRect() comes out in pixels and can be
    // used to sample the image directly.
    input.SetScreenSize(app.PixelWidth(), app.PixelHeight());
    tw.world.Service<UiRenderer>().SetRenderer(&renderer.ui());

    const Vec3 panelRgb(0.1f, 0.15f, 0.4f), buttonRgb(1, 0.8f, 0.1f), red(1, 0, 0);
    GameObject* panel = Widget("Panel", canvasObject, {0.5f, 0.5f}, {0, 0}, {1000, 1400});
    panel->AddComponent<ui::Image>()->color = {panelRgb.r, panelRgb.g, panelRgb.b, 1};
    GameObject* buttonObject = Widget("Button", panel, {0.5f, 1}, {0, -250}, {600, 200});
    buttonObject->AddComponent<ui::Image>()->color = {buttonRgb.r, buttonRgb.g, buttonRgb.b, 1};
    buttonObject->AddComponent<ui::Button>();
    GameObject* labelObject = tw.Create("Label", buttonObject->transform());
    auto* label = labelObject->AddComponent<Text>();
    label->text = "GO";
    label->fontSize = 150;
    label->color = Color::Black();
    label->alignment = TextAnchor::MiddleCenter;
    GameObject* ringObject = Widget("Ring", panel, {0.5f, 0.5f}, {0, -200}, {500, 500});
    auto* ring = ringObject->AddComponent<ui::Image>();
    ring->color = Color::Red();
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    ring->fillOrigin = 2; // top, clockwise: the right half
    ring->fillAmount(0.5f);

    renderer.BeginFrame(app.PixelWidth(), app.PixelHeight());
    // The step is what lays out and draws the UI, so it belongs inside the frame, before the scene
    // is drawn and the frame ended.
    tw.Step();
    RenderCamera cam;
    cam.backgroundColor = Color::Black();
    renderer.DrawScene(cam, nullptr, RenderEnvironment{});
    renderer.EndFrame();
    es::Image img = renderer.ReadPixels();
    ASSERT_EQ(img.height, app.PixelHeight());

    Rect panelRect = panel->GetComponent<RectTransform>()->screenRect();
    Rect buttonRect = buttonObject->GetComponent<RectTransform>()->screenRect();
    Rect ringRect = ringObject->GetComponent<RectTransform>()->screenRect();
    // The canvas scales by height: at 1170 pixels the panel is 1400 × 1170 / 2688 = 609.4 high.
    // Scaling by a width of 540 would give about 605.8 and fail.
    EXPECT_NEAR(panelRect.height, 1400 * app.PixelHeight() / 2688.0f, 0.5f);

    ExpectColour(img, At(panelRect, -0.05f, 0.5f), {0, 0, 0}, "left of the panel");
    ExpectColour(img, At(panelRect, 0.5f, 1.03f), {0, 0, 0}, "above the panel");
    ExpectColour(img, At(panelRect, 0.05f, 0.05f), panelRgb, "panel corner");
    // 0.6 of the panel's 1400 units is 840, above the ring's top at 750 and below the button's
    // bottom at 1050.
    ExpectColour(img, At(panelRect, 0.5f, 0.6f), panelRgb, "panel between button and ring");
    ExpectColour(img, At(buttonRect, 0.05f, 0.1f), buttonRgb, "button corner");
    ExpectColour(img, At(buttonRect, 0.95f, 0.9f), buttonRgb, "button corner");
    // The quarter points lie well away from the vertical line where the fill starts and ends, so
    // they show plainly which half is filled.
    ExpectColour(img, At(ringRect, 0.75f, 0.25f), red, "ring, right half");
    ExpectColour(img, At(ringRect, 0.75f, 0.75f), red, "ring, right half");
    ExpectColour(img, At(ringRect, 0.25f, 0.25f), panelRgb, "ring, left half (unfilled)");
    ExpectColour(img, At(ringRect, 0.25f, 0.75f), panelRgb, "ring, left half (unfilled)");

    // The label's dark glyphs sit in the middle of the button, none outside its middle third.
    int darkInMiddle = 0, darkAtEdges = 0;
    for (int y = int(buttonRect.y) + 2; y < int(buttonRect.y + buttonRect.height) - 2; ++y)
        for (int x = int(buttonRect.x) + 2; x < int(buttonRect.x + buttonRect.width) - 2; ++x) {
            // Only the black glyphs fall under 60: the panel's blue has a length of about 112 and
            // the button's yellow about 327.
            bool dark = glm::length(PixelAt(img, Vec2(x, y))) < 60;
            bool middle =
                x > buttonRect.x + buttonRect.width / 3 && x < buttonRect.x + buttonRect.width * 2 / 3;
            (middle ? darkInMiddle : darkAtEdges) += dark;
        }
    EXPECT_GT(darkInMiddle, 200);
    EXPECT_EQ(darkAtEdges, 0);
}

} // namespace
} // namespace es::test
