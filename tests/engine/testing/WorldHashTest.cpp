/*
 * Checks that a world hash follows the content of a game and not the circumstances in which it was
 * built. The scene tests build a small scene afresh for each hash and compare values across
 * worlds, while the saved-values test changes one world, prefs store and audio engine step by
 * step. Distinctness is tested by inserting hashes into a set, which refuses a value it already
 * holds.
 */
#include "engine/testing/WorldHash.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/PrefsStore.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>

namespace es {
namespace {

// A small scene (a root with three children, one of them with a child of its own), changed by `edit`
// after it is built, hashed in a world of its own.
uint64_t SceneHash(const std::function<void(TestWorld&, GameObject*)>& edit = {}) {
    TestWorld tw;
    auto* root = tw.Create("Root");
    root->transform()->position({1, 2, 3});
    // The children get x offsets of 0, 0.5 and 1 and yaws of 0, 30 and 60 degrees, so no two share
    // a pose.
    for (int i = 0; i < 3; ++i) {
        auto* c = tw.Create("Child" + std::to_string(i), root->transform());
        c->transform()->localPosition({i * 0.5f, 0, -1});
        c->transform()->localRotation(Q::Euler({0, i * 30.0f, 0}));
    }
    tw.Create("Leaf", root->Child(1)->transform());
    tw.Create("Other");
    // The edit has to run between building and hashing. The default is an empty function, which
    // would throw if it were called.
    if (edit) edit(tw, root);
    WorldHash h;
    h.AddScene(tw.world);
    return h.Value();
}

TEST(WorldHash, TheSameSceneHashesTheSameAndNoiseBelowTheQuantumIsIgnored) {
    uint64_t base = SceneHash();
    EXPECT_EQ(SceneHash(), base); // other objects, ids and addresses: the same value
    EXPECT_EQ(SceneHash([](TestWorld&, GameObject* r) {
                  Transform* t = r->Child(0)->transform();
                  t->localPosition(t->localPosition() + Vec3(2e-7f, -3e-7f, 1e-7f));
              }),
              base);
}

TEST(WorldHash, EveryChangeToTheSceneMovesIt) {
    // Each edit runs on a fresh scene, so it is a single difference from the base and none builds
    // on another.
    const std::pair<const char*, std::function<void(TestWorld&, GameObject*)>> edits[] = {
        {"moved by a millimetre",
         [](TestWorld&, GameObject* r) {
             r->Child(2)->transform()->Translate({1e-3f, 0, 0});
         }},
        {"turned a tenth of a degree",
         [](TestWorld&, GameObject* r) {
             r->Child(1)->transform()->Rotate({0.1f, 0, 0});
         }},
        {"scaled",
         [](TestWorld&, GameObject* r) {
             r->Child(1)->Child(0)->transform()->localScale({1, 1.01f, 1});
         }},
        {"renamed", [](TestWorld&, GameObject* r) { r->Child(0)->name = "Renamed"; }},
        {"deactivated", [](TestWorld&, GameObject* r) { r->Child(0)->SetActive(false); }},
        {"children reordered",
         [](TestWorld&, GameObject* r) { r->Child(2)->transform()->SetAsFirstSibling(); }},
        {"reparented in place",
         [](TestWorld&, GameObject* r) {
             r->Child(1)->Child(0)->transform()->SetParent(r->Child(0)->transform());
         }},
        {"an object more", [](TestWorld& tw, GameObject* r) { tw.Create("Child3", r->transform()); }},
    };
    // Starting with the unedited hash makes each edit differ from the base as well as from the
    // edits before it.
    std::set<uint64_t> seen{SceneHash()};
    for (auto& [what, edit] : edits)
        EXPECT_TRUE(seen.insert(SceneHash(edit)).second) << what;
}

TEST(WorldHash, SavedValuesAndSoundsAreFoldedIn) {
    auto store = PrefsStore::Open(":memory:");
    AudioEngine audio({.headless = true});
    std::shared_ptr<const AudioClip> clip = AudioClip::Silent("Jump", 1.0f);
    TestWorld tw;
    tw.Create("Root");
    auto hash = [&] { return WorldHash::OfGame(tw.world, store.get(), &audio).Value(); };

    std::set<uint64_t> seen{hash()};
    // Unlike the scene edits, these pile up in order. The float is saved under the key that held
    // the int 3, so the type has to count as well as the number.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"an int saved", [&] { store->SetInt("LEVEL1", 2); }},
        {"the int changed", [&] { store->SetInt("LEVEL1", 3); }},
        {"the same number as a float", [&] { store->SetFloat("LEVEL1", 3); }},
        {"a text saved", [&] { store->SetString("PSEUDO1", "Ada"); }},
        {"a sound played", [&] { audio.Play(clip); }},
        {"the same sound a frame later",
         [&] {
             audio.Update(1 / 60.0f);
             audio.Play(clip);
         }},
        {"at another pitch", [&] { audio.Play(clip, 1, 1.5f); }},
    };
    for (auto& [what, change] : changes) {
        change();
        EXPECT_TRUE(seen.insert(hash()).second) << what;
    }
    EXPECT_EQ(hash(), hash()); // reading does not change it
}

TEST(WorldHash, FloatsAreRoundedToTheQuantum) {
    auto of = [](double v) {
        WorldHash h;
        h.AddFloat(v);
        return h.Value();
    };
    // A shift of 0.3 quantum rounds back to the same step, while a whole quantum lands on the next
    // one.
    EXPECT_EQ(of(0.5), of(0.5 + WorldHash::QUANTUM * 0.3));
    EXPECT_NE(of(0.5), of(0.5 + WorldHash::QUANTUM));
    EXPECT_EQ(of(0.0), of(-0.0));
    const double inf = std::numeric_limits<double>::infinity();
    // 1e30 is far outside the range of a 64-bit integer, so it needs care when rounded to steps.
    // Five entries mean that no two of these values share a hash.
    std::set<uint64_t> specials{of(std::nan("")), of(inf), of(-inf), of(1e30), of(0)};
    EXPECT_EQ(specials.size(), 5u) << "NaN, the infinities and a huge value stay apart";

    WorldHash h;
    // With nothing added, the hash is its fixed starting value, which this pins.
    EXPECT_EQ(h.Hex(), "cbf29ce484222325");
}

} // namespace
} // namespace es
