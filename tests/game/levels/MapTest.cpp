/*
 * Checks how Map finds the nearest enemy, using two enemies instantiated from the character
 * template under a Map of its own: the range limit is inclusive, and a range of 0 lifts it. SetUp
 * copies the resource folders before the scene loads, since the template is read from there.
 */
#include "game/levels/Map.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "game/characters/Enemy.h"
#include "game/frame/Game.h"
#include "tests/game/frame/GameTest.h"

using namespace Orvel;

namespace {

class MapTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        for (const char* folder : {"Characters", "Powers", "Fx"})
            std::filesystem::copy(std::filesystem::path(ES_RESOURCES_DIR) / folder, resources / folder,
                                  std::filesystem::copy_options::recursive);
    }
};

TEST_F(MapTest, ClosestEnemyHonoursTheRangeBoundary) {
    LoadScene();
    tw->Step();
    Map* map = tw->Create("Level")->AddComponent<Map>();
    auto* enemyTemplate = es::Resources::LoadPrefab<es::GameObject>("Characters/Enemy");
    ASSERT_NE(enemyTemplate, nullptr) << (es::Log::Lines().empty() ? "" : es::Log::Lines().back().text);
    es::GameObject* at4 =
        es::Instantiate(enemyTemplate, es::Vec3(4, 0, 0), es::Q::identity, map->transform());
    es::GameObject* at41 =
        es::Instantiate(enemyTemplate, es::Vec3(0, 0, -4.1f), es::Q::identity, map->transform());
    EXPECT_EQ(map->GetEnemies().size(), 2u);
    EXPECT_EQ(map->GetClosestEnemy(es::Vec3(0), 4)->gameObject(), at4) << "distance 4 is in range";
    // The first enemy is 8.1 - 4 = 4.1 away and the other about 9, so a range of 4 leaves no
    // candidate.
    EXPECT_EQ(map->GetClosestEnemy(es::Vec3(8.1f, 0, 0), 4), nullptr) << "distance 4.1 is not";
    EXPECT_EQ(map->GetClosestEnemy(es::Vec3(8.1f, 0, 0), 0)->gameObject(), at4) << "range 0: any distance";
    // From here the second enemy is 1.1 away and the first is 5.
    EXPECT_EQ(map->GetClosestEnemy(es::Vec3(0, 0, -3), 0)->gameObject(), at41);
}

} // namespace
