// The small elements a level places: fades that clear loose objects away.
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/frame/Game.h"
#include "game/levels/Fade.h"
#include "tests/game/frame/GameTest.h"

#include <string>

using namespace Orvel;

namespace {

class LevelElementsTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        WriteFile("Elements/Crate.prefab.json", R"({"name": "Crate", "components": [
            {"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "Fade", "lifeTime": 2}],
            "children": [{"name": "Mesh", "components": [{"type": "MeshRenderer", "primitive": "Box"}]}]})");
        LoadScene();
        tw->Step(); // Home: the level is built
        trash = OvBehaviour::GAME->trash.Get();
    }

    // A loose crate that falls and collides, with its mesh on a child.
    es::GameObject* Crate() {
        es::GameObject* go = tw->Create("Crate", trash);
        go->AddComponent<es::Rigidbody>();
        go->AddComponent<es::BoxCollider>();
        es::GameObject* mesh = tw->Create("Mesh", go->transform());
        mesh->AddComponent<es::MeshRenderer>()->primitive = "Box";
        return go;
    }
    static float Alpha(es::GameObject* go) {
        return go->GetComponentInChildren<es::MeshRenderer>()->DrawnMaterial()->color().a;
    }

    es::Transform* trash = nullptr;
};

// Placed in a template or added by code with its lifetime: the object stays whole for the lifetime,
// then stops colliding and falling while it fades over one second, and is then gone.
TEST_F(LevelElementsTest, AFadeWaitsItsLifetimeThenFadesForOneSecondAndIsGone) {
    struct Case {
        const char* how;
        float lifeTime;
    };
    for (Case k : {Case{"template", 2}, Case{"added by code", 15}}) {
        SCOPED_TRACE(k.how);
        es::GameObject* go = nullptr;
        if (std::string(k.how) == "template") {
            go = es::Instantiate(es::Resources::LoadPrefab<es::GameObject>("Elements/Crate"), trash);
        } else {
            go = Crate();
            go->AddComponent<Fade>()->lifeTime = k.lifeTime;
        }
        es::Ref<es::GameObject> ref(go);
        auto* body = go->GetComponent<es::Rigidbody>();
        auto* collider = go->GetComponent<es::Collider>();

        tw->StepSeconds(k.lifeTime - 0.1f);
        ASSERT_TRUE(ref);
        EXPECT_TRUE(collider->enabled());
        EXPECT_FALSE(body->isKinematic());
        EXPECT_FLOAT_EQ(Alpha(go), 1);

        tw->StepSeconds(0.6f); // half a second into the fade
        ASSERT_TRUE(ref);
        EXPECT_FALSE(collider->enabled());
        EXPECT_TRUE(body->isKinematic());
        float y = go->transform()->position().y;
        EXPECT_GT(Alpha(go), 0.1f);
        EXPECT_LT(Alpha(go), 0.9f);
        tw->StepSeconds(0.3f);
        ASSERT_TRUE(ref);
        EXPECT_FLOAT_EQ(go->transform()->position().y, y) << "a fading object no longer falls";

        tw->StepSeconds(0.3f);
        EXPECT_FALSE(ref) << "gone one second after the fade began";
    }
}

} // namespace
