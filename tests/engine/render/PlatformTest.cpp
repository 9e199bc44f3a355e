// The window side that needs no pictures: headless runs, injected events, the screen keyboard
// and quality presets.
#include "RenderFixture.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/Device.h"
#include "engine/platform/Quality.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

namespace es {
namespace {

// Checks the platform layer mostly without a GL context: a headless App with injected events, the
// window-size arithmetic, a Renderer built without an App, the screen keyboard and the quality
// presets. Just the device test borrows the shared offscreen App. The log and the preset table
// outlive a single test, so tests clear the log before they count or search its lines, and the
// preset test writes saved values back at its end.
TEST(HeadlessApp, RunsWithoutVideoAndPassesInjectedEventsOnce) {
    AppSettings s;
    s.mode = AppMode::Headless;
    App app(s);
    EXPECT_TRUE(app.IsHeadless());
    EXPECT_FALSE(app.HasGL());
    // No size was set, so these are the defaults of AppSettings, reported even though there is no
    // window.
    EXPECT_EQ(app.PixelWidth(), 540);
    EXPECT_EQ(app.PixelHeight(), 1170);

    RawInputEvent down;
    down.kind = RawInputEvent::Kind::PointerDown;
    down.x = 10;
    down.y = 20;
    app.InjectEvent(down);
    EXPECT_TRUE(app.Events().empty()) << "injected events wait for the next poll";
    app.PollEvents();
    ASSERT_EQ(app.Events().size(), 1u);
    EXPECT_EQ(app.Events()[0].kind, RawInputEvent::Kind::PointerDown);
    // Each poll replaces the event list, so an event is seen for one poll and then gone.
    app.PollEvents();
    EXPECT_TRUE(app.Events().empty());

    int quits = 0;
    app.SetOnQuit([&] { ++quits; });
    app.RequestQuit();
    // Asking twice still calls the handler once.
    app.RequestQuit();
    EXPECT_TRUE(app.QuitRequested());
    EXPECT_EQ(quits, 1);

    DeviceInfo d = Device::Query(app);
    EXPECT_GT(d.systemMemoryMB, 0);
    // Without GL the shader level is 0 and the graphics memory is -1 for unknown, while the system
    // memory is still measured.
    EXPECT_EQ(d.shaderLevel, 0);
    EXPECT_EQ(d.graphicsMemoryMB, -1);
}

TEST(WindowShape, APortraitWindowFitsTheDisplayAndALandscapeOneIsLetterboxed) {
    struct Fit {
        int width, height, displayWidth, displayHeight, wantWidth, wantHeight;
    };
    // The window may take 90% of the display and keeps its shape. For 1920x1080 the height is 1080
    // * 0.9 = 972 and the width 972 * 540 / 1170 = 448.6, rounded to 449. For 400x3000 the width
    // limits: 400 * 0.9 = 360, giving 360 * 1170 / 540 = 780. A window that already fits is never
    // enlarged.
    for (Fit f : {Fit{540, 1170, 1920, 1080, 449, 972},  // a common desktop: 90% of its height
                  Fit{540, 1170, 2560, 1600, 540, 1170}, // room enough: as asked
                  Fit{540, 1170, 400, 3000, 360, 780},   // a narrow display limits the width
                  Fit{540, 1170, 0, 0, 540, 1170}}) {    // no display size: as asked
        int w = f.width, h = f.height;
        App::FitToDisplay(w, h, f.displayWidth, f.displayHeight);
        EXPECT_EQ(w, f.wantWidth) << f.displayWidth << "x" << f.displayHeight;
        EXPECT_EQ(h, f.wantHeight) << f.displayWidth << "x" << f.displayHeight;
    }
    struct Box {
        int width, height;
        PixelRect want;
    };
    const float aspect = 540.0f / 1170.0f;
    // Only a picture wider than it is high is cut down. At 1200x700 the width is 700 * 540 / 1170
    // = 323 and the left edge (1200 - 323) / 2 = 438.5, cut to 438, so an odd spare pixel falls on
    // the right.
    for (Box b : {Box{540, 1170, {0, 0, 540, 1170}},  // portrait: all of it
                  Box{800, 800, {0, 0, 800, 800}},    // square: not landscape
                  Box{1200, 700, {438, 0, 323, 700}}, // landscape: the middle, at the portrait shape
                  Box{1921, 1080, {711, 0, 498, 1080}}}) {
        PixelRect r = App::Letterbox(b.width, b.height, aspect);
        EXPECT_EQ(r, b.want) << b.width << "x" << b.height << " gave " << r.x << "," << r.y << " " << r.width
                             << "x" << r.height;
    }
}

TEST(HeadlessApp, NullRendererAcceptsAFrameAndDrawsNothing) {
    // A Renderer made without an App is the null one; game code can run the same frame calls on
    // it.
    Renderer r;
    EXPECT_TRUE(r.IsNull());
    Log::ClearLines();
    r.BeginFrame(540, 1170);
    // An empty scene with a null pointer in the second place must pass too, and so must the UI
    // call after it.
    r.DrawScene({}, nullptr, {});
    r.ui().DrawQuad(Rect(0, 0, 10, 10), Color::Red());
    r.EndFrame();
    EXPECT_EQ(r.Stats().drawCalls, 0);
    EXPECT_TRUE(r.ReadPixels().Empty());
    // There are no pixels to save, so the capture reports failure instead of writing an empty
    // picture.
    EXPECT_FALSE(r.CaptureToPng("/tmp/never.png"));
    EXPECT_TRUE(Log::Contains("headless"));
}

// Brings in the shared offscreen App, and the skip when no GL context can be made.
class OffscreenApp : public test::OffscreenTest {};

TEST_F(OffscreenApp, ReportsAGlEs3Device) {
    DeviceInfo d = Device::Query(SharedApp());
    EXPECT_EQ(d.shaderLevel, 30); // MESA_GLES_VERSION_OVERRIDE keeps us at GLES 3.0
    EXPECT_FALSE(d.graphicsDeviceName.empty());
    EXPECT_GT(d.screenWidth, 0);
    // A second App with video would fight over the process-wide GL functions.
    AppSettings s;
    s.mode = AppMode::Offscreen;
    // The shared App is static and still holds the video, so the constructor itself must refuse.
    EXPECT_THROW(App second(s), es::CheckError);
}

// One key press and the state the keyboard should be in after it.
struct KeyCase {
    const char* key;
    bool active;
    ScreenKeyboard::Status status;
};

TEST(ScreenKeyboard, TypingThenEnterEscapeOrFocusLossEndsTheSession) {
    const KeyCase cases[] = {{"Return", false, ScreenKeyboard::Status::Done},
                             {"Escape", false, ScreenKeyboard::Status::Canceled},
                             {"A", true, ScreenKeyboard::Status::Visible}};
    // Every case needs a fresh keyboard, because Return and Escape close the session.
    for (const KeyCase& c : cases) {
        ScreenKeyboard k;
        k.Open("Hi");
        EXPECT_TRUE(k.active);
        // Typed text is added to the opening text, here with a two-byte UTF-8 letter. Escape
        // cancels the session but leaves the text as typed, so all three cases end with the same
        // string.
        k.OnText(" th\xC3\xA9");
        k.OnKey(c.key);
        EXPECT_EQ(k.active, c.active) << c.key;
        EXPECT_EQ(k.status, c.status) << c.key;
        EXPECT_EQ(k.text, "Hi th\xC3\xA9") << c.key;
    }
    ScreenKeyboard k;
    k.Open();
    k.OnText("a\xC3\xA9");
    k.OnKey("Backspace"); // removes the whole two-byte é
    EXPECT_EQ(k.text, "a");
    k.OnFocusLost();
    EXPECT_EQ(k.status, ScreenKeyboard::Status::LostFocus);
    // Once the session has ended, late text must not change the result.
    k.OnText("ignored");
    EXPECT_EQ(k.text, "a");
}

TEST(Quality, PresetsAreOrderedAndOverridesAreClamped) {
    const QualityPreset& low = Quality::Preset(QualityLevel::Low);
    const QualityPreset& high = Quality::Preset(QualityLevel::High);
    EXPECT_FALSE(low.shadows);
    EXPECT_TRUE(high.shadows);
    EXPECT_GT(high.shadowMapSize, Quality::Preset(QualityLevel::Medium).shadowMapSize);
    QualityLevel l;
    // Level names match whatever their case; an unknown name returns false.
    EXPECT_TRUE(Quality::ParseLevel("HIGH", l));
    EXPECT_EQ(l, QualityLevel::High);
    EXPECT_FALSE(Quality::ParseLevel("ultra", l));

    // A copy and not a reference, since OverridePreset changes the stored preset in place.
    QualityPreset saved = Quality::Preset(QualityLevel::Medium);
    Log::ClearLines();
    // Values out of range are corrected rather than refused: 1000 ends as 512, 3 samples as 2 and
    // a scale of 2 as 1. Each correction logs one line with the source name, hence the count of 3.
    EXPECT_TRUE(Quality::OverridePreset(QualityLevel::Medium,
                                        R"({"shadowMapSize": 1000, "msaaSamples": 3, "resolutionScale": 2})",
                                        "settings.json"));
    // This reference points at the stored preset, so the checks further down see later overrides
    // through it.
    const QualityPreset& m = Quality::Preset(QualityLevel::Medium);
    EXPECT_EQ(m.shadowMapSize, 512);
    EXPECT_EQ(m.msaaSamples, 2);
    EXPECT_FLOAT_EQ(m.resolutionScale, 1.0f);
    // A key absent from the JSON keeps its earlier value.
    EXPECT_EQ(m.shadows, saved.shadows);
    EXPECT_EQ(Log::Count("settings.json"), 3);
    // Only text that can't be parsed makes the whole call fail.
    EXPECT_FALSE(Quality::OverridePreset(QualityLevel::Medium, "{", "settings.json"));

    // Shadow taps and shadowless layers; values of the wrong kind are reported and leave the preset.
    EXPECT_TRUE(Quality::OverridePreset(
        QualityLevel::Medium,
        R"({"softShadows": true, "blobShadows": true, "vertexLighting": true, "postAntialias": true,
            "shadowlessLayers": ["Decors", "Water"]})",
        "settings.json"));
    EXPECT_TRUE(m.softShadows);
    EXPECT_TRUE(m.postAntialias);
    EXPECT_TRUE(m.blobShadows);
    EXPECT_TRUE(m.vertexLighting);
    EXPECT_EQ(m.shadowlessLayers, (std::vector<std::string>{"Decors", "Water"}));
    Log::ClearLines();
    // Still true, as the JSON itself is well formed; each bad value is skipped on its own. Numbers
    // don't pass for booleans, so 1 and 0 are both refused.
    EXPECT_TRUE(Quality::OverridePreset(
        QualityLevel::Medium,
        R"({"softShadows": 1, "blobShadows": "yes", "vertexLighting": 0, "postAntialias": "on",
            "shadowlessLayers": ["Decors", 3]})",
        "settings.json"));
    EXPECT_TRUE(m.softShadows);
    EXPECT_TRUE(m.postAntialias);
    EXPECT_TRUE(m.blobShadows);
    EXPECT_TRUE(m.vertexLighting);
    // One wrong entry rejects the whole list: "Decors" alone would mean it had been half applied.
    EXPECT_EQ(m.shadowlessLayers, (std::vector<std::string>{"Decors", "Water"}));
    EXPECT_EQ(Log::Count("settings.json"), 5);
    // The flags go back through the same override call, written out as JSON, and the empty list
    // clears the layers set above.
    Quality::OverridePreset(QualityLevel::Medium,
                            std::string("{\"softShadows\": ") + (saved.softShadows ? "true" : "false") +
                                ", \"blobShadows\": " + (saved.blobShadows ? "true" : "false") +
                                ", \"vertexLighting\": " + (saved.vertexLighting ? "true" : "false") +
                                ", \"postAntialias\": " + (saved.postAntialias ? "true" : "false") +
                                ", \"shadowlessLayers\": []}",
                            "restore");
    Quality::OverridePreset(QualityLevel::Medium,
                            "{\"shadowMapSize\": " + std::to_string(saved.shadowMapSize) +
                                ", \"msaaSamples\": " + std::to_string(saved.msaaSamples) + "}",
                            "restore");
}

} // namespace
} // namespace es
