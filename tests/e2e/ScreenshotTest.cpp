#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/CloneCharacter.h"
#include "game/characters/MetalWall.h"
#include "game/characters/Pet.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCharacter.h"
#include "game/frame/SingletonHandler.h"
#include "game/levels/Map.h"
#include "game/menus/BtPower.h"
#include "game/menus/MenuGame.h"
#include "game/menus/MenuHome.h"
#include "game/menus/MenuUpgrade.h"
#include "game/menus/SkillUpgrade.h"
#include "game/menus/UiSkillUpgradeButton.h"
#include "game/powers/RockBoulder.h"
#include "game/progression/BonusButton.h"
#include "game/progression/BonusMenu.h"
#include "game/progression/SMUnlockRandom.h"
#include "game/progression/SkinButton.h"
#include "game/progression/SkinModule.h"
#include "game/progression/SkinWearer.h"
#include "game/services/AdOverlay.h"
#include "game/services/AdsManager.h"
#include "game/services/OvManager.h"
#include "tests/e2e/GameFixture.h"

#include <cmath>
#include <cstdlib>
#include <string>

using namespace e2e;
using States = Orvel::Game::States;

namespace {

class ScreenshotTest : public GameFixture {
protected:
    // The colour at a widget's centre in the last frame (screen origin bottom-left, image row 0 top).
    es::Vec4 ColourAt(es::Component* widget) const {
        es::Rect r = widget->GetComponent<es::ui::RectTransform>()->screenRect();
        es::Image img = renderer->ReadPixels();
        int x = static_cast<int>(r.x + r.width / 2),
            y = img.height - 1 - static_cast<int>(r.y + r.height / 2);
        return {img.At(x, y, 0) / 255.f, img.At(x, y, 1) / 255.f, img.At(x, y, 2) / 255.f, 1};
    }
    void Save(const char* name) {
        if (const char* dir = std::getenv("ES_SCREENSHOT_DIR"))
            renderer->CaptureToPng(std::string(dir) + "/" + name);
    }
};

TEST_F(ScreenshotTest, HomeScreenShowsThePlayButtonWhereTheLayoutPutsIt) {
    Start(true);
    Step(3);
    Save("home.png");
    es::ui::Button* play = game()->menuHome->bPlay.Get();
    es::Rect r = play->GetComponent<es::ui::RectTransform>()->screenRect();
    EXPECT_GT(r.width, 100) << "a big play button on a 540-pixel-wide screen";
    es::Vec4 c = ColourAt(play);
    EXPECT_GT(c.y, c.x + 0.2f) << "the play button is green";
    EXPECT_GT(c.y, c.z + 0.2f);
}

TEST_F(ScreenshotTest, LevelOneInPlayShowsTheElementButtons) {
    Start(true);
    Tap(game()->menuHome->bPlay.Get());
    Step(60);
    ASSERT_EQ(game()->state(), States::Playing);
    Save("level1.png");
    es::GameObject* row = game()->menuGame->ButtonPower.Get();
    ASSERT_EQ(row->ChildCount(), 4);
    es::Image img = renderer->ReadPixels();
    for (int i = 0; i < 4; ++i) {
        auto* bt = row->Child(i)->GetComponent<Orvel::BtPower>();
        es::Rect r = bt->GetComponent<es::ui::RectTransform>()->screenRect();
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.width, img.width);
        EXPECT_LT(r.y + r.height, img.height * 0.35f) << "the element row sits along the bottom";
    }
    // The first (fire) button is unlocked on level 1; the others wear their lock (locked from level 1,
    // and their elements are not offered by the first levels anyway).
    EXPECT_FALSE(row->Child(0)->GetComponent<Orvel::BtPower>()->locker->activeSelf());
    auto* locked = row->Child(3)->GetComponent<Orvel::BtPower>();
    EXPECT_TRUE(locked->locker->activeSelf());
    // Under the lock, the corner of the icon's place is as dark as the rest of the dimmed face: the
    // dimmed element icon, no grey square.
    es::Rect icon = locked->iElement->GetComponent<es::ui::RectTransform>()->screenRect();
    es::Rect face = locked->GetComponent<es::ui::RectTransform>()->screenRect();
    auto brightness = [&](float x, float y) {
        int px = static_cast<int>(x), py = img.height - 1 - static_cast<int>(y);
        return img.At(px, py, 0) + img.At(px, py, 1) + img.At(px, py, 2);
    };
    int corner = brightness(icon.x + icon.width * 0.1f, icon.y + icon.height * 0.9f);
    int dimmedFace = brightness(face.x + face.width * 0.5f, face.y + face.height * 0.9f);
    EXPECT_LT(corner, dimmedFace + 40) << "corner " << corner << ", face " << dimmedFace;
}

