/*
 * Tests loading templates and scenes from JSON, cloning them, and the type registry both depend
 * on. Most cases feed in content with one mistake and check the ContentError: its file, the path
 * to the faulty value and part of its message. The component types are declared here and must be
 * registered before JSON that names them is loaded. Registration goes through a registry outside
 * the TestWorld, and registering a type again under its own name changes nothing, so the tests can
 * each register what they need.
 */
#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/content/Template.h"
#include "engine/registration/EngineRegistration.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

using namespace es;

TEST(Content, ErrorsNameFileAndPath) {
    TestWorld tw;
    struct Case {
        const char* json;
        // Path from the document root to the value at fault, with array positions as numbers:
        // /components/0/type is the type of the first component.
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
            // Reached when the load did not throw. It records a failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << c.json;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file, "bad.prefab.json");
            EXPECT_EQ(e.jsonPath, c.pointer) << e.what();
        }
    }
    // Text that is not JSON at all has to arrive as the same exception type as a content mistake,
    // so callers need one handler.
    EXPECT_THROW(Template::FromJson("{ not json", "broken.prefab.json"), ContentError);
}

namespace {
// Has one field for each kind of value the tests need: a reference into its own tree, one out of
// it, a list and a colour.
class Linker : public Behaviour {
public:
    Ref<GameObject> inner;
    Ref<Transform> outer;
    std::vector<int> numbers;
    Color tint;
    // The strings are the keys that the JSON uses. A key without a field here is refused, as the
    // "unknown" case below shows.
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
    // The last two digits of "#ff000080" are the alpha: hex 80 is 128, out of 255.
    EXPECT_EQ(original->tint.a, 128 / 255.f);
    auto* world = tw.Create("World Anchor");
    // Set on the template's own component after loading, so that the tree to be cloned holds a
    // reference to something outside it.
    original->outer = world->transform();

