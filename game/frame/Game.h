// The cycle of play: home screen, playing a level, losing or winning, back home. Game holds the
// state, announces each change on onStateChange (before the new state's entry actions), shows the
// screens, rebuilds the level on every return home, reports each game's start and end to the
// services, and advances the saved level on a win. It also owns the level instance (`map`), the
// `trash` parking place for spent objects, and the fixed feature switches read across the game.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "game/frame/FeatureSwitches.h"
#include "game/frame/FxManager.h"
#include "game/frame/OvBehaviour.h"
#include "game/frame/TypedRef.h"

#include <cstdint>

namespace Orvel {

class AMap;
class AMenu;
class AMenuHome;
class Map;
class MenuGame;
class MenuHome;
class MenuLose;
class MenuUpgrade;
class MenuWin;

class Game : public OvBehaviour {
public:
    enum class States : int32_t { None = 0, Home = 1, Playing = 2, Lose = 3, Win = 4 };

    // Raised with the new state on every change, before its entry actions.
    es::Event<States> onStateChange;

    // The screens, read as their own classes by the code that includes their headers; the play
    // cycle itself shows and hides them through their frame bases.
    TypedRef<MenuHome, AMenuHome> menuHome;
    TypedRef<MenuGame, AMenu> menuGame;
    TypedRef<MenuLose, AMenu> menuLose;
    TypedRef<MenuWin, AMenu> menuWin;
    TypedRef<MenuUpgrade, AMenu>
        menuUpgrade; // the two upgrade screens are opened from home, hidden on every change
    TypedRef<MenuUpgrade, AMenu> menuUpgradeBis;
    es::Ref<es::Transform> trash; // emptied on every return home
    es::Ref<FxManager> fxManager;

    States state() const { return _state; }
    // Writing the current state again does nothing (no event, no entry actions); Win and Lose are
    // entered only from Playing, so a level ends once.
    void state(States value);
    // The level in play, read as a Map (levels/Map.h); empty when there is none.
    TypedRef<Map, AMap> map() const { return _map; }
    void map(TypedRef<Map, AMap> value) { _map = value; }

    // Feature switches: fixed variants of the game (values in FeatureSwitches.h; a test run may
    // override them).
    bool AbNewBonuses() const { return FeatureSwitchOn(FeatureSwitch::AbNewBonuses); }
    bool AbBonusesAllMap() const { return FeatureSwitchOn(FeatureSwitch::AbBonusesAllMap); }
    bool AbUpgradedPowers() const { return FeatureSwitchOn(FeatureSwitch::AbUpgradedPowers); }
    bool AbUpgradeSteps() const { return FeatureSwitchOn(FeatureSwitch::AbUpgradeSteps); }
    bool AbPowerButton() const { return FeatureSwitchOn(FeatureSwitch::AbPowerButton); }
    bool AbNewFX() const { return FeatureSwitchOn(FeatureSwitch::AbNewFX); }
    bool AbEnd2() const { return FeatureSwitchOn(FeatureSwitch::AbEnd2); }
    bool AbEnd() const { return FeatureSwitchOn(FeatureSwitch::AbEnd); }

    // Empties the trash, replaces the level with the catalogue's current one, then resets the
    // player, the camera and the effects.
    void Reset();
    // Pauses the elements' looping effects ("Watercanon", "ElectricityZapLoop", "FlamethrowerLoop").
    void PauseAllSoundsLoop();

    void Start() override;

    static void Reflect(es::Reflector<Game>& r);

private:
    void HideAllMenus();
    void Bonuses();
    void EnterState(States value);

    States _state = States::None;
    TypedRef<Map, AMap> _map;
};

} // namespace Orvel