// The companions of the bonuses in a level being played, placed as the bonuses place them: the pet
// 2 units to the character's right, the metal wall at the character turned 90 degrees about right,
// and the two clones behind it.
TEST_F(ScreenshotTest, ThePetTheMetalWallAndTheClonesAreDrawnInPlay) {
    Start(true);
    Tap(game()->menuHome->bPlay.Get());
    Step(30);
    ASSERT_EQ(game()->state(), States::Playing);
    auto* player = static_cast<Orvel::Player*>(Orvel::OvBehaviour::PLAYER.Get());
    es::Transform* hero = player->character->transform();
    es::Transform* map = game()->map()->transform();
    auto* pfPet = es::Resources::LoadPrefab<Orvel::Pet>("Characters/Pet");
    Orvel::Pet* pet = es::Instantiate(pfPet, hero->position() + es::Vec3(2, 0, 0), es::Q::identity, map);
    auto* pfWall = es::Resources::LoadPrefab<Orvel::MetalWall>("Powers/MetalWall");
    Orvel::MetalWall* wall = es::Instantiate(pfWall, hero->position(), es::Q::identity, map);
    wall->transform()->eulerAngles({90, 0, 0});
    player->CreateClone({1.5f, 0, -3});
    player->CreateClone({-1.5f, 0, -3});
    Step(100);
    Save("companions.png");
    // The pet's orange fur where the camera shows it.
    es::Vec3 at =
        es::Camera::main()->WorldToScreenPoint(pet->transform()->position() + es::Vec3(0, 0.45f, 0));
    es::Image img = renderer->ReadPixels();
    int x = static_cast<int>(at.x), y = img.height - 1 - static_cast<int>(at.y);
    ASSERT_TRUE(x >= 0 && x < img.width && y >= 0 && y < img.height);
    EXPECT_GT(img.At(x, y, 0), img.At(x, y, 2) + 60) << "orange, not the ground or the sky";
    EXPECT_GT(wall->particleSystem()->particleCount(), 20);
}

// A boulder beside the character of level 1 once the character is rock: lifted in its own
// sandstone colour, with the throw arrow on the ground under it.
TEST_F(ScreenshotTest, ALiftedBoulderIsDrawnInItsOwnColourAboveItsArrow) {
    Start(true);
    Tap(game()->menuHome->bPlay.Get());
    Step(30);
    ASSERT_EQ(game()->state(), States::Playing);
    auto* player = static_cast<Orvel::Player*>(Orvel::OvBehaviour::PLAYER.Get());
    Orvel::PlayerCharacter* hero = player->character.Get();
    auto* pf = es::Resources::LoadPrefab<Orvel::RockBoulder>("Powers/Boulder");
    Orvel::RockBoulder* boulder =
        es::Instantiate(pf, hero->transform()->position() + es::Vec3(1.5f, 0.7f, 1.5f), es::Q::identity,
                        game()->map()->tPowerSources.Get());
    hero->currentPower = Orvel::PowerType::Rock;
    hero->SwitchElement();
    Step(50); // risen and shaking
    ASSERT_EQ(Orvel::RockBoulder::currentJediForce(), boulder);
    Save("boulder.png");
    es::Image img = renderer->ReadPixels();
    auto colourAt = [&](es::Vec3 world) {
        es::Vec3 at = es::Camera::main()->WorldToScreenPoint(world);
        int x = static_cast<int>(at.x), y = img.height - 1 - static_cast<int>(at.y);
        EXPECT_TRUE(x >= 0 && x < img.width && y >= 0 && y < img.height);
        return es::Vec3(img.At(x, y, 0), img.At(x, y, 1), img.At(x, y, 2));
    };
    es::Vec3 rock = colourAt(boulder->transform()->position());
    EXPECT_GT(rock.x, rock.z + 40) << "sandstone, not the grey of a boulder out of reach";
    es::Transform* arrow = boulder->tArrowPlaceHolder.Get();
    ASSERT_TRUE(arrow->gameObject()->activeSelf());
    es::Vec3 tip = colourAt(arrow->position() + arrow->forward() * 2.0f + es::Vec3(0, 0.03f, 0));
    EXPECT_GT(tip.x, tip.z + 80) << "the orange arrow on the ground";
}

