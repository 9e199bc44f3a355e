/*
 * Checks keyframe curves from evaluation to use: sampling between and outside the keys, loading as
 * a component field from scene JSON and as an asset from disk, and driving a tween as its ease. A
 * key is written as time, value, incoming slope and outgoing slope, in code and in JSON alike.
 */
#include "engine/content/Reflect.h"
#include "engine/content/Resources.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/AnimationCurveAsset.h"
#include "engine/tween/DOVirtual.h"
#include "engine/tween/TweenNames.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace es;

TEST(AnimationCurve, EvaluatesHermiteSegmentsAndClamps) {
    // A hop: rises from 0 to 1 at 0.5 with a slope of 2 at the start, back to 0 at 1.
    AnimationCurve c({{0, 0, 0, 2}, {0.5f, 1, 0, 0}, {1, 0, -2, 0}});
    // At 0.25 the first segment is half done: the values blend to 0.5, and the start slope adds
    // 0.125 * 2 * 0.5 (the segment length) = 0.125, giving 0.625. The second segment mirrors it.
    // Times -1 and 2 take the end keys' values.
    struct Case {
        float t, value;
    } cases[] = {
        {-1, 0}, {0, 0}, {0.25f, 0.625f}, {0.5f, 1}, {0.75f, 0.625f}, {1, 0}, {2, 0},
    };
    for (auto& k : cases)
        EXPECT_NEAR(c.Evaluate(k.t), k.value, 1e-5f) << "t=" << k.t;

    AnimationCurve line = AnimationCurve::Linear(1, 10, 3, 20);
    EXPECT_NEAR(line.Evaluate(2), 15, 1e-5f);
    EXPECT_NEAR(line.Evaluate(1.5f), 12.5f, 1e-5f);
    EXPECT_EQ(line.Evaluate(0), 10);
    EXPECT_EQ(line.Evaluate(5), 20);
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0);
    // Infinite slopes make a step: the first key's value holds through the segment instead of
    // blending towards 2.
    AnimationCurve step({{0, 1, 0, INFINITY}, {1, 2, INFINITY, 0}});
    EXPECT_EQ(step.Evaluate(0.9f), 1);
}

namespace {
// A component with a curve field, loaded from content.
class CurveHolder : public Behaviour {
public:
    AnimationCurve curve;
    Ease ease = Ease::Linear;
    LoopType loops = LoopType::Restart;
    static void Reflect(Reflector<CurveHolder>& r) {
        r.Field("curve", &CurveHolder::curve);
        r.Field("ease", &CurveHolder::ease);
        r.Field("loops", &CurveHolder::loops);
    }
};

// Owns a content folder for one test, removed with the object. The process id in its name keeps
// test processes running side by side apart.
struct TempResources {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("es_motion_curve_test_" + std::to_string(::getpid()));
    TempResources() { std::filesystem::create_directories(root / "Curves"); }
    ~TempResources() { std::filesystem::remove_all(root); }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // load reads it.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
};
} // namespace

TEST(AnimationCurve, LoadsAsAFieldAndAsAnAsset) {
    TestWorld tw;
    // The type has to be registered before a scene names it.
    RegisterComponent<CurveHolder, Behaviour>("CurveHolder");
    tw.LoadSceneJson(R"({"roots": [{"name": "H", "components": [
        {"type": "CurveHolder", "curve": {"keys": [[0,0,0,2],[0.5,1,0,0],[1,0,-2,0]]},
         "ease": "InOutFlash", "loops": "Yoyo"}]}]})");
    auto* h = tw.world.Find("H")->GetComponent<CurveHolder>();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->curve.keys.size(), 3u);
    EXPECT_NEAR(h->curve.Evaluate(0.25f), 0.625f, 1e-5f);
    EXPECT_EQ(h->ease, Ease::InOutFlash);
    EXPECT_EQ(h->loops, LoopType::Yoyo);

    // Two keys at the same time are refused, as is a key with three numbers below.
    EXPECT_THROW(tw.LoadSceneJson(R"({"roots": [{"components": [
        {"type": "CurveHolder", "curve": {"keys": [[0,0,0,0],[0,1,0,0]]}}]}]})"),
                 ContentError);
    EXPECT_THROW(tw.LoadSceneJson(R"({"roots": [{"components": [
        {"type": "CurveHolder", "curve": {"keys": [[0,0,0]]}}]}]})"),
                 ContentError);

    TempResources res;
    res.Write("Curves/Hop.curve.json", R"({"keys": [[0,0,0,0],[2,4,0,0]]})");
    res.Write("Curves/Broken.curve.json", R"({"keys": 3})");
    Resources::SetRoot(res.root.string());
    // Assets cached under an earlier root must not answer for this one.
    Resources::ClearCache();
    auto hop = Resources::Load<AnimationCurveAsset>("Curves/Hop");
    ASSERT_NE(hop, nullptr);
    EXPECT_NEAR(hop->curve.Evaluate(1), 2, 1e-5f);
    EXPECT_EQ(Resources::Load<AnimationCurveAsset>("Curves/Broken"), nullptr);
    EXPECT_TRUE(tw.LogContains("Broken"));

    // A curve as a tween's ease: the curve's own time range is the tween's progress.
    float v = -1;
    // After 30 frames the tween is half done, which maps to time 1 on a curve running from 0 to 2.
    // The curve gives 0.5 there, hence 5.
    DOVirtual::Float(0, 10, 1, [&](float x) { v = x; }).SetEase(AnimationCurve::Linear(0, 0, 2, 1));
    tw.Step(30);
    EXPECT_NEAR(v, 5, 1e-3f);
    Resources::ClearCache();
}