    GameObject* clone = Instantiate(tpl->Root());
    Linker* l = clone->GetComponent<Linker>();
    EXPECT_EQ(l->inner.Get(), clone->ChildByName("Hand")); // remapped to the clone's own hand
    EXPECT_EQ(l->outer.Get(), world->transform());         // outside the tree: kept
    EXPECT_EQ(l->numbers, (std::vector<int>{1, 2}));
    // Given a component, Instantiate clones the whole object and returns the matching component of
    // the copy, which is why the copy has a Hand of its own.
    Linker* copy = Instantiate(l); // a live object clones the same way
    EXPECT_EQ(copy->inner.Get(), copy->gameObject()->ChildByName("Hand"));
}

TEST(Content, ReferenceAndTypeErrorsNameWhatWasExpected) {
    TestWorld tw;
    RegisterRootComponent<Linker>("Linker");
    struct Case {
        const char* json;
        const char* pointer;
        // A part of the message that must be present; the rest of the wording may change without
        // breaking the test.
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
            // For a list the path goes down to the element: in [1, "two"] the fault is at
            // numbers/1, not at numbers.
            EXPECT_EQ(e.jsonPath, c.pointer) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

namespace {
// A plain struct rather than a component. It is used as the element type of Spawner's list, so its
// own checks must also run for nested values.
struct Wave {
    Ref<GameObject> spawn;
    int count = 1;
    static void Reflect(Reflector<Wave>& r) {
        r.Field("spawn", &Wave::spawn).Required();
        // Both ends are allowed: below, a count of 100 loads and 0 is refused.
        r.Field("count", &Wave::count).Range(1, 100);
    }
};

class Spawner : public Behaviour {
public:
    Ref<Transform> target;
    std::shared_ptr<Template> pfEnemy;
    float speed = 1;
    std::vector<Wave> waves;
    static void Reflect(Reflector<Spawner>& r) {
        // Refuses a missing key and an explicit null alike; the first two cases below cover one
        // each.
        r.Field("target", &Spawner::target).Required();
        r.Field("pfEnemy", &Spawner::pfEnemy);
        // The ends belong to the range: a speed of 10 loads, while 11 and -0.5 are refused.
        r.Field("speed", &Spawner::speed).Range(0, 10);
        r.Field("waves", &Spawner::waves);
    }
};

// The types these tests' content names.
void RegisterCheckedTypes() {
    RegisterRootComponent<Linker>("Linker");
    RegisterStruct<Wave>("Wave");
    RegisterRootComponent<Spawner>("Spawner");
}
} // namespace

TEST(Content, RequiredFieldsAndRangesAreCheckedAtLoad) {
    TestWorld tw;
    RegisterCheckedTypes();
    struct Case {
        const char* json;
        // Where a required key is missing there is no value to point at, so the path names the
        // place where it should have been, such as /components/0/waves/1/spawn.
        const char* pointer; // nullptr: loads
        const char* fragment;
    } cases[] = {
        {R"({"components": [{"type": "Spawner"}]})", "/components/0/target",
         "Spawner.target, which is required"},
        {R"({"components": [{"type": "Spawner", "target": null}]})", "/components/0/target", "required"},
        {R"({"children": [{"name": "A", "components": [{"type": "Spawner"}]}]})",
         "/children/0/components/0/target", "required"},
        {R"({"components": [{"type": "Spawner", "target": {"ref": ""}, "speed": 11}]})",
         "/components/0/speed", "a number from 0 to 10 (it is 11)"},
        {R"({"components": [{"type": "Spawner", "target": {"ref": ""}, "speed": -0.5}]})",
         "/components/0/speed", "from 0 to 10"},
        {R"({"components": [{"type": "Spawner", "target": {"ref": ""}, "waves": [{"spawn": {"ref": ""}}, {}]}]})",
         "/components/0/waves/1/spawn", "Wave.spawn, which is required"},
        {R"({"components": [{"type": "Spawner", "target": {"ref": ""}, "waves": [{"spawn": {"ref": ""}, "count": 0}]}]})",
         "/components/0/waves/0/count", "from 1 to 100"},
        {R"({"components": [{"type": "Spawner", "target": {"ref": ""}, "speed": 10,
             "waves": [{"spawn": {"ref": ""}, "count": 100}]}]})",
         nullptr, ""},
    };
    for (auto& c : cases) {
        try {
            Template::FromJson(c.json, "spawner.prefab.json");
            // Reached when the load succeeded, which is right just for the case without a path.
            EXPECT_EQ(c.pointer, nullptr) << c.json;
        } catch (const ContentError& e) {
            // ASSERT rather than EXPECT: if the case that should load throws, the test must stop
            // before its null path is used in the comparisons below.
            ASSERT_NE(c.pointer, nullptr) << e.what();
            EXPECT_EQ(e.file, "spawner.prefab.json");
            EXPECT_EQ(e.jsonPath, c.pointer) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

TEST(Content, ASceneWithAnEmptyRequiredReferenceFailsToLoad) {
    TestWorld tw;
    RegisterCheckedTypes();
    try {
        // Scenes go through the same field checks as templates, but their paths start at /roots.
        SceneLoader::LoadFromJson(tw.world,
                                  R"({"roots": [{"name": "X", "components": [{"type": "Spawner"}]}]})",
                                  "Scenes/Broken.scene.json");
        ADD_FAILURE() << "a scene with an empty required reference loaded";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file, "Scenes/Broken.scene.json");
        EXPECT_EQ(e.jsonPath, "/roots/0/components/0/target");
    }
    // A refused scene must not leave part of itself behind: X may not remain among the world's
    // roots.
    EXPECT_TRUE(tw.world.Roots().empty());
}

TEST(Content, ResourcePathsStayInsideTheRoot) {
    TestWorld tw;
    // Four ways of leaving the root or going round its rules: a leading "..", an absolute path, a
    // ".." in the middle that climbs past the start, and a backslash.
    for (const char* p : {"../ProjectSettings", "/etc/passwd", "Scenes/../../ProjectSettings", "a\\b"})
        EXPECT_FALSE(Resources::ResolveFile(p, ".json")) << p;
    EXPECT_TRUE(Resources::ResolveFile("Scenes/Main", ".scene.json"));
    // Load reports a missing resource by returning null; LoadOrThrow, used further down, raises a
    // ContentError instead.
    EXPECT_EQ(Resources::Load<Template>("Nothing/Here"), nullptr);
}

TEST(Content, SceneRootsAllExistBeforeTheFirstAwake) {
    TestWorld tw;
    RegisterRootComponent<Linker>("Linker");
    // A comes first but refers to a child of B. The path can be resolved only once B and its
    // children have been built, so references must wait until the whole scene exists.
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
    // Both loads use the same text, so the registration between them is the one thing that can
    // change the outcome.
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
    // 4 comes from the JSON; the member's own default is 0, so this shows that the field was
    // really read.
    EXPECT_EQ(tpl->Get<LateArrival>()->count, 4);
}

TEST(Registration, RegisteringAgainChangesNothingAndATakenNameIsRefused) {
    TestWorld tw; // the engine's types are registered
    RegisterRootComponent<Linker>("Linker");
    RegisterComponent<Plain, Behaviour>("Plain");
    // Taken after this test's own registrations, so that the comparison below sees nothing but the
    // effect of repeating them.
    auto before = TypeRegistry::All();
    const TypeInfo* box = TypeRegistry::Find("BoxCollider");
    ASSERT_NE(box, nullptr);
    // The link to the base type must exist before the repeat, or the later check could not tell a
    // kept link from one made late.
    ASSERT_NE(box->base, nullptr);

    RegisterEngineTypes();
    RegisterRootComponent<Linker>("Linker");
    RegisterComponent<Plain, Behaviour>("Plain");
    EXPECT_EQ(TypeRegistry::All(), before);
    EXPECT_EQ(box->base, TypeRegistry::Find("Collider"));
    // Repeating the same type under the same name is normal use and must not log a clash.
    EXPECT_EQ(tw.LogCount("registered as"), 0);
    EXPECT_TRUE(TypeRegistry::Find("Plain")->OwnFields().empty());

    // Here another type asks for a name in use. The clash is logged, the name stays with Linker,
    // and Plain keeps the name it had.
    RegisterComponent<Plain, Behaviour>("Linker");
    EXPECT_TRUE(tw.LogContains("two component types are registered as 'Linker'"));
    EXPECT_EQ(TypeRegistry::Find("Linker"), &TypeOf<Linker>());
    EXPECT_EQ(TypeOf<Plain>().name, "Plain");
}

namespace {
// A resources folder of its own, with the files given (path -> text).
struct ScratchResources {
    std::filesystem::path dir;
    explicit ScratchResources(std::initializer_list<std::pair<const char*, std::string>> files) {
        // mkdtemp writes the folder name over the six X characters in place, so the pattern has to
        // be a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "es-content-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        for (auto& [name, text] : files) {
            // Creates the folders in the file's name first, since ofstream does not create missing
            // ones.
            std::filesystem::create_directories((dir / name).parent_path());
            // The temporary stream is closed at the end of the statement, so the text is written
            // out before a test loads it.
            std::ofstream(dir / name) << text;
        }
    }
    ~ScratchResources() { std::filesystem::remove_all(dir); }
};

// Returns the message of a refused load, or an empty string when the load succeeds. Exceptions of
// other types pass through to the test.
std::string LoadError(std::string_view path) {
    try {
        Resources::LoadOrThrow<Template>(path);
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}
} // namespace

TEST(Content, TemplatesThatIncludeThemselvesAreRefusedWithTheChain) {
    // Declared before the world, so it is destroyed after it: the folder outlives the TestWorld
    // that reads from it.
    ScratchResources res(
        {{"Map0.prefab.json", R"({"children": [{"template": "Source"}]})"},
         {"Source.prefab.json", R"({"children": [{"template": "Map0"}]})"},
         {"Self.prefab.json", R"({"components": [{"type": "Linker", "inner": {"asset": "Self"}}]})"},
         {"Fine.prefab.json", R"({"children": [{"template": "Leaf"}, {"template": "Leaf"}]})"},
         {"Leaf.prefab.json", R"({"name": "Leaf"})"}});
    TestWorld tw(res.dir.string());
    RegisterCheckedTypes();
    // The chain runs from the file first asked for to the one that comes up again, so both ends
    // name Map0.
    EXPECT_NE(LoadError("Map0").find("Map0.prefab.json -> Source.prefab.json -> Map0.prefab.json"),
              std::string::npos)
        << LoadError("Map0");
    // Self contains no child template; it reaches itself through an asset reference in a component
    // field, which has to count as including too.
    EXPECT_NE(LoadError("Self").find("does not include itself (Self.prefab.json -> Self.prefab.json)"),
              std::string::npos)
        << LoadError("Self");
    EXPECT_EQ(LoadError("Fine"), ""); // the same template twice side by side is no cycle
    // Two separate loads must give the same message. If the first left its chain behind, the
    // second would report a different one.
    EXPECT_EQ(LoadError("Map0"), LoadError("Map0")) << "a refused load leaves nothing behind";
}

TEST(Content, DeepNestingIsRefusedBeforeItIsBuilt) {
    TestWorld tw;
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += R"({"children": [)";
    // The innermost object. The loop before it opened an object and an array 5000 times, and the
    // next loop closes both as often.
    deep += "{}";
    for (int i = 0; i < 5000; ++i)
        deep += "]}";
    try {
        Template::FromJson(deep, "deep.prefab.json");
        ADD_FAILURE() << "5000 nested children loaded";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file, "deep.prefab.json");
        // Only part of the message is compared, so the limit itself is not fixed here; the two
        // halves of the test place it at 50 levels or more and below 5000.
        EXPECT_NE(std::string(e.what()).find("nested at most"), std::string::npos) << e.what();
    }
    std::string fine;
    for (int i = 0; i < 50; ++i)
        fine += R"({"children": [)";
    fine += "{}";
    for (int i = 0; i < 50; ++i)
        fine += "]}";
    EXPECT_NO_THROW(Template::FromJson(fine, "fine.prefab.json"));
}