TEST_F(ScreenshotTest, TheHomeScreensSkinsButtonOpensTheGridAndTheHeroWearsTheChoice) {
    Start(true);
    Step(3);
    es::Transform* skinsButton = game()->menuHome->transform()->Find("Skins");
    ASSERT_NE(skinsButton, nullptr);
    Tap(skinsButton->GetComponent<es::ui::Button>());
    auto* menu = tw->world.FindObjectOfType<Orvel::SMUnlockRandom>(true);
    ASSERT_TRUE(menu->gameObject()->activeInHierarchy()) << "the scene's button opened the skin screen";
    Step(2);
    Save("skins.png");
    ASSERT_EQ(menu->skinsBtn().size(), 8u);
    es::Image img = renderer->ReadPixels();
    for (auto& b : menu->skinsBtn()) {
        es::Rect r = b->GetComponent<es::ui::RectTransform>()->screenRect();
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, img.width);
        EXPECT_LE(r.y + r.height, img.height);
    }
    // The worn skin's frame is green, the others' white: the brightest pixel of the frame's edge
    // band, half-way up the cell.
    auto frame = [&](int i) {
        es::Rect r = menu->skinsBtn()[size_t(i)]->GetComponent<es::ui::RectTransform>()->screenRect();
        int y = img.height - 1 - static_cast<int>(r.y + r.height / 2);
        es::Vec3 best(0, 0, 0);
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x) + 12; ++x) {
            es::Vec3 c(img.At(x, y, 0), img.At(x, y, 1), img.At(x, y, 2));
            if (c.x + c.y + c.z > best.x + best.y + best.z) best = c;
        }
        return best;
    };
    EXPECT_GT(frame(0).y, frame(0).x + 100) << "green";
    EXPECT_GT(frame(5).x, 200) << "white";
    EXPECT_LT(std::abs(frame(5).x - frame(5).y), 20) << "white";

    // Two skins worn on the home screen.
    auto* module = Orvel::SingletonHandler::Get<Orvel::SkinModule>();
    auto* wearer = game()->player()->character->GetComponent<Orvel::SkinWearer>();
    ASSERT_NE(wearer, nullptr);
    for (const char* key : {"Skin3", "Skin6"}) {
        module->SetSkin(key);
        menu->Hide();
        Step(3);
        Save((std::string("wear-") + key + ".png").c_str());
        ASSERT_NE(wearer->headwear(), nullptr) << key;
        EXPECT_EQ(wearer->worn()->key, key);
        menu->Display();
        Step(2);
    }
    // A clone made now (the clone bonus makes them at the start of play) wears it as well.
    menu->Hide();
    auto& player = dynamic_cast<Orvel::Player&>(*game()->player());
    player.CreateClone({-1.5f, 0, -1.5f});
    Step(3);
    Save("clone-Skin6.png");
    ASSERT_EQ(player.allClone.size(), 1u);
    auto* cloneWearer = player.allClone[0]->GetComponent<Orvel::SkinWearer>();
    ASSERT_NE(cloneWearer, nullptr);
    EXPECT_EQ(cloneWearer->worn()->key, "Skin6");
    EXPECT_NE(cloneWearer->headwear(), nullptr);
}

