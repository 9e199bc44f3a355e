#include "autoplay/Bot.h"

#include "engine/core/Scratch.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/Enemy.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCharacter.h"
#include "game/characters/UiJoystick.h"
#include "game/finale/EndManager.h"
#include "game/finale/Wall_End.h"
#include "game/frame/DataManager.h"
#include "game/frame/Game.h"
#include "game/frame/Screen.h"
#include "game/frame/SingletonHandler.h"
#include "game/levels/Map.h"
#include "game/levels/Step.h"
#include "game/levels/StepSystem.h"
#include "game/menus/BtPower.h"
#include "game/menus/BtPowerEnd.h"
#include "game/menus/MenuGame.h"
#include "game/menus/MenuHome.h"
#include "game/menus/MenuLose.h"
#include "game/menus/MenuUpgrade.h"
#include "game/menus/MenuWin.h"
#include "game/menus/PowerUiSpot.h"
#include "game/menus/SkillUpgrade.h"
#include "game/menus/UiSkillUpgradeButton.h"
#include "game/powers/AJetPowerSource.h"
#include "game/powers/APowerSource.h"
#include "game/powers/LightingBall.h"
#include "game/powers/PowerLighSwitch.h"
#include "game/powers/PowerManager.h"
#include "game/powers/RockBoulder.h"
#include "game/progression/Bonus.h"
#include "game/progression/BonusButton.h"
#include "game/progression/BonusMenu.h"
#include "game/progression/BonusModule.h"
#include "game/services/AdOverlay.h"
#include "game/services/AdsManager.h"
#include "game/services/OvManager.h"

#include "engine/tween/DOTween.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace autoplay {
namespace {
using Orvel::Game;
using Orvel::OvBehaviour;

constexpr int TAP_FINGER = 2;
constexpr int TAP_COOLDOWN = 20;      // frames between taps
constexpr int ELEMENT_COOLDOWN = 150; // frames before pressing an element button again
constexpr float CLOSE_ENOUGH = 7.0f;  // world units from the nearest enemy: stand and fire
constexpr float JET_REACH = 4.0f;     // a jet's particles carry about five units: stand within four
constexpr float JET_MIN = 2.5f;       // and no closer than this
constexpr float TOUCH = 0.6f;         // the lightning ball works by contact: walk into the enemy
constexpr float WATER_SIDE = 3.5f;    // sideways distance from the target to push it from
constexpr double STUCK_SECONDS = 2.5; // without a kill before side-stepping
constexpr int PURCHASE_WAIT = 40;     // frames after a purchase's tap (with no ad on) before looking at it
constexpr float SOURCE_REACH = 2.0f;  // walk this close to a power source to take it
constexpr float ARRIVED = 0.3f;       // world units from a mark: there

// Room the bot's lists get when it is made (see Bot::ReserveRoom).
constexpr size_t LINE_ROOM = 128;     // characters of a report line
constexpr size_t LINES_PER_LEVEL = 4; // its result, the finale's, two purchases
constexpr int MAX_LEVEL_ROOM = 1024;  // levels reserved for at most
constexpr size_t LIST_ROOM = 64;      // enemies of a step, stored powers, buttons, walls

// An element button the bot may press: the level that unlocks it and its place in the row.
struct ElementChoice {
    int unlockLevel;
    int index;
};

bool Usable(es::ui::Button* b) {
    return b && b->gameObject()->activeInHierarchy() && b->interactable;
}
} // namespace

void Bot::ReserveRoom() {
    const size_t levels = size_t(std::clamp(_settings.levels, 1, MAX_LEVEL_ROOM));
    _lines.reserve(levels);
    _finaleLines.reserve(levels);
    _purchases.reserve(2 * levels);
    _spareLines.resize(LINES_PER_LEVEL * levels);
    for (std::string& s : _spareLines)
        s.reserve(LINE_ROOM);
    _ammoSeen.reserve(LIST_ROOM);
    _ammoNow.reserve(LIST_ROOM);
    es::Scratch<ElementChoice>::Reserve(LIST_ROOM);
    es::Scratch<Orvel::Enemy*>::Reserve(LIST_ROOM);
    es::Scratch<Orvel::SkillUpgrade*>::Reserve(LIST_ROOM);
    es::Scratch<Orvel::Wall_End*>::Reserve(LIST_ROOM);
}

