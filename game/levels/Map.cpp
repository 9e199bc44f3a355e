/*
 * Drives a level through callbacks on its steps. Awake() attaches them, and the change to Playing
 * activates the current step, whose start event wakes its enemies. When a later step's transition
 * event fires, the player is flown to it and the step is activated on landing; after the last one
 * OnAllStepsComplete() ends the level. Child 0 of each step must be its landing point, because
 * both jumps and spawning read it.
 */
#include "game/levels/Map.h"

#include "engine/content/Reflect.h"
#include "engine/core/Random.h"
#include "engine/core/Scratch.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "game/characters/ACharacterController.h"
#include "game/characters/Enemy.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCharacter.h"
#include "game/finale/EndManager.h"
#include "game/levels/Step.h"
#include "game/levels/StepSystem.h"
#include "game/powers/APowerSource.h"
#include "game/powers/PowerManager.h"
#include "game/services/OvManager.h"
#include "game/services/SoundManager.h"

#include <limits>

namespace Orvel {

void PowerMap::Reflect(es::Reflector<PowerMap>& r) {
    r.Field("powerType", &PowerMap::powerType);
    r.Field("source", &PowerMap::source);
}

void Map::Awake() {
    OvBehaviour::Awake();
    _stepSystem = GetComponentInChildren<StepSystem>(true);
    if (_stepSystem) {
        std::vector<Step*> steps;
        _stepSystem->GetComponentsInChildren(steps, true);
        for (Step* s : steps)
            WireStep(s);
        _stepSystem->onAllStepsComplete.AddListener(this, [this] { OnAllStepsComplete(); });
    }
    GAME->onStateChange.AddListener(this, [this](Game::States s) { OnStateChange(s); });
    if (tPowerSources)
        for (int i = 0; i < tPowerSources->childCount(); ++i) {
            es::Transform* c = tPowerSources->GetChild(i);
            auto* source = c->GetComponent<APowerSource>();
            if (!source) continue;
            const ElementInfo* element = FindElement(source->powerType);
            // A source whose element is unknown is hidden like one that may not stay. Direct
            // children without an APowerSource are left as they are.
            if (!element || !element->sourcesStayInLevel) c->gameObject()->SetActive(false);
        }
}

void Map::WireStep(Step* step) {
    es::Ref<Step> ref(step);
    // Child 0 is the landing point, so a step with three enemies has 4 children and is complete at
    // 1. Any other object placed under the step counts too and holds up completion. A destroyed
    // step yields false.
    step->SetCondition([ref] { return ref && ref->transform()->childCount() < 2; });
    step->onStepStarted.AddListener(this, [ref] {
        es::Scratch<Enemy*> enemies;
        ref->GetComponentsInChildren(*enemies, false);
        for (Enemy* e : enemies)
            e->Activate();
    });
    step->onStepTransition.AddListener(this, [this, ref] {
        PlayerCharacter* pc = PLAYER->character.Get();
        pc->powerManager()->ClearPowers();
        // The voice comes 1 s from now, one second before take-off, as the jump itself waits
        // JUMP_DELAY (2 s).
        InvokeCallback(
            1.0f,
            [] {
                OVMANAGER->soundManager->PlayEffect("JumpVoice" + std::to_string(es::Random::Range(1, 3)), 1,
                                                    es::Random::Range(0.8f, 1.2f));
            },
            false);
        // Stays off through the delay and the flight, about 3 s, until the landing callback turns
        // it on again.
        pc->enablePowerInteraction(false);
        es::Vec3 landing = ref->transform()->GetChild(0)->position();
        // The callback runs seconds later, so it holds references it can test in case the step or
        // the character is gone by then.
        es::Ref<PlayerCharacter> who(pc);
        es::DOJump(pc->controller()->transform(), landing, JUMP_HEIGHT, 1, JUMP_TIME)
            .SetEase(es::Ease::Linear) // straight on along the ground while rising and falling
            .SetDelay(JUMP_DELAY)
            .OnComplete([ref, who] {
                if (ref) ref->Activate();
                if (who) who->enablePowerInteraction(true);
                OVMANAGER->soundManager->PlayEffect("Landing", 0.5f);
            });
        // Raised while the jump is being set up, so listeners hear of the landing point before the
        // player leaves the ground.
        OnJump.Invoke(landing);
    });
}

void Map::OnAllStepsComplete() {
    // The finale runs only where the switch is on and the level carries one; otherwise the last
    // cleared step wins the level.
    EndManager* end = GAME->AbEnd2() ? GetComponentInChildren<EndManager>(true) : nullptr;
    if (!end) {
        GAME->state(Game::States::Win);
        return;
    }
    // With a finale the Win state is not set here; control passes to End() once the player's
    // powers are cleared.
    PLAYER->character->powerManager()->ClearPowers();
    end->End();
}

void Map::Start() {
    GAME->map()->EnablePowerSourcesOfType(PowerType::None);
}

void Map::OnStateChange(Game::States state) {
    if (state == Game::States::Playing && _stepSystem && _stepSystem->actualStep)
        _stepSystem->actualStep->Activate();
}

// Needs a step system with a current step that has at least one child; none of this is checked.
es::Vec3 Map::GetSpawnPoint() const {
    return _stepSystem->actualStep->transform()->GetChild(0)->position();
}

const std::vector<Enemy*>& Map::GetEnemies() const {
    es::World* world = gameObject()->world();
    uint64_t now = world ? world->SceneChanges() : UINT64_MAX;
    // UINT64_MAX means "no count known". It needs its own test: without a world, `now` would equal
    // the initial `_enemiesAt` and the list would never be filled.
    if (now != _enemiesAt || now == UINT64_MAX) {
        _enemies.clear();
        GetComponentsInChildren(_enemies, false);
        _enemiesAt = now;
    }
    return _enemies;
}

Enemy* Map::GetClosestEnemy(es::Vec3 pos, float range) const {
    Enemy* best = nullptr;
    float bestD = std::numeric_limits<float>::infinity();
    float r2 = range * range;
    for (Enemy* e : GetEnemies()) {
        float d = es::SqrMagnitude(e->transform()->position() - pos);
        // Distances are compared squared to avoid a root: with range 5 the limit is 25, and an
        // enemy offset by (3, 4, 0) scores exactly 25 and still counts. If nobody qualifies the
        // result is nullptr.
        if (range != 0 && d > r2) continue;
        if (d < bestD) {
            bestD = d;
            best = e;
        }
    }
    return best;
}

// Covers the current step only. It gathers its own list instead of looping over GetEnemies(),
// whose shared storage could be rebuilt if a death changes the scene.
void Map::KillEnemies() {
    es::Scratch<Enemy*> enemies;
    _stepSystem->actualStep->GetComponentsInChildren(*enemies, false);
    for (Enemy* e : enemies)
        e->Die();
}

void Map::EnablePowerSourcesOfType(PowerType type) {
    if (!tPowerSources) return;
    es::Scratch<APowerSource*> sources;
    tPowerSources->GetComponentsInChildren(*sources, true);
    // Switches the component, not its object, so a source hidden in Awake() stays hidden even when
    // enabled here. PowerType::None, as passed by Start(), leaves on only sources whose own type
    // is None.
    for (APowerSource* s : sources)
        s->enabled(type == PowerType::All || s->powerType == type);
}

void Map::Reflect(es::Reflector<Map>& r) {
    r.Field("tPowerSources", &Map::tPowerSources);
    r.Field("PowerOnMap", &Map::PowerOnMap);
}

} // namespace Orvel