// From level 2 on the home screen shows two bonus offers in place of the play button; the skill
// screen over it shows one ladder per element, every level button on the screen.
TEST_F(ScreenshotTest, LevelTwoHomeOffersBonusesAndTheSkillScreenShowsTheLadders) {
    startLevel = 2;
    Start(true);
    Step(3);
    Save("home2.png");
    Orvel::MenuHome* home = game()->menuHome.Get();
    ASSERT_TRUE(home->bonusMenu->gameObject()->activeInHierarchy());
    EXPECT_FALSE(home->bPlay->gameObject()->activeInHierarchy());
    ASSERT_EQ(home->bonusMenu->bonusBtn().size(), 2u);
    es::Image img = renderer->ReadPixels();
    for (auto& offer : home->bonusMenu->bonusBtn()) {
        es::Rect r = offer->GetComponent<es::ui::RectTransform>()->screenRect();
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.width, img.width);
        es::Vec4 c = ColourAt(offer->iIcon.Get());
        EXPECT_GT(c.x + c.y + c.z, 0.6f) << "the bonus icon is drawn";
    }
    Tap(home->bUpgradeMenu.Get());
    Step(2);
    Save("upgrade.png");
    std::vector<Orvel::SkillUpgrade*> rows;
    game()->menuUpgrade->GetComponentsInChildren(rows, false);
    ASSERT_EQ(rows.size(), 4u);
    img = renderer->ReadPixels();
    float lastY = 1e9f;
    for (Orvel::SkillUpgrade* row : rows) {
        ASSERT_EQ(row->btUpgrades().size(), 5u);
        for (auto& level : row->btUpgrades()) {
            es::Rect r = level->GetComponent<es::ui::RectTransform>()->screenRect();
            EXPECT_GE(r.x, 0);
            EXPECT_LE(r.x + r.width, img.width);
        }
        float y = row->btUpgrades()[0]->GetComponent<es::ui::RectTransform>()->screenRect().y;
        EXPECT_LT(y, lastY) << "the rows run down the screen";
        lastY = y;
        EXPECT_TRUE(row->btUpgrades()[1]->offered());
    }
}

// Four element buttons side by side at a phone's width: each one's "TAP AGAIN" label, with its
// outline and at the peak of its pulse, stays within its own share of the row, so two spent elements never
// run their labels into each other.
TEST_F(ScreenshotTest, TheTapAgainLabelsOfNeighbouringButtonsDoNotRunIntoEachOther) {
    Start(true);
    Tap(game()->menuHome->bPlay.Get());
    Step(5);
    es::GameObject* row = game()->menuGame->ButtonPower.Get();
    ASSERT_EQ(row->ChildCount(), 4);
    const float scale = static_cast<float>(renderer->ReadPixels().height) / 2688.0f; // reference to screen
    float lastRight = -1e9f;
    for (int i = 0; i < 4; ++i) {
        auto* bt = row->Child(i)->GetComponent<Orvel::BtPower>();
        auto* label = bt->tapAgain->GetComponent<es::ui::Text>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, "TAP AGAIN");
        es::Rect r = bt->GetComponent<es::ui::RectTransform>()->screenRect();
        const float half = (label->PreferredSize().x + 2 * std::abs(label->effectDistance.x)) * scale *
                           Orvel::BtPower::PULSE_SCALE / 2;
        const float centre = r.x + r.width / 2;
        EXPECT_LT(lastRight, centre - half) << "button " << i;
        lastRight = centre + half;
    }
}

// Once a bonus is taken the play button comes back under the offer, which stays open for the
// second bonus: the two must not cover each other.
TEST_F(ScreenshotTest, ThePlayButtonThatComesBackAfterABonusLiesClearOfTheOffer) {
    startLevel = 2;
    Start(true);
    Step(3);
    Orvel::MenuHome* home = game()->menuHome.Get();
    ASSERT_EQ(home->bonusMenu->bonusBtn().size(), 2u);
    Tap(home->bonusMenu->bonusBtn()[0]->bActivate.Get());
    auto& ads = *Orvel::OvBehaviour::OVMANAGER->adsManager;
    ASSERT_TRUE(ads.IsShowing());
    StepSeconds(10.5f);
    Tap(ads.Overlay()->bClose.Get());
    StepSeconds(0.5f);
    Save("bonus-taken.png");
    ASSERT_TRUE(home->bPlay->gameObject()->activeInHierarchy());
    ASSERT_TRUE(home->bonusMenu->gameObject()->activeInHierarchy());
    es::Rect play = home->bPlay->GetComponent<es::ui::RectTransform>()->screenRect();
    es::Rect offer = home->bonusMenu->GetComponent<es::ui::RectTransform>()->screenRect();
    EXPECT_LE(play.y + play.height, offer.y) << "the play button lies below the offer's panel";
    EXPECT_GE(play.y, 0);
}

} // namespace