std::string Bot::KeptLine(const char* text) {
    std::string s;
    if (!_spareLines.empty()) {
        s = std::move(_spareLines.back());
        _spareLines.pop_back();
    }
    s.assign(text);
    return s;
}

bool Bot::Tap(es::Input& input, es::ui::Button* button) {
    if (_cooldown > 0 || !Usable(button)) return false;
    auto* rect = button->GetComponent<es::ui::RectTransform>();
    if (!rect) return false;
    es::Rect r = rect->screenRect();
    // A button made this frame has no place on the screen until the next layout: nothing to touch yet.
    if (r.width <= 0 || r.height <= 0) return false;
    es::Vec2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    Thumb(TAP_FINGER).Tap(input, at);
    _cooldown = TAP_COOLDOWN;
    return true;
}

void Bot::PressMenu(es::Input& input, es::ui::Button* button, Orvel::Game::States state) {
    if (_cooldown > 0 || !Usable(button)) return;
    Tap(input, button);
    _menuPressState = state;
    _menuPressAt = es::Time::unscaledTime;
}

void Bot::Steer(es::Input& input, es::Vec2 direction) {
    float h = static_cast<float>(Orvel::Screen::height);
    // The lower middle of the screen, clear of the element buttons and the back button.
    es::Vec2 origin{Orvel::Screen::width * 0.5f, h * 0.42f};
    _joystick.Drag(input, origin, direction);
}

void Bot::Release(es::Input& input) {
    _joystick.Release(input);
}

void Bot::GoTo(es::Input& input, es::Vec3 from, es::Vec3 to) {
    es::Vec3 d = to - from;
    d.y = 0;
    float distance = es::Magnitude(d);
    if (distance < ARRIVED) {
        Release(input);
        return;
    }
    // Slower on the last unit, so the character stops on its mark.
    es::Vec3 n = es::Normalized(d) * std::clamp(distance, 0.35f, 1.0f);
    // Never over the edge, wherever the mark is: a mark across a gap is not worth a fall.
    if (!CurrentIsland().Footing(from + es::Normalized(d) * std::min(distance, 0.75f))) {
        Release(input);
        return;
    }
    Steer(input, {n.x, n.z});
}

const Island& Bot::CurrentIsland() {
    Orvel::Map* map = OvBehaviour::GAME->map().Get();
    Orvel::StepSystem* steps = map ? map->stepSystem() : nullptr;
    Orvel::Step* step = steps ? steps->actualStep.Get() : nullptr;
    if (step && step == _islandStep) return _island;
    Orvel::APlayer* player = OvBehaviour::PLAYER.Get();
    Orvel::PlayerCharacter* pc = player ? player->character.Get() : nullptr;
    _island = Island::Of(step, pc ? pc->transform()->position() : es::Vec3(0));
    _islandStep = step;
    return _island;
}

