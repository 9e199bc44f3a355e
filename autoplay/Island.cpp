/*
 * Builds a box around a step's position, stretches it over the enemies found under that step, and
 * tells whether a point lies in it with ground below. The box is a snapshot, so it must be built
 * again to follow enemies that move. Each point test checks the box first and casts rays only for
 * points inside it.
 */
#include "autoplay/Island.h"

#include "engine/core/Layers.h"
#include "engine/core/Scratch.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/characters/Enemy.h"
#include "game/levels/Step.h"

#include <algorithm>
#include <vector>

namespace autoplay {

Island Island::Of(const Orvel::Step* step, es::Vec3 fallback) {
    es::Vec3 c = step ? step->transform()->position() : fallback;
    Island island;
    island._minX = c.x - HALF;
    island._maxX = c.x + HALF;
    island._minZ = c.z - HALF;
    island._maxZ = c.z + HALF;
    island._y = c.y;
    if (!step) return island;
    es::Scratch<Orvel::Enemy*> enemies;
    step->gameObject()->GetComponentsInChildren<Orvel::Enemy>(*enemies);
    for (Orvel::Enemy* e : enemies) {
        es::Vec3 p = e->transform()->position();
        // With the centre at x = 0, an enemy at x = 6 moves _maxX from 4 to 7, while one at x = 2
        // leaves it at 4.
        island._minX = std::min(island._minX, p.x - 1);
        island._maxX = std::max(island._maxX, p.x + 1);
        island._minZ = std::min(island._minZ, p.z - 1);
        island._maxZ = std::max(island._maxZ, p.z + 1);
    }
    return island;
}

bool Island::Holds(es::Vec3 p, float margin) const {
    // The margin widens the sides only. Height has a lower limit but no upper one, so a point in
    // the air above the area still counts.
    return p.x >= _minX - margin && p.x <= _maxX + margin && p.z >= _minZ - margin && p.z <= _maxZ + margin &&
           p.y > _y - 1.0f;
}

namespace {

bool GroundUnder(es::Vec3 p, float y) {
    static const es::LayerMask GROUND = es::LayerMask::GetMask({"Decors"});
    // The ray starts from the area's height, not from p.y, and finds ground between 1.5 above and
    // 1.5 below it.
    return es::Physics::Raycast({p.x, y + 1.5f, p.z}, {0, -1, 0}, 3.0f, GROUND,
                                es::QueryTriggerInteraction::Ignore);
}

} // namespace

bool Island::Walkable(es::Vec3 p) const {
    if (!Holds(p)) return false;
    for (es::Vec3 offset : {es::Vec3(0, 0, 0), es::Vec3(EDGE, 0, 0), es::Vec3(-EDGE, 0, 0),
                            es::Vec3(0, 0, EDGE), es::Vec3(0, 0, -EDGE)})
        if (!GroundUnder(p + offset, _y)) return false;
    return true;
}

bool Island::Footing(es::Vec3 p) const {
    return Holds(p) && GroundUnder(p, _y);
}

} // namespace autoplay