TEST(Content, NumbersOutOfRangeAreContentErrorsWithTheirPath) {
    TestWorld tw;
    RegisterCheckedTypes();
    // Three limits are tried. 1e999 is too large for a double. 1e39 and -3.5e38 fit a double but
    // not a float, whose largest value is about 3.4e38. 4294967297 is 2^32 + 1: cut to 32 bits it
    // would become 1 and pass as a valid layer, so the range must be checked before the value is
    // narrowed. In the same way 4294967296 would turn into 0.
    struct Case {
        const char* json;
        // Empty means the document root, as in the case whose text is a bare number and has no key
        // to name.
        const char* pointer;
        const char* fragment;
    } cases[] = {
        {R"({"position": [0, 1e999, 0]})", "/position/1", "a number a double can hold"},
        {"1e616]", "", "a number a double can hold"},
        {R"({"children": [{}, {"components": [{"type": "Linker", "tint": [1, 1, -1e400, 1]}]}]})",
         "/children/1/components/0/tint/2", "double"},
        {R"({"scale": 1e39})", "/scale", "float range"},
        {R"({"position": [0, 0, -3.5e38]})", "/position/2", "float range"},
        {R"({"layer": 32})", "/layer", "0..31"},
        {R"({"layer": 4294967297})", "/layer", "0..31"},
        {R"({"components": [{"type": "Linker", "numbers": [1, 4294967296]}]})", "/components/0/numbers/1",
         "an integer from -2147483648 to 2147483647"},
        {R"({"components": [{"type": "Linker", "numbers": [18446744073709551615]}]})",
         "/components/0/numbers/0", "an integer from"},
    };
    for (auto& c : cases) {
        try {
            Template::FromJson(c.json, "numbers.prefab.json");
            ADD_FAILURE() << c.json;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file, "numbers.prefab.json") << c.json;
            EXPECT_EQ(e.jsonPath, c.pointer) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}