void Bot::EndLevel(bool won) {
    CountShots();
    if (_finaleSpots >= 0) {
        int broken = 0;
        if (Orvel::Map* map = OvBehaviour::GAME->map().Get()) {
            es::Scratch<Orvel::Wall_End*> walls;
            map->GetComponentsInChildren(*walls, true);
            for (Orvel::Wall_End* w : walls)
                broken += w->Broken() ? 1 : 0;
        }
        char finale[64];
        std::snprintf(finale, sizeof finale, "finale: %d spots, %d walls", _finaleSpots, broken);
        _finaleLines.push_back(KeptLine(finale));
        std::printf("%s\n", finale);
    }
    char line[96];
    if (won)
        std::snprintf(line, sizeof line, "level %d: won in %.1f s", _level, es::Time::time - _levelStart);
    else
        std::snprintf(line, sizeof line, "level %d: lost", _level);
    if (!won && _trace)
        std::printf("bot: lost after %.1f s, state %d\n", es::Time::time - _levelStart,
                    static_cast<int>(OvBehaviour::GAME->state()));
    // The line with the shots by element, "level 3: won in 20.1 s (fire 12, water 3)", formed in
    // place: the frame the level ends in allocates nothing for it.
    char text[256];
    size_t at = size_t(std::snprintf(text, sizeof text, "%s", line));
    for (size_t i = 0, listed = 0; i < _shots.size() && at < sizeof text; ++i) {
        if (_shots[i] == 0) continue;
        char name[32];
        size_t n = 0;
        for (const char* c = Orvel::ELEMENTS[i].name; *c && n + 1 < sizeof name; ++c)
            name[n++] = char(std::tolower(static_cast<unsigned char>(*c)));
        name[n] = '\0';
        at += size_t(
            std::snprintf(text + at, sizeof text - at, "%s%s %d", listed++ ? ", " : " (", name, _shots[i]));
    }
    if (at > std::strlen(line) && at + 1 < sizeof text) std::snprintf(text + at, sizeof text - at, ")");
    _lines.push_back(KeptLine(text));
    std::printf("%s\n", text);
    std::fflush(stdout);
    if (won) {
        _record.Won(_level, es::Time::time - _levelStart);
        // The skill to raise: the element fired most (the first in the table on a tie).
        _skillToRaise = Orvel::PowerType::None;
        int best = 0;
        for (size_t i = 0; i < _shots.size(); ++i)
            if (_shots[i] > best) {
                best = _shots[i];
                _skillToRaise = static_cast<Orvel::PowerType>(i);
            }
    } else {
        _record.Lost(_level);
    }
    _bonusDone = false;
    _phase = Phase::Idle;
}

void Bot::Finish() {
    _finished = true;
    PrintSummary();
}

