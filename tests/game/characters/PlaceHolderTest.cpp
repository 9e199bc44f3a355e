// The ground marker under every power source of the levels: a ring while the source is not
// selected, a solid disc in the ring's place while the character holds it.
#include "CharactersFixture.h"

#include "game/characters/PlaceHolder.h"

#include "engine/content/Instantiate.h"
#include "engine/render/SpriteRenderer.h"

namespace chars_test {
namespace {

// The selection here is changed only by direct SelectPowers calls: the test never starts play, and
// outside play the hero detects nothing by himself, even with a source this close.
class PlaceHolderTest : public CharactersTest {};

// Each source goes through three states: freshly made, selected, and released again. There is no
// step after SelectPowers, so the swap between ring and disc has to happen inside that call and
// not on a later frame.
TEST_F(PlaceHolderTest, EverySourceShowsTheRingUntilSelectedAndTheDiscWhileSelected) {
    auto* pf = es::Resources::LoadPrefab<PlayerCharacter>("Characters/PlayerCharacter");
    PlayerCharacter* hero = es::Instantiate(pf, es::Vec3(0), es::Q::identity, player->transform());
    player->character = hero;
    PowerManager* pm = hero->powerManager().Get();
    for (const char* path : {"Powers/FireSource", "Powers/FireBreathSource", "Powers/WaterSource",
                             "Powers/ThunderSource", "Powers/ThunderStrikeSource", "Powers/RockSource"}) {
        SCOPED_TRACE(path);
        auto* pfSource = es::Resources::LoadPrefab<APowerSource>(path);
        // The pose is off the origin and turned by 40 degrees, so a disc left at the world origin
        // or with no rotation would fail the comparison with the ring below.
        APowerSource* source = es::Instantiate(pfSource, es::Vec3(3, 0, 2), es::Q::Euler(0, 40, 0), level);
        auto* marker = source->GetComponentInChildren<PlaceHolder>(true);
        // The lines below dereference both images, so a prefab without them ends the whole test
        // here and the paths after it are not tried.
        ASSERT_TRUE(marker && marker->placeHolder && marker->plainPlaceHolder);
        EXPECT_TRUE(marker->placeHolder->sprite && marker->plainPlaceHolder->sprite) << "a ring and a disc";
        es::GameObject* ring = marker->placeHolder->gameObject();
        es::GameObject* disc = marker->plainPlaceHolder->gameObject();
        tw->Step();
        EXPECT_TRUE(ring->activeInHierarchy());
        EXPECT_FALSE(disc->activeInHierarchy());

        pm->SelectPowers({source});
        EXPECT_FALSE(ring->activeInHierarchy());
        EXPECT_TRUE(disc->activeInHierarchy());
        EXPECT_LT(es::Distance(disc->transform()->position(), ring->transform()->position()), 1e-4f);
        EXPECT_LT(es::Q::Angle(disc->transform()->rotation(), ring->transform()->rotation()), 0.01f);

        pm->SelectPowers({});
        EXPECT_TRUE(ring->activeInHierarchy());
        EXPECT_FALSE(disc->activeInHierarchy());
        // The selection is already empty, so the hero does not hold the source when it is
        // destroyed.
        es::Destroy(source->gameObject());
        tw->Step();
    }
}

} // namespace
} // namespace chars_test
