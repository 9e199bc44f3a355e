#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/content/Template.h"
#include "engine/registration/EngineRegistration.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

using namespace es;

TEST(Content, ErrorsNameFileAndPath) {
    TestWorld tw;
    struct Case {
        const char* json;
        const char* pointer;
    } cases[] = {
        {R"({"name": "a", "components": [{"type": "NoSuchType"}]})", "/components/0/type"},
        {R"({"name": "a", "bogus": 1})", "/bogus"},
        {R"({"name": 5})", "/name"},
        {R"({"children": [{"template": "../outside"}]})", "/children/0/template"},
    };
    for (auto& c : cases) {
        try {
            Template::FromJson(c.json, "bad.prefab.json");
            ADD_FAILURE() << c.json;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file, "bad.prefab.json");
            EXPECT_EQ(e.jsonPath, c.pointer) << e.what();
        }
    }
    EXPECT_THROW(Template::FromJson("{ not json", "broken.prefab.json"), ContentError);
}

namespace {
class Linker : public Behaviour {
public:
    Ref<GameObject> inner;
    Ref<Transform> outer;
    std::vector<int> numbers;
    Color tint;
    static void Reflect(Reflector<Linker>& r) {
        r.Field("inner", &Linker::inner);
        r.Field("outer", &Linker::outer);
        r.Field("numbers", &Linker::numbers);
        r.Field("tint", &Linker::tint);
    }
};
} // namespace

TEST(Content, CloningRemapsInnerReferencesAndKeepsOuterOnes) {
    TestWorld tw;
    RegisterRootComponent<Linker>("Linker");
    auto tpl = Template::FromJson(R"({"name": "Root", "children": [{"name": "Hand", "id": "hand"}],
        "components": [{"type": "Linker", "inner": {"id": "hand"}, "numbers": [1, 2], "tint": "#ff000080"}]})",
                                  "t.prefab.json");
    Linker* original = tpl->Get<Linker>();
    ASSERT_EQ(original->inner.Get(), tpl->Root()->ChildByName("Hand"));
    EXPECT_EQ(original->tint.a, 128 / 255.f);
    auto* world = tw.Create("World Anchor");
    original->outer = world->transform();

    GameObject* clone = Instantiate(tpl->Root());
    Linker* l = clone->GetComponent<Linker>();
    EXPECT_EQ(l->inner.Get(), clone->ChildByName("Hand")); // remapped to the clone's own hand
    EXPECT_EQ(l->outer.Get(), world->transform());         // outside the tree: kept
    EXPECT_EQ(l->numbers, (std::vector<int>{1, 2}));
    Linker* copy = Instantiate(l); // a live object clones the same way
    EXPECT_EQ(copy->inner.Get(), copy->gameObject()->ChildByName("Hand"));
}

TEST(Content, ReferenceAndTypeErrorsNameWhatWasExpected) {
    TestWorld tw;
    RegisterRootComponent<Linker>("Linker");
    struct Case {
        const char* json;
        const char* pointer;
        const char* fragment;
    } cases[] = {
        {R"({"components": [{"type": "Linker", "inner": {"ref": "Nobody"}}]})", "/components/0/inner",
         "resolves"},
        {R"({"components": [{"type": "Linker", "numbers": [1, "two"]}]})", "/components/0/numbers/1",
         "integer"},
        {R"({"components": [{"type": "Linker", "tint": "red"}]})", "/components/0/tint", "colour"},
        {R"({"components": [{"type": "Linker", "unknown": 1}]})", "/components/0/unknown", "no field"},
        {R"({"children": [{"template": "Missing/Thing"}]})", "/children/0/template", "existing resource"},
        {R"({"layer": "NoSuchLayer"})", "/layer", "layer"},
    };
    for (auto& c : cases) {
        try {
            Template::FromJson(c.json, "bad.prefab.json");
            ADD_FAILURE() << c.json;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.jsonPath, c.pointer) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

TEST(Content, ResourcePathsStayInsideTheRoot) {
    TestWorld tw;
    for (const char* p : {"../ProjectSettings", "/etc/passwd", "Scenes/../../ProjectSettings", "a\\b"})
        EXPECT_FALSE(Resources::ResolveFile(p, ".json")) << p;
    EXPECT_TRUE(Resources::ResolveFile("Scenes/Main", ".scene.json"));
    EXPECT_EQ(Resources::Load<Template>("Nothing/Here"), nullptr);
}

TEST(Content, SceneRootsAllExistBeforeTheFirstAwake) {
    TestWorld tw;
    RegisterRootComponent<Linker>("Linker");
    tw.LoadSceneJson(
        R"({"roots": [{"name": "A", "components": [{"type": "Linker", "outer": {"ref": "B/Child"}}]},
                                    {"name": "B", "children": [{"name": "Child"}]}]})");
    ASSERT_EQ(tw.world.Roots().size(), 2u);
    auto* l = tw.world.Roots()[0]->GetComponent<Linker>();
    EXPECT_EQ(l->outer.Get(), tw.world.Roots()[1]->transform()->Find("Child"));
}

namespace {
// A component that no registration function knows until the test registers it.
class LateArrival : public Behaviour {
public:
    int count = 0;
    static void Reflect(Reflector<LateArrival>& r) { r.Field("count", &LateArrival::count); }
};
// Nothing to reflect: no Reflect function at all.
class Plain : public Behaviour {};
} // namespace

TEST(Registration, AnUnregisteredTypeIsAContentErrorUntilItIsRegistered) {
    TestWorld tw;
    const char* json = R"({"name": "a", "components": [{"type": "LateArrival", "count": 4}]})";
    try {
        Template::FromJson(json, "late.prefab.json");
        ADD_FAILURE() << "an unregistered type was loaded";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file, "late.prefab.json");
        EXPECT_EQ(e.jsonPath, "/components/0/type");
        EXPECT_NE(std::string(e.what()).find("\"LateArrival\" is not registered"), std::string::npos)
            << e.what();
    }
    RegisterComponent<LateArrival, Behaviour>("LateArrival");
    auto tpl = Template::FromJson(json, "late.prefab.json");
    ASSERT_NE(tpl->Get<LateArrival>(), nullptr);
    EXPECT_EQ(tpl->Get<LateArrival>()->count, 4);
}

TEST(Registration, RegisteringAgainChangesNothingAndATakenNameIsRefused) {
    TestWorld tw; // the engine's types are registered
    RegisterRootComponent<Linker>("Linker");
    RegisterComponent<Plain, Behaviour>("Plain");
    auto before = TypeRegistry::All();
    const TypeInfo* box = TypeRegistry::Find("BoxCollider");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->base, nullptr);

    RegisterEngineTypes();
    RegisterRootComponent<Linker>("Linker");
    RegisterComponent<Plain, Behaviour>("Plain");
    EXPECT_EQ(TypeRegistry::All(), before);
    EXPECT_EQ(box->base, TypeRegistry::Find("Collider"));
    EXPECT_EQ(tw.LogCount("registered as"), 0);
    EXPECT_TRUE(TypeRegistry::Find("Plain")->OwnFields().empty());

    RegisterComponent<Plain, Behaviour>("Linker");
    EXPECT_TRUE(tw.LogContains("two component types are registered as 'Linker'"));
    EXPECT_EQ(TypeRegistry::Find("Linker"), &TypeOf<Linker>());
    EXPECT_EQ(TypeOf<Plain>().name, "Plain");
}