void Bot::PrintSummary() {
    if (_summaryPrinted) return;
    _summaryPrinted = true;
    for (const std::string& line : _record.Summary())
        std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void Bot::Feed(es::World& world) {
    auto& input = world.Service<es::Input>();
    if (_cooldown > 0) --_cooldown;
    Game* game = OvBehaviour::GAME.Get();
    if (_finished || !game) {
        Release(input);
        return;
    }
    // A full-screen ad covers the game: wait for its countdown, then close it, as a player would (a
    // drawn ad waits for its close button; a headless one closes itself when its countdown ends).
    auto* ovManager = OvBehaviour::OVMANAGER.Get();
    if (ovManager && ovManager->adsManager && ovManager->adsManager->IsShowing()) {
        Release(input);
        Orvel::Ambit::AdsManager& ads = *ovManager->adsManager;
        if (ads.Countdown() <= 0 && ads.Overlay()) Tap(input, ads.Overlay()->bClose.Get());
        return;
    }
    // After pressing a screen's button, wait for the state it leads to (the press goes through an ad).
    if (_menuPressAt > 0 && game->state() == _menuPressState && es::Time::unscaledTime - _menuPressAt < 10)
        return;
    _menuPressAt = 0;
    switch (game->state()) {
    case Game::States::Home:
        Release(input);
        if (_phase == Phase::Playing) EndLevel(false); // left the level with the back button
        if (_record.Done()) {
            Finish();
            return;
        }
        if (Shop(input)) return;
        if (game->menuHome) PressMenu(input, game->menuHome->bPlay.Get(), game->state());
        break;
    case Game::States::Playing:
        if (_phase != Phase::Playing) {
            _phase = Phase::Playing;
            _level = OvBehaviour::DATAMANAGER->GetLevel();
            _levelStart = es::Time::time;
            _lastButton = -1;
            _elementTurn = 0;
            _shots = {};
            _ammoSeen.clear();
            _finaleSpots = -1;
            _rock.NewLevel();
            _islandStep = nullptr;
        }
        CountShots();
        if (es::Time::time - _levelStart > _settings.levelTimeout) {
            Release(input);
            if (game->menuGame) PressMenu(input, game->menuGame->bBack.Get(), game->state());
            return;
        }
        Play(input);
        break;
    case Game::States::Lose:
        Release(input);
        if (_phase == Phase::Playing) EndLevel(false);
        if (game->menuLose) PressMenu(input, game->menuLose->bRetry.Get(), game->state());
        break;
    case Game::States::Win:
        Release(input);
        if (_phase == Phase::Playing) EndLevel(true);
        if (game->menuWin) PressMenu(input, game->menuWin->bNext.Get(), game->state());
        break;
    default:
        break;
    }
}

void Bot::Play(es::Input& input) {
    Game* game = OvBehaviour::GAME.Get();
    Orvel::Map* map = game->map().Get();
    Orvel::APlayer* player = OvBehaviour::PLAYER.Get();
    Orvel::PlayerCharacter* pc = player ? player->character.Get() : nullptr;
    if (!map || !pc || pc->IsDead()) {
        Release(input);
        return;
    }
    if (Orvel::EndManager* end = Finale()) {
        Release(input);
        if (end->Throwing() && _finaleSpots < 0) _finaleSpots = end->currentIndexSpot;
        if (end->Hopping()) PlayFinale(input, *end);
        return;
    }
    if (!pc->enablePowerInteraction()) { // jumping to the next step
        Release(input);
        return;
    }
    bool armed = pc->powerManager() && !pc->powerManager()->storedPowers().empty();
    if (!armed && pc->currentPower == Orvel::PowerType::All) {
        if (SeekSource(input)) return;
    } else if (!armed && _cooldown == 0 && PressElement(input)) {
        return;
    }
    es::Vec3 pos = pc->transform()->position();
    if (_trace && es::Time::frameCount % 60 == 0) {
        auto* pm = pc->powerManager().Get();
        std::printf("bot: t=%.1f pos=(%.1f %.1f %.1f) hps=%d element=%d stored=%d enemies=%zu step=%s\n",
                    es::Time::time, pos.x, pos.y, pos.z, pc->hps, static_cast<int>(pc->currentPower),
                    pm ? static_cast<int>(pm->storedPowers().size()) : -1, map->GetEnemies().size(),
                    map->stepSystem() && map->stepSystem()->actualStep
                        ? map->stepSystem()->actualStep->name().c_str()
                        : "-");
    }
    if (_trace && es::Time::frameCount % 300 == 0)
        for (Orvel::Enemy* e : map->GetEnemies()) {
            es::Vec3 p = e->transform()->position();
            std::printf("bot:   %s at (%.1f %.1f %.1f) hps=%d\n", e->gameObject()->Path().c_str(), p.x, p.y,
                        p.z, e->hps);
        }
    // Rock: stand behind a boulder, on the line to what it should hit.
    if (std::optional<es::Vec3> goal = _rock.Goal(*pc, *map, CurrentIsland())) {
        if (_trace && es::Time::frameCount % 60 == 0) {
            Orvel::RockBoulder* lifted = Orvel::RockBoulder::currentJediForce();
            std::printf("bot: rock, to (%.1f %.1f), lifted %s\n", goal->x, goal->z,
                        lifted ? lifted->gameObject()->name.c_str() : "-");
        }
        GoTo(input, pos, *goal);
        return;
    }
    // Close in on the nearest enemy of the level; stand still once near enough to fire.
    Orvel::Enemy* target = map->GetClosestEnemy(pos, 0);
    if (!target) {
        Release(input);
        return;
    }
    // No kill for a while: something (a wall, another enemy) is in the line of fire; side-step.
    size_t enemies = map->GetEnemies().size();
    if (enemies != _enemiesSeen) {
        _enemiesSeen = enemies;
        _lastKillAt = es::Time::time;
        _strafe = 0;
    } else if (es::Time::time - _lastKillAt > STUCK_SECONDS && StandOff() == CLOSE_ENOUGH) {
        // Only shots from afar get blocked; jets and the lightning ball go round by themselves.
        _strafe = _strafe >= 0 ? -1 : 1;
        _strafeUntil = es::Time::time + 1.2;
        _lastKillAt = es::Time::time;
    }
    es::Vec3 centre = map->stepSystem() && map->stepSystem()->actualStep
                          ? map->stepSystem()->actualStep->transform()->position()
                          : pos;
    // Where to stand: at the power's distance from the target; with the water cannon, beside the
    // target on the island's inner side, so the push sends it over the nearest side edge rather
    // than along the row of islands.
    es::Vec3 goal = target->transform()->position();
    float standOff = StandOff();
    if (HoldsWaterJet()) {
        goal.x += goal.x >= centre.x ? -WATER_SIDE : WATER_SIDE;
        goal.z -= 1.0f; // a little in front, clear of the target's neighbours
        standOff = 0.4f;
    }
    es::Vec3 d = goal - pos;
    d.y = 0;
    // A jet starts 1.5 units ahead of the character: an enemy closer than that is out of its reach.
    const bool tooClose = standOff == JET_REACH && es::Magnitude(d) < JET_MIN;
    es::Vec3 n = es::Normalized(d);
    if (_trace && es::Time::frameCount % 60 == 0)
        std::printf("bot: target %s at %.1f, strafe %d, dragging %d\n", target->gameObject()->Path().c_str(),
                    es::Magnitude(d), _strafe, _joystick.Down() ? 1 : 0);
    if (_strafe != 0 && es::Time::time < _strafeUntil) {
        n = es::Normalized(es::Vec3(n.z, 0, -n.x) * static_cast<float>(_strafe));
    } else if (tooClose) {
        n = -n;
    } else if (es::Magnitude(d) < standOff) {
        Release(input);
        return;
    }
    // Stay on the current step's ground.
    if (!CurrentIsland().Walkable(pos + n)) {
        Release(input);
        return;
    }
    Steer(input, {n.x, n.z});
}

} // namespace autoplay

