#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The showcase scene drawn offscreen at the portrait size: lit shapes with a shadow, glass, a
// dissolving box and a screen-space panel with a button, a title and a half-filled radial gauge.
TEST(Showcase, RendersLitShapesAndTheHudWhereTheLayoutPutsThem) {
    es::App app({.width = 540, .height = 1170, .mode = es::AppMode::Offscreen});
    if (!app.HasGL()) GTEST_SKIP() << "no offscreen GL context: " << app.FallbackReason();
    es::Renderer renderer(app);
    es::RenderSystem::SetDefaultRenderer(&renderer);
    {
        es::TestWorld tw;
        tw.world.Service<es::RenderSystem>();
        tw.world.Service<es::ui::UiRenderer>().SetRenderer(&renderer.ui());
        tw.world.Service<es::Input>().SetScreenSize(app.PixelWidth(), app.PixelHeight());
        es::SceneLoader::Load(tw.world, "Scenes/Showcase");
        tw.Step(3);
        es::Image img = renderer.ReadPixels();
        if (const char* dir = std::getenv("ES_SCREENSHOT_DIR"))
            renderer.CaptureToPng(std::string(dir) + "/showcase.png");
        ASSERT_EQ(img.width, 540);
        ASSERT_EQ(img.height, 1170);
        auto lum = [&](int x, int yUp) {
            int y = img.height - 1 - yUp;
            return 0.3f * img.At(x, y, 0) + 0.59f * img.At(x, y, 1) + 0.11f * img.At(x, y, 2);
        };
        auto centre = [&](const char* path) {
            es::GameObject* hud = tw.world.Find("Hud");
            es::Rect r = hud->transform()->Find(path)->GetComponent<es::ui::RectTransform>()->screenRect();
            return es::Vec2(r.x + r.width / 2, r.y + r.height / 2);
        };
        // The play button is green where the layout puts it.
        es::Vec2 b = centre("Panel/Button");
        int by = img.height - 1 - static_cast<int>(b.y);
        EXPECT_GT(img.At(static_cast<int>(b.x), by, 1), img.At(static_cast<int>(b.x), by, 0) + 40);
        // The radial gauge is half filled: orange on one half of its circle, panel on the other.
        es::Vec2 g = centre("Panel/Gauge");
        float q = 240 * 0.5f * 1170 / 2688.0f * 0.5f; // a quarter of the gauge's width in pixels
        int gy = img.height - 1 - static_cast<int>(g.y);
        int filledX = static_cast<int>(g.x + q), emptyX = static_cast<int>(g.x - q);
        EXPECT_GT(img.At(filledX, gy, 0), 200) << "the filled half is orange";
        EXPECT_LT(img.At(emptyX, gy, 0), 120) << "the other half shows the panel";
        // Something was drawn above the panel (the scene), and the lit box has a bright and a dark face.
        float brightest = 0, darkest = 255;
        for (int y = 700; y < 1000; y += 4)
            for (int x = 40; x < 260; x += 4) {
                float l = lum(x, y);
                brightest = std::max(brightest, l);
                darkest = std::min(darkest, l);
            }
        EXPECT_GT(brightest - darkest, 60) << "lit and shadowed sides differ";
    }
    es::Resources::ClearCache();
    es::RenderSystem::SetDefaultRenderer(nullptr);
}
