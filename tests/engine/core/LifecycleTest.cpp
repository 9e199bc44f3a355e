/*
 * Tests when a world calls its components' methods: waking, starting, updating, disabling and
 * destroying, and what happens when objects are created, destroyed or fail in the middle of a
 * frame. Probe components append their tag and the method name to one shared list, and the tests
 * compare that list with the expected order after stepping the world. Later tests cover the
 * scene-change count and lookups by type.
 */
#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/content/Template.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace es;

namespace {

// Shared by all components of a test, so the order of entries is the order of calls across
// objects. Tests clear it to look at one stage alone.
std::vector<std::string> calls;

// The tag the next Probe takes (Awake runs inside AddComponent, before a caller could set it).
std::string nextTag = "p";

class Probe : public Behaviour {
public:
    // Read when the Probe is constructed, so nextTag must be set before AddComponent. For a Probe
    // loaded from JSON the reflected field replaces it.
    std::string tagName = nextTag;
    void Awake() override { calls.push_back(tagName + ".Awake"); }
    void OnEnable() override { calls.push_back(tagName + ".OnEnable"); }
    void Start() override { calls.push_back(tagName + ".Start"); }
    void FixedUpdate() override { calls.push_back(tagName + ".FixedUpdate"); }
    void Update() override { calls.push_back(tagName + ".Update"); }
    void LateUpdate() override { calls.push_back(tagName + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(tagName + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tagName + ".OnDestroy"); }
    // Makes the tag settable from JSON and carries it over to clones, as the Instantiate test
    // relies on.
    static void Reflect(Reflector<Probe>& r) { r.Field("tagName", &Probe::tagName); }
};

// Spawns a Probe child during Update, once.
class Spawner : public Behaviour {
public:
    bool done = false;
    void Update() override {
        calls.push_back("spawner.Update");
        if (done) return;
        done = true;
        auto* go = gameObject()->world()->CreateObject("spawned");
        // Set right before the component is added, because Awake logs the tag before AddComponent
        // returns.
        nextTag = "s";
        go->AddComponent<Probe>();
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    // googletest builds a new fixture, and so a new world, for each test, but the list and the tag
    // are globals and must be reset by hand.
    void SetUp() override {
        RegisterRootComponent<Probe>("Probe");
        calls.clear();
        nextTag = "p";
    }
    TestWorld tw;
};

TEST_F(LifecycleTest, OrderOfFirstFrames) {
    auto* a = tw.Create("a");
    nextTag = "a";
    a->AddComponent<Probe>();
    // AddComponent on a live object runs Awake and OnEnable at once.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    calls.clear();
    tw.Step(1, 0.02f); // one fixed step per 0.02 s frame
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveParentDelaysAwakeUntilActivation) {
    auto* parent = tw.Create("parent");
    parent->SetActive(false);
    auto* child = tw.Create("child", parent->transform());
    nextTag = "c";
    child->AddComponent<Probe>();
    EXPECT_TRUE(calls.empty());
    // Stepping the world must not wake the child either; only the activation of its parent does.
    tw.Step();
    EXPECT_TRUE(calls.empty());
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(calls.back(), "c.OnDisable");
    parent->SetActive(true);
    EXPECT_EQ(calls.back(), "c.OnEnable");
    // Later activations call OnEnable again, but Awake stays a single call however often the
    // parent is switched.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "c.Awake"), 1);
}

TEST_F(LifecycleTest, ObjectCreatedInUpdateStartsNextFrame) {
    tw.Create("spawner")->AddComponent<Spawner>();
    tw.Step(1, 0.01f);
    // The new Probe wakes within the spawner's Update, but gets no Start, Update or LateUpdate in
    // this frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"spawner.Update", "s.Awake", "s.OnEnable"}));
    calls.clear();
    tw.Step(1, 0.01f);
    // The second 0.01 s frame completes a 0.02 s physics step.
    EXPECT_EQ(calls, (std::vector<std::string>{"s.Start", "s.FixedUpdate", "spawner.Update", "s.Update",
                                               "s.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrame) {
    auto* a = tw.Create("a");
    nextTag = "a";
    a->AddComponent<Probe>();
    Ref<GameObject> ref(a);
    tw.Step(1, 0.01f);
    calls.clear();
    Destroy(a);
    // Destroy only marks the object: the reference stays valid and OnDisable has not run until the
    // frame ends.
    EXPECT_TRUE(ref);
    EXPECT_TRUE(calls.empty());
    tw.Step(1, 0.01f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref, nullptr);
    // FixedUpdate shows up because this frame and the one before the clear add up to 0.02 s, one
    // fixed step.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable",
                                               "a.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTime) {
    auto* a = tw.Create("a");
    Ref<GameObject> ref(a);
    Destroy(a, 0.5f);
    // 0.4 s is short of the 0.5 s delay; with the 0.2 s that follow, 0.6 s have passed.
    tw.StepSeconds(0.4f);
    EXPECT_TRUE(ref);
    tw.StepSeconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, InstantiateRemapsInnerReferencesAndKeepsOuterOnes) {
    auto tpl = Template::FromJson(R"({"name": "Root", "components": [{"type": "Probe", "tagName": "r"}],
        "children": [{"name": "Child", "components": [{"type": "Probe", "tagName": "k"}]}]})",
                                  "t.prefab.json");
    ASSERT_TRUE(tpl->Root());
    EXPECT_EQ(tpl->Get<Probe>()->tagName, "r"); // readable without instantiating
    // Building the template must not wake its components; that happens for the clone.
    EXPECT_TRUE(calls.empty());
    auto* clone = Instantiate(tpl->Root());
    EXPECT_EQ(clone->name, "Root(Clone)");
    EXPECT_EQ(clone->transform()->Find("Child")->GetComponent<Probe>()->tagName, "k");
    // The parent is woken and enabled before its child.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "k.Awake", "k.OnEnable"}));
}

} // namespace

namespace {
class Destroyer : public Behaviour {
public:
    Ref<GameObject> victim;
    Ref<Transform> broken; // never set: using it fails that one call
    bool useBroken = false;
    void Update() override {
        calls.push_back("destroyer.Update");
        // Comes before the Destroy below, so a failure here ends this Update and leaves the victim
        // alone.
        if (useBroken) (void)broken->position();
        // The reference reads false once the victim is gone, so later frames do not destroy it
        // twice.
        if (victim) Destroy(victim.Get());
    }
};

TEST_F(LifecycleTest, DestroyedDuringUpdateStillFinishesTheFrame) {
    // Created before the victim, so its Update runs first and the destroy request comes ahead of
    // the victim's own Update.
    auto* d = tw.Create("d")->AddComponent<Destroyer>();
    auto* v = tw.Create("v");
    nextTag = "v";
    v->AddComponent<Probe>();
    d->victim = v;
    calls.clear();
    tw.Step(1, 0.01f);
    // Destroy waits for the end of the frame, so the victim's own Update still runs.
    EXPECT_EQ(calls, (std::vector<std::string>{"v.Start", "destroyer.Update", "v.Update", "v.LateUpdate",
                                               "v.OnDisable", "v.OnDestroy"}));
    EXPECT_FALSE(d->victim);
}

TEST_F(LifecycleTest, AFailingCallIsLoggedAndTheFrameGoesOn) {
    auto* d = tw.Create("Thrower")->AddComponent<Destroyer>();
    d->useBroken = true;
    nextTag = "after";
    // Created after the thrower, so its Update comes later in the same frame and shows that the
    // failure did not end the loop.
    tw.Create("after")->AddComponent<Probe>();
    tw.Step(2, 0.01f);
    EXPECT_TRUE(tw.LogContains("Update of 'Thrower"));
    EXPECT_TRUE(tw.LogContains("null reference"));
    EXPECT_NE(std::find(calls.begin(), calls.end(), "after.Update"), calls.end());
}
} // namespace

// The scene-change count moves with every change to the world's make-up and stays put otherwise,
// so that what is cached under it is never stale and frames without changes count as steady.
TEST_F(LifecycleTest, SceneChangesMoveWithTheMakeUpOfTheWorld) {
    GameObject* parent = tw.Create("parent");
    GameObject* child = tw.Create("child");
    child->transform()->SetParent(parent->transform());
    GameObject* grandchild = tw.Create("grandchild");
    grandchild->transform()->SetParent(child->transform());
    tw.Step(2);
    struct Case {
        const char* what;
        std::function<void()> change;
        bool moves;
    };
    // The order matters, as each change works on what the earlier ones left: grandchild is
    // deactivated while child is inactive, detached once child is active again, and destroyed
    // last.
    const Case cases[] = {
        {"a frame with nothing new", [] {}, false},
        {"a moved transform", [&] { child->transform()->localPosition(Vec3(1, 2, 3)); }, false},
        {"a new object", [&] { tw.Create("new"); }, true},
        {"an added component", [&] { parent->AddComponent<Probe>(); }, true},
        {"a deactivated object", [&] { child->SetActive(false); }, true},
        {"a change below an inactive parent", [&] { grandchild->SetActive(false); }, true},
        {"a reactivated object", [&] { child->SetActive(true); }, true},
        {"a reparented object", [&] { grandchild->transform()->SetParent(nullptr); }, true},
        {"a reordered object", [&] { grandchild->transform()->SetAsFirstSibling(); }, true},
        {"a destroyed object", [&] { Destroy(grandchild); }, true},
    };
    for (const Case& c : cases) {
        tw.Step(1); // pending Starts run
        // Read after a settling frame, so that leftovers of the previous case are not counted for
        // this one.
        uint64_t before = tw.world.SceneChanges();
        c.change();
        // A destroyed object leaves at the end of the frame, so the count is compared after a
        // step.
        tw.Step(1);
        EXPECT_EQ(tw.world.SceneChanges() != before, c.moves) << c.what;
    }
}

class Mid : public Behaviour {};
class Leaf : public Mid {};
class Other : public Behaviour {};

// Lookups by type give what a dynamic_cast gives, on the first ask and on later ones (which use the
// type's remembered answers), whatever the types' registration says of their bases.
TEST_F(LifecycleTest, LookupsByTypeFindBasesAndNothingElse) {
    RegisterRootComponent<Leaf>("Leaf"); // no base registered: the lookup must not depend on it
    GameObject* go = tw.Create("go");
    Leaf* leaf = go->AddComponent<Leaf>();
    // The second pass repeats the lookups, including the one that finds nothing, so a remembered
    // miss is checked as well.
    for (int ask = 0; ask < 2; ++ask) {
        EXPECT_EQ(go->GetComponent<Leaf>(), leaf) << "ask " << ask;
        EXPECT_EQ(go->GetComponent<Mid>(), static_cast<Mid*>(leaf)) << "ask " << ask;
        EXPECT_EQ(go->GetComponent<Behaviour>(), static_cast<Behaviour*>(leaf)) << "ask " << ask;
        EXPECT_EQ(go->GetComponent<Other>(), nullptr) << "ask " << ask;
        // The transform is itself a Component and comes before leaf, so asking for the common base
        // returns it.
        EXPECT_EQ(go->GetComponent<Component>(), static_cast<Component*>(go->transform()));
    }
    Other* other = go->AddComponent<Other>();
    std::vector<Behaviour*> all;
    go->GetComponents(all);
    // Matches come in the order they were added; the transform is missing because it is no
    // Behaviour.
    EXPECT_EQ(all, (std::vector<Behaviour*>{leaf, other}));
}