namespace autoplay {

Orvel::EndManager* Bot::Finale() const {
    Orvel::EndManager* end = Orvel::EndManager::instance.Get();
    Orvel::Map* map = OvBehaviour::GAME->map().Get();
    if (!end || !map || !end->gameObject()->activeInHierarchy()) return nullptr;
    if (!end->transform()->IsChildOf(map->transform())) return nullptr;
    return end->Hopping() || end->Throwing() ? end : nullptr;
}

void Bot::PlayFinale(es::Input& input, Orvel::EndManager& end) {
    // Still in the air from the last press: wait for the landing, as a player would.
    if (_cooldown > 0 || !end._character || es::DOTween::IsTweening(end._character->transform())) return;
    const int next = end.currentIndexSpot;
    if (next >= end.SpotCount()) return;
    es::Transform* spot = end.spots->transform()->GetChild(next);
    auto* marker = spot->GetComponentInChildren<Orvel::PowerUiSpot>(true);
    if (!marker || !marker->_imagePower) return;
    Orvel::MenuGame* menu = OvBehaviour::GAME->menuGame.Get();
    if (!menu || !menu->ButtonPower) return;
    // The button that shows the spot's icon.
    for (auto& child : menu->ButtonPower->Children()) {
        if (child->IsDestroying()) continue;
        auto* bt = child->GetComponent<Orvel::BtPowerEnd>();
        if (!bt || !bt->image || bt->image->sprite != marker->_imagePower->sprite) continue;
        // A row just rebuilt is laid out again once the old buttons are gone: tap where the button
        // stood still since the last frame.
        auto* rect = bt->GetComponent<es::ui::RectTransform>();
        if (!rect) return;
        es::Rect r = rect->screenRect();
        const es::Vec4 at{r.x, r.y, r.width, r.height};
        const bool settled = bt == _finaleButton && at == _finaleRect;
        _finaleButton = bt;
        _finaleRect = at;
        if (settled) Tap(input, bt->button.Get());
        return;
    }
}

bool Bot::PressElement(es::Input& input) {
    Game* game = OvBehaviour::GAME.Get();
    Orvel::Map* map = game->map().Get();
    Orvel::MenuGame* menu = game->menuGame.Get();
    if (!map || !menu || !menu->ButtonPower) return false;
    es::GameObject* row = menu->ButtonPower.Get();
    es::Scratch<ElementChoice> choices;
    for (int i = 0; i < row->ChildCount() && i < static_cast<int>(menu->allDataButPower.size()); ++i) {
        Orvel::PowerType type = menu->allDataButPower[i].powerType;
        bool offered = false;
        for (auto& entry : map->PowerOnMap)
            offered = offered || (entry.powerType == type && entry.source);
        auto* bt = row->Child(i)->GetComponent<Orvel::BtPower>();
        if (!offered || !bt || (bt->locker && bt->locker->activeInHierarchy())) continue;
        choices->push_back({menu->allDataButPower[i].unlockLevelAB, i});
    }
    if (choices->empty()) return false;
    // Newest first; among equals the row's order, which keeps the rule the same from run to run.
    std::sort(choices.begin(), choices.end(), [](const ElementChoice& a, const ElementChoice& b) {
        return a.unlockLevel != b.unlockLevel ? a.unlockLevel > b.unlockLevel : a.index < b.index;
    });
    // Rock is for boulders: taken whatever the turn when one on the step can be thrown, and left out of
    // the turn otherwise while another element is offered (its rolling stones are the slowest).
    auto isRock = [&](const ElementChoice& c) {
        return menu->allDataButPower[c.index].powerType == Orvel::PowerType::Rock;
    };
    Orvel::APlayer* player = OvBehaviour::PLAYER.Get();
    Orvel::PlayerCharacter* pc = player ? player->character.Get() : nullptr;
    const bool boulders = pc && _rock.WantsRock(*pc, *map, CurrentIsland());
    if (!boulders &&
        std::any_of(choices.begin(), choices.end(), [&](const ElementChoice& c) { return !isRock(c); }))
        choices->erase(std::remove_if(choices.begin(), choices.end(), isRock), choices.end());
    ElementChoice pick = (*choices)[static_cast<size_t>(_elementTurn) % choices->size()];
    if (boulders)
        for (const ElementChoice& c : *choices)
            if (isRock(c)) pick = c;
    auto* bt = row->Child(pick.index)->GetComponent<Orvel::BtPower>();
    Release(input);
    Tap(input, bt->btPowerType.Get());
    _cooldown = ELEMENT_COOLDOWN;
    _lastButton = pick.index;
    ++_elementTurn;
    return true;
}

void Bot::CountShots() {
    Orvel::APlayer* player = OvBehaviour::PLAYER.Get();
    Orvel::PlayerCharacter* pc = player ? player->character.Get() : nullptr;
    auto* pm = pc ? pc->powerManager().Get() : nullptr;
    auto& now = _ammoNow; // kept between frames so that counting allocates nothing
    now.clear();
    if (pm)
        for (auto& sp : pm->storedPowers())
            if (Orvel::APowerSource* source = sp->powerSource.Get())
                now.push_back({source, {source->powerType, sp->ammos}});
    auto count = [this](Orvel::PowerType type, int spent) {
        int i = Orvel::ElementIndex(type);
        if (i >= 0 && spent > 0) _shots[static_cast<size_t>(i)] += spent;
    };
    for (auto& [source, seen] : _ammoSeen) {
        auto it = std::find_if(now.begin(), now.end(), [&](const auto& n) { return n.first == source; });
        if (it != now.end())
            count(seen.first, seen.second - it->second.second);
        else if (seen.second == 1)
            count(seen.first, 1); // its last unit went, and the power with it
    }
    _ammoSeen.swap(now);
    count(Orvel::PowerType::Rock, _rock.TakeLifts());
}

Orvel::APowerSource* Bot::HeldSource() const {
    Orvel::APlayer* player = OvBehaviour::PLAYER.Get();
    Orvel::PlayerCharacter* pc = player ? player->character.Get() : nullptr;
    auto* pm = pc ? pc->powerManager().Get() : nullptr;
    auto sp = pm ? pm->GetClosestStoredPower(pm->storedPowers(), pc->transform()->position()) : nullptr;
    return sp ? sp->powerSource.Get() : nullptr;
}

bool Bot::HoldsWaterJet() const {
    auto* jet = dynamic_cast<Orvel::AJetPowerSource*>(HeldSource());
    return jet && jet->powerType == Orvel::PowerType::Water;
}

float Bot::StandOff() const {
    Orvel::APlayer* player = OvBehaviour::PLAYER.Get();
    Orvel::PlayerCharacter* pc = player ? player->character.Get() : nullptr;
    if (!pc) return CLOSE_ENOUGH;
    if (pc->GetComponentInChildren<Orvel::LightingBall>(false)) return TOUCH;
    Orvel::APowerSource* source = HeldSource();
    if (dynamic_cast<Orvel::PowerLighSwitch*>(source)) return TOUCH;
    if (dynamic_cast<Orvel::AJetPowerSource*>(source)) return JET_REACH;
    return CLOSE_ENOUGH;
}

} // namespace autoplay

