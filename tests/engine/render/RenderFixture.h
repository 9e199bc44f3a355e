// One offscreen GL context for the render tests (SDL's offscreen driver over EGL), portrait size.
// Tests that need pictures skip, with the reason, when no context can be made.
#pragma once

#include "engine/platform/App.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace es::test {

class OffscreenTest : public ::testing::Test {
protected:
    static constexpr int WIDTH = 540;
    static constexpr int HEIGHT = 1170;

    static App& SharedApp() {
        static std::unique_ptr<App> app = [] {
            AppSettings s;
            s.mode = AppMode::Offscreen;
            s.width = WIDTH;
            s.height = HEIGHT;
            s.vsync = false;
            return std::make_unique<App>(s);
        }();
        return *app;
    }

    void SetUp() override {
        App& app = SharedApp();
        Font::SetDefaultFontPath(ES_RESOURCES_DIR "/Fonts/DejaVuSans-Bold.ttf");
        if (!app.HasGL()) GTEST_SKIP() << "no offscreen GL ES 3.0 context: " << app.FallbackReason();
        renderer = std::make_unique<Renderer>(app);
        QualityPreset q = Quality::Preset(QualityLevel::High);
        renderer->SetQuality(q);
        renderer->BeginFrame(app.PixelWidth(), app.PixelHeight());
    }

    // Brightness 0..255*3 of the pixel at screen coordinates (origin bottom-left).
    static int Brightness(const Image& img, Vec2 screen) {
        Vec3 c = PixelAt(img, screen);
        return int(c.r + c.g + c.b);
    }
    static Vec3 PixelAt(const Image& img, Vec2 screen) {
        int x = std::clamp(int(screen.x), 0, img.width - 1);
        int y = std::clamp(img.height - 1 - int(screen.y), 0, img.height - 1);
        return {float(img.At(x, y, 0)), float(img.At(x, y, 1)), float(img.At(x, y, 2))};
    }

    std::unique_ptr<Renderer> renderer;
};

} // namespace es::test
