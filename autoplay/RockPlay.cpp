#include "autoplay/RockPlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scratch.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/Enemy.h"
#include "game/characters/PlayerCharacter.h"
#include "game/levels/ButtonActivable.h"
#include "game/levels/Map.h"
#include "game/powers/APowerSource.h"
#include "game/powers/RockBoulder.h"

#include <algorithm>
#include <cmath>

namespace autoplay {
namespace {

es::Vec3 Flat(es::Vec3 v) {
    return {v.x, 0, v.z};
}

bool Blocked(es::Vec3 p, float reach, const std::vector<es::Vec3>& blockers) {
    for (es::Vec3 b : blockers)
        if (es::Distance(Flat(p), Flat(b)) < reach) return true;
    return false;
}

bool Rock(const Orvel::PlayerCharacter& pc) {
    return pc.currentPower == Orvel::PowerType::Rock || pc.currentPower == Orvel::PowerType::All;
}

} // namespace

void RockPlay::NewLevel() {
    _pressed.clear();
    _lifted = nullptr;
}

int RockPlay::TakeLifts() {
    const void* now = Orvel::RockBoulder::currentJediForce();
    int lifts = now && now != _lifted ? 1 : 0;
    _lifted = now;
    return lifts;
}

void RockPlay::Boulders(const Orvel::Map& map, const Island& island,
                        std::vector<Orvel::RockBoulder*>& here) const {
    map.gameObject()->GetComponentsInChildren<Orvel::RockBoulder>(here);
    here.erase(std::remove_if(
                   here.begin(), here.end(),
                   [&](Orvel::RockBoulder* b) { return !island.Holds(b->transform()->position(), 1.0f); }),
               here.end());
}

bool RockPlay::WantsRock(const Orvel::PlayerCharacter& pc, const Orvel::Map& map, const Island& island) {
    return Aim(pc, map, island).has_value();
}

std::optional<es::Vec3> RockPlay::ClosedButton(const Orvel::Map& map, const Island& island) {
    es::Scratch<Orvel::ButtonActivable*> buttons;
    map.gameObject()->GetComponentsInChildren<Orvel::ButtonActivable>(*buttons);
    for (Orvel::ButtonActivable* b : buttons) {
        const void* key = b;
        bool seen = std::find(_pressed.begin(), _pressed.end(), key) != _pressed.end();
        if (b->activated() && !seen) _pressed.push_back(key);
        if (b->activated() || seen || !b->activable) continue;
        es::Vec3 p = b->transform()->position();
        if (island.Holds(p, 1.0f)) return p;
    }
    return std::nullopt;
}

std::optional<es::Vec3> RockPlay::Goal(const Orvel::PlayerCharacter& pc, const Orvel::Map& map,
                                       const Island& island) {
    std::optional<es::Vec3> aim = Aim(pc, map, island);
    return Rock(pc) ? aim : std::nullopt;
}

std::optional<es::Vec3> RockPlay::Aim(const Orvel::PlayerCharacter& pc, const Orvel::Map& map,
                                      const Island& island) {
    std::optional<es::Vec3> button = ClosedButton(map, island);
    const es::Vec3 pos = pc.transform()->position();
    es::Scratch<Orvel::RockBoulder*> boulders;
    Boulders(map, island, *boulders);
    // A rock source lying in the level (the one the rock button hands over) is found by the
    // character's detection as a boulder is, and only one source is taken at a time: within its
    // reach the boulders cannot be had (once rock is taken: it is counted before too). With every
    // element at once the steps' own sources of the other elements count as well.
    es::Scratch<es::Vec3> blockers;
    if (map.tPowerSources) {
        const bool all = pc.currentPower == Orvel::PowerType::All;
        es::Scratch<Orvel::APowerSource*> sources;
        map.tPowerSources->gameObject()->GetComponentsInChildren<Orvel::APowerSource>(*sources);
        for (Orvel::APowerSource* source : sources)
            if (source->gameObject()->activeInHierarchy() &&
                (all || source->powerType == Orvel::PowerType::Rock) &&
                !dynamic_cast<Orvel::RockBoulder*>(source))
                blockers->push_back(source->transform()->position());
    }
    const float reach = pc.powerDetectionRange + SOURCE_REACH;
    // The lifted boulder first: its throw is coming. Then the one the character holds, then the
    // nearest.
    Orvel::RockBoulder* lifted = Orvel::RockBoulder::currentJediForce();
    auto rank = [&](Orvel::RockBoulder* b) {
        if (b == lifted) return -2.0f;
        if (b->isSelected()) return -1.0f;
        return es::Distance(Flat(b->transform()->position()), Flat(pos));
    };
    std::sort(boulders.begin(), boulders.end(),
              [&](Orvel::RockBoulder* a, Orvel::RockBoulder* b) { return rank(a) < rank(b); });
    for (Orvel::RockBoulder* boulder : boulders) {
        const es::Vec3 at = boulder->transform()->position();
        if (boulder != lifted) {
            auto* body = boulder->GetComponent<es::Rigidbody>();
            if (body && es::Magnitude(Flat(body->velocity())) > RESTING_SPEED) continue;
        }
        es::Vec3 target;
        if (button) {
            target = *button;
        } else if (Orvel::Enemy* enemy = map.GetClosestEnemy(at, 0)) {
            target = enemy->transform()->position();
        } else {
            return std::nullopt;
        }
        es::Vec3 u = es::Normalized(Flat(target - at));
        if (es::SqrMagnitude(u) == 0) continue;
        // Of the throwing line behind the boulder, the point nearest the character that lies on
        // the island and out of reach of the other rock sources.
        std::optional<es::Vec3> best;
        for (float behind = AIM_NEAR; behind <= AIM_FAR + 0.01f; behind += 0.25f) {
            es::Vec3 p = at - u * behind;
            if (!island.Walkable(p) || Blocked(p, reach, blockers)) continue;
            if (!best || es::Distance(Flat(p), Flat(pos)) < es::Distance(Flat(*best), Flat(pos))) best = p;
        }
        if (!best) continue;
        es::Vec3 goal = *best;
        // Walk round the boulder rather than into it: a push would spoil the aim.
        es::Vec3 toGoal = Flat(goal - pos);
        float along = glm::dot(Flat(at - pos), es::Normalized(toGoal));
        es::Vec3 closest = pos + es::Normalized(toGoal) * std::clamp(along, 0.0f, es::Magnitude(toGoal));
        if (es::Distance(Flat(closest), Flat(at)) < 1.4f && es::Magnitude(toGoal) > 0.5f) {
            es::Vec3 side{u.z, 0, -u.x};
            if (glm::dot(Flat(pos - at), side) < 0) side = -side;
            es::Vec3 round = at + side * 1.9f;
            if (island.Walkable(round)) goal = round;
        }
        goal.y = pos.y;
        return goal;
    }
    return std::nullopt;
}

} // namespace autoplay