namespace autoplay {

void Bot::Purchase(const char* line) {
    _purchases.push_back(KeptLine(line));
    std::printf("%s\n", line);
    std::fflush(stdout);
}

bool Bot::Shop(es::Input& input) {
    if (_cooldown > 0) return true;
    if (_waiting != Waiting::None) {
        if (--_waitFrames > 0) return true;
        if (_waiting == Waiting::Skill) {
            const char* name = Orvel::PowerTypeName(_skillToRaise);
            int now = OvBehaviour::DATAMANAGER->GetSkillLevel(name);
            char line[64];
            std::snprintf(line, sizeof line, "skill %s -> %d", name, now);
            if (now > _skillBefore) Purchase(line);
            _skillToRaise = Orvel::PowerType::None; // one video per win, watched or not
        } else {
            auto* module = Orvel::SingletonHandler::Get<Orvel::BonusModule>();
            char line[96];
            std::snprintf(line, sizeof line, "bonus %s", _bonusKey.c_str());
            if (module && module->IsBonusActive(_bonusKey)) Purchase(line);
            _bonusDone = true;
        }
        _waiting = Waiting::None;
        return true;
    }
    return ShopSkill(input) || ShopBonus(input);
}

bool Bot::ShopSkill(es::Input& input) {
    Game* game = OvBehaviour::GAME.Get();
    Orvel::MenuUpgrade* screen = game->menuUpgrade.Get();
    Orvel::MenuHome* home = game->menuHome.Get();
    if (!screen || !home) return false;
    const bool open = screen->gameObject()->activeInHierarchy();
    if (_skillToRaise == Orvel::PowerType::None) {
        if (!open) return false;
        Tap(input, screen->bBack.Get()); // done: back to the home screen (through an interstitial)
        return true;
    }
    if (!open) {
        if (!Usable(home->bUpgradeMenu.Get())) {
            _skillToRaise = Orvel::PowerType::None;
            return false;
        }
        Tap(input, home->bUpgradeMenu.Get());
        return true;
    }
    es::Scratch<Orvel::SkillUpgrade*> rows;
    screen->GetComponentsInChildren(*rows, false);
    for (Orvel::SkillUpgrade* row : rows) {
        if (row->powerType != _skillToRaise) continue;
        for (auto& level : row->btUpgrades())
            if (level && level->offered() && Usable(level->bSkill.Get())) {
                _skillBefore = OvBehaviour::DATAMANAGER->GetSkillLevel(Orvel::PowerTypeName(_skillToRaise));
                Tap(input, level->bSkill.Get());
                _waiting = Waiting::Skill;
                _waitFrames = PURCHASE_WAIT;
                return true;
            }
    }
    _skillToRaise = Orvel::PowerType::None; // the element is at its top level: nothing to buy
    return true;
}

bool Bot::ShopBonus(es::Input& input) {
    Game* game = OvBehaviour::GAME.Get();
    Orvel::MenuHome* home = game->menuHome.Get();
    Orvel::BonusMenu* menu = home ? home->bonusMenu.Get() : nullptr;
    if (!menu || !menu->gameObject()->activeInHierarchy()) return false;
    for (auto& button : menu->bonusBtn()) {
        if (_bonusDone) break; // one try per home screen, got or not
        if (!button || !button->data() || !Usable(button->bActivate.Get())) continue;
        if (!Tap(input, button->bActivate.Get())) return true; // not on the screen yet: next frame
        _bonusKey = button->data()->key;
        _waiting = Waiting::Bonus;
        _waitFrames = PURCHASE_WAIT;
        return true;
    }
    // Nothing left to take, or the try came to nothing (the offer still covers the play button):
    // "no thanks" closes the offer and brings the play button back.
    _bonusDone = true;
    if (Usable(menu->bNoThanks.Get()) && !Usable(home->bPlay.Get())) {
        Tap(input, menu->bNoThanks.Get());
        return true;
    }
    return false;
}

bool Bot::SeekSource(es::Input& input) {
    Orvel::Map* map = OvBehaviour::GAME->map().Get();
    Orvel::PlayerCharacter* pc = OvBehaviour::PLAYER->character.Get();
    if (!map || !pc || !map->tPowerSources) return false;
    es::Scratch<Orvel::APowerSource*> sources;
    map->tPowerSources->GetComponentsInChildren(*sources, false);
    const es::Vec3 pos = pc->transform()->position();
    const Island& island = CurrentIsland();
    Orvel::APowerSource* best = nullptr;
    float bestD = 0;
    for (Orvel::APowerSource* s : sources) {
        const es::Vec3 at = s->transform()->position();
        // Only what lies on this step's ground: a boulder thrown over the edge is gone, and walking
        // after it is a fall. One still rolling is left to come to rest first.
        if (!island.Holds(at, 1.0f)) continue;
        if (auto* body = s->GetComponent<es::Rigidbody>();
            body && es::Magnitude(body->velocity()) > RockPlay::RESTING_SPEED)
            continue;
        float d = es::Distance(at, pos);
        if (!best || d < bestD) {
            best = s;
            bestD = d;
        }
    }
    if (_trace && es::Time::frameCount % 60 == 0)
        std::printf(
            "bot: all elements (%d), %zu sources, nearest on the step at %.1f, pos=(%.1f %.1f %.1f)\n",
            static_cast<int>(pc->currentPower), sources->size(), best ? bestD : -1.0f, pos.x, pos.y, pos.z);
    if (!best || bestD < SOURCE_REACH) {
        Release(input);
        return true;
    }
    es::Vec3 d = best->transform()->position() - pos;
    d.y = 0;
    es::Vec3 n = es::Normalized(d);
    if (!island.Walkable(pos + n)) {
        Release(input);
        return true;
    }
    Steer(input, {n.x, n.z});
    return true;
}

} // namespace autoplay
