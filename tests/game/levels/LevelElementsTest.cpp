// The small elements a level places: spawners, kill zones, fades that clear loose objects away, gates and
// platforms that buttons operate.
#include "engine/anim/Animator.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/Character.h"
#include "game/frame/Game.h"
#include "game/levels/ActivableElement.h"
#include "game/levels/Fade.h"
#include "game/levels/KillZone.h"
#include "game/levels/Spawner.h"
#include "tests/game/frame/GameTest.h"

#include <string>

using namespace Orvel;

namespace {

class LevelElementsTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        for (const char* folder : {"Characters", "Powers", "Fx", "Elements"})
            std::filesystem::copy(std::filesystem::path(ES_RESOURCES_DIR) / folder, resources / folder,
                                  std::filesystem::copy_options::recursive);
        WriteFile("Fixtures/FadingCrate.prefab.json", R"({"name": "Crate", "components": [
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
            go = es::Instantiate(es::Resources::LoadPrefab<es::GameObject>("Fixtures/FadingCrate"), trash);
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

// A platform on a moved parent slides in world space to its end marker, and back to where it stood
// at its first frame on the second press; each press plays the gate sound.
TEST_F(LevelElementsTest, AMovableElementOperatedTwiceGoesToItsEndAndBackToItsOrigin) {
    es::GameObject* root = tw->Create("Lift");
    root->transform()->position({10, 0, 0});
    es::GameObject* platform = tw->Create("Platform", root->transform());
    platform->transform()->localPosition({0, 1, 0});
    es::GameObject* end = tw->Create("End");
    end->transform()->position({10, 5, 4});
    auto* element = root->AddComponent<ActivableElement>();
    element->movable = true;
    element->movableElement = platform->transform();
    element->movableEndPos = end->transform();
    element->movableTime = 2;
    tw->Step();
    const es::Vec3 origin{10, 1, 0};
    end->transform()->position({10, 6, 4}); // the marker is read when the element opens

    element->Activate();
    EXPECT_TRUE(element->activated());
    tw->StepSeconds(1);
    es::Vec3 mid = platform->transform()->position();
    EXPECT_GT(mid.y, 1 + 2.5f) << "out-quad: past the middle at half time";
    EXPECT_LT(mid.y, 6 - 0.1f);
    tw->StepSeconds(1.1f);
    EXPECT_LT(glm::distance(platform->transform()->position(), es::Vec3{10, 6, 4}), 1e-4f);

    element->Activate();
    EXPECT_FALSE(element->activated());
    tw->StepSeconds(2.1f);
    EXPECT_LT(glm::distance(platform->transform()->position(), origin), 1e-4f);
    EXPECT_EQ(Plays("GatesOpenFuturist"), 2);
}

// The shipped gate is animated: its "Activate" trigger raises the door, collider and all, so the way
// through opens; the gate itself stays put and the gate sound plays.
TEST_F(LevelElementsTest, TheGateOpensOnItsActivateTrigger) {
    es::GameObject* gate = es::Instantiate(es::Resources::LoadPrefab<es::GameObject>("Elements/Gate"),
                                           es::Vec3{0, 0, 5}, es::Q::identity);
    auto* element = gate->GetComponent<ActivableElement>();
    ASSERT_NE(element, nullptr);
    ASSERT_FALSE(element->movable);
    auto* animator = gate->GetComponent<es::Animator>();
    es::Collider* door = gate->transform()->Find("Door")->GetComponent<es::Collider>();
    tw->StepSeconds(1);
    EXPECT_TRUE(animator->IsInState("Closed"));
    EXPECT_LT(door->bounds().min().y, 0.5f) << "closed, the door stands on the ground";

    element->Activate();
    tw->Step();
    EXPECT_TRUE(animator->IsInState("Open"));
    tw->StepSeconds(1.5f);
    EXPECT_GT(door->bounds().min().y, 2.5f) << "open, a figure walks under the door";
    EXPECT_EQ(gate->transform()->position(), es::Vec3(0, 0, 5));
    EXPECT_EQ(Plays("GatesOpenFuturist"), 1);
}

// The shipped platform carries itself to its end marker and back.
TEST_F(LevelElementsTest, TheMovingPlatformTravelsToItsMarkerAndBack) {
    es::GameObject* root =
        es::Instantiate(es::Resources::LoadPrefab<es::GameObject>("Elements/MovingPlatform"),
                        es::Vec3{3, 0, 0}, es::Q::identity);
    auto* element = root->GetComponent<ActivableElement>();
    ASSERT_TRUE(element->movable);
    es::Transform* platform = root->transform()->Find("Platform");
    es::Vec3 origin = platform->position(), end = root->transform()->Find("EndPos")->position();
    ASSERT_GT(glm::distance(origin, end), 1);
    tw->Step();
    element->Activate();
    tw->StepSeconds(element->movableTime + 0.1f);
    EXPECT_LT(glm::distance(platform->position(), end), 1e-3f);
    element->Activate();
    tw->StepSeconds(element->movableTime + 0.1f);
    EXPECT_LT(glm::distance(platform->position(), origin), 1e-3f);
}

// A spawner sends a copy at its first frame and one every three seconds, at its spawn point and
// under the trash; each copy fades from 15 s after it appeared and is gone a second later.
TEST_F(LevelElementsTest, ASpawnerSendsACopyEveryThreeSecondsThatFadesAfterFifteen) {
    WriteFile("Fixtures/Rock.prefab.json", R"({"name": "Rock", "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider"}],
        "children": [{"name": "Mesh", "components": [{"type": "MeshRenderer", "primitive": "Sphere"}]}]})");
    es::GameObject* point = tw->Create("SpawnPoint");
    point->transform()->position({2, 8, -1});
    point->transform()->rotation(es::Q::Euler({0, 90, 0}));
    auto* spawner = tw->Create("Spawner")->AddComponent<Spawner>();
    spawner->spawnPrefab = es::Resources::LoadPrefab<es::GameObject>("Fixtures/Rock");
    spawner->tSpawn = point->transform();

    auto copies = [&] { return trash->childCount(); };
    tw->Step();
    ASSERT_EQ(copies(), 1) << "the first copy comes at the first frame";
    es::Transform* first = trash->GetChild(0);
    EXPECT_LT(glm::distance(first->position(), es::Vec3{2, 8, -1}), 1e-4f);
    EXPECT_LT(glm::distance(first->forward(), es::Vec3{1, 0, 0}), 1e-4f);
    ASSERT_NE(first->GetComponent<Fade>(), nullptr);
    EXPECT_FLOAT_EQ(first->GetComponent<Fade>()->lifeTime, 15);

    tw->StepSeconds(2.9f);
    EXPECT_EQ(copies(), 1);
    tw->StepSeconds(0.2f);
    EXPECT_EQ(copies(), 2) << "the second at about 3 s";
    tw->StepSeconds(2.8f);
    EXPECT_EQ(copies(), 2);
    tw->StepSeconds(0.2f);
    EXPECT_EQ(copies(), 3) << "the third at about 6 s";

    es::Ref<es::Transform> oldest(first);
    tw->StepSeconds(15 - 6.1f - 0.1f); // just before 15 s
    ASSERT_TRUE(oldest);
    EXPECT_TRUE(oldest->GetComponent<es::Collider>()->enabled());
    tw->StepSeconds(0.5f);
    ASSERT_TRUE(oldest);
    EXPECT_FALSE(oldest->GetComponent<es::Collider>()->enabled()) << "fading from 15 s";
    tw->StepSeconds(0.8f);
    EXPECT_FALSE(oldest) << "gone a second later";
}

// Enemies and the player dropped onto a solid kill zone or into a trigger one die at once, however
// many hit points they have; a crate without a figure on it falls in untouched.
TEST_F(LevelElementsTest, AKillZoneKillsAnyFigureThatTouchesItAndIgnoresOtherObjects) {
    float x = 0;
    for (bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger zone" : "solid zone");
        OvBehaviour::GAME->state(Game::States::Playing);
        es::GameObject* zone = tw->Create("KillZone");
        zone->transform()->position({x, 0, 0});
        auto* box = zone->AddComponent<es::BoxCollider>();
        box->size({12, 1, 4});
        box->isTrigger(trigger);
        zone->AddComponent<KillZone>();

        auto figure = [&](const char* path, float dx) {
            es::GameObject* go = es::Instantiate(es::Resources::LoadPrefab<es::GameObject>(path),
                                                 es::Vec3{x + dx, 2, 0}, es::Q::identity, trash);
            Character* c = go->GetComponent<Character>();
            c->hps = 50;
            return c;
        };
        Character* enemy = figure("Characters/Enemy", -4);
        Character* hero = figure("Characters/PlayerCharacter", 0);
        es::GameObject* crate = Crate();
        crate->transform()->position({x + 4, 2, 0});
        es::Ref<es::GameObject> crateRef(crate);

        tw->StepSeconds(1.5f);
        EXPECT_TRUE(enemy->IsDead());
        EXPECT_TRUE(hero->IsDead());
        EXPECT_EQ(OvBehaviour::GAME->state(), Game::States::Lose) << "the player's death loses the level";
        ASSERT_TRUE(crateRef);
        EXPECT_TRUE(crate->GetComponent<es::Collider>()->enabled());
        EXPECT_FALSE(crate->GetComponent<es::Rigidbody>()->isKinematic());
        OvBehaviour::GAME->state(Game::States::Home);
        tw->Step();
        x += 40;
    }
    EXPECT_FALSE(tw->LogContains("(KillZone)' failed")) << "an object without a figure is passed over";
}

// The shipped spawner drops crates onto the edge of its ledge: they tumble down the step to the
// ground in front of it.
TEST_F(LevelElementsTest, TheCrateSpawnerSendsCratesThatTumbleDownItsStep) {
    es::GameObject* ground = tw->Create("Ground");
    ground->transform()->position({0, -0.5f, 0});
    ground->AddComponent<es::BoxCollider>()->size({30, 1, 30});
    es::Instantiate(es::Resources::LoadPrefab<es::GameObject>("Elements/CrateSpawner"), es::Vec3{0},
                    es::Q::identity);
    tw->StepSeconds(2.5f);
    ASSERT_EQ(trash->childCount(), 1);
    es::Transform* crate = trash->GetChild(0);
    EXPECT_LT(crate->position().y, 1) << "below the top of the 1.2 high ledge";
    EXPECT_GT(crate->position().z, 1.5f) << "in front of it";
}

} // namespace
