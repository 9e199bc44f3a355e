// The hero's hit points on the in-game screen: one heart per hit point the character started the
// level with, full while it still has it, dimmed once spent. A heart lost to a hit pops. The hearts
// follow the player's current character (a new one every level) and its hit points every frame.
#pragma once

#include "game/frame/OvBehaviour.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace es::ui {
class Image;
} // namespace es::ui

namespace Orvel {

class PlayerCharacter;

class HealthBar : public OvBehaviour {
public:
    // Most hearts shown, whatever the character's hit points.
    static constexpr int MAX_HEARTS = 10;

    es::Ref<es::ui::Image> heartTemplate; // one heart, copied under this object once per hit point
    es::Color fullColor{1.0f, 0.27f, 0.33f, 1.0f};
    es::Color spentColor{0.16f, 0.17f, 0.22f, 0.7f};

    void Awake() override;
    void Update() override;

    // Hearts shown, and how many of them are full.
    int Hearts() const { return static_cast<int>(_hearts.size()); }
    int FullHearts() const { return _full; }

    static void Reflect(es::Reflector<HealthBar>& r);

private:
    void Rebuild(PlayerCharacter* character);

    es::Ref<PlayerCharacter> _character;
    std::vector<es::Ref<es::ui::Image>> _hearts;
    int _full = 0;
};

} // namespace Orvel
