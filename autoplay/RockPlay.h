// How the bot plays rock. A boulder is lifted as soon as the character, in rock, comes near it, and
// is hurled from the character through the boulder; so the bot aims by where it stands: on the line
// from the target through the boulder, behind the boulder. Its target is a floor button of the
// current step that has not been pressed yet (the gate it opens shuts the step's enemies in), or
// else the enemy nearest the boulder. It counts each lift as one rock shot.
#pragma once

#include "autoplay/Island.h"
#include "engine/core/Math.h"

#include <optional>
#include <vector>

namespace Orvel {
class Map;
class PlayerCharacter;
class RockBoulder;
} // namespace Orvel

namespace autoplay {

class RockPlay {
public:
    // Units behind the boulder to throw from: near enough to keep it selected, clear of its body.
    static constexpr float AIM_NEAR = 1.8f;
    static constexpr float AIM_FAR = 3.5f;
    // How far beyond the character's detection radius a source's own trigger reaches, with a margin.
    static constexpr float SOURCE_REACH = 2.0f;
    // A boulder rolling faster than this (units per second) is left to come to rest first.
    static constexpr float RESTING_SPEED = 1.0f;

    void NewLevel();
    // Lifts started since the last call (one lift is one rock shot).
    int TakeLifts();
    // Where the character should stand to throw a boulder at something worth it on `island`, or
    // none when rock has nothing to do there (no rock element, no boulder, no target).
    std::optional<es::Vec3> Goal(const Orvel::PlayerCharacter& pc, const Orvel::Map& map,
                                 const Island& island);
    // A boulder lies on the island where the character can throw it at something: worth taking
    // rock for.
    bool WantsRock(const Orvel::PlayerCharacter& pc, const Orvel::Map& map, const Island& island);

private:
    // Where to stand to throw a boulder, whatever the character's element.
    std::optional<es::Vec3> Aim(const Orvel::PlayerCharacter& pc, const Orvel::Map& map,
                                const Island& island);
    // The boulders on the island, into `here`.
    void Boulders(const Orvel::Map& map, const Island& island, std::vector<Orvel::RockBoulder*>& here) const;
    // The floor button of the island not pressed yet this level, or none.
    std::optional<es::Vec3> ClosedButton(const Orvel::Map& map, const Island& island);

    std::vector<const void*> _pressed; // buttons seen down this level
    const void* _lifted = nullptr;     // the boulder lifted last frame
};

} // namespace autoplay
