// Who the figures aim at.
#include "CharactersFixture.h"

namespace chars_test {
namespace {

// Places a hero and some foes at chosen distances, steps the world and reads the targets their
// AggroSystems picked. MakeFoe() sets both the tag and the enemy flag while the figure is being
// made. Targets are chosen during a step, so each change needs one before it shows.
class AggroSystemTest : public CharactersTest {
protected:
    Enemy* MakeFoe(const std::string& name, es::Vec3 at) {
        return MakeFigure<Enemy>(name, at, [](Enemy& e) {
            e.gameObject()->tag = "EnemyKiller";
            e.GetComponent<AggroSystem>()->isEnemy = true;
        });
    }
};

TEST_F(AggroSystemTest, ThePlayersSideTargetsTheNearestLivingEnemyInRangeAndRetargetsAtOnce) {
    SetPlaying();
    auto* hero = MakeFigure<PlayerCharacter>("Hero");
    player->character = hero;
    Enemy* near = MakeFoe("Near", {0, 0, 4});
    Enemy* far = MakeFoe("Far", {0, 0, 9});
    MakeFoe("OutOfRange", {0, 0, 40});
    tw->Step();
    EXPECT_EQ(hero->aggroSystem()->target(), near);
    // The hero has to be the player's character for this, hence the assignment above.
    EXPECT_EQ(near->aggroSystem()->target(), hero) << "enemies always target the player's character";

    near->Die();
    tw->Step();
    EXPECT_EQ(hero->aggroSystem()->target(), far) << "a dead enemy has left the map";
    EXPECT_EQ(hero->GetComponent<CharacterController>()->state(), CharacterController::States::Aiming);
}

TEST_F(AggroSystemTest, TargetsOnlyChangeDuringPlay) {
    auto* hero = MakeFigure<PlayerCharacter>("Hero");
    player->character = hero;
    MakeFoe("Foe", {0, 0, 4});
    // The foe is well in range; just the missing SetPlaying() keeps the target empty.
    tw->Step(3);
    EXPECT_EQ(hero->aggroSystem()->target(), nullptr);
}

} // namespace
} // namespace chars_test
