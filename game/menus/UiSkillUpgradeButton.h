// UiSkillUpgradeButton: one level of an element's ladder on the skill upgrade screen. An owned level
// shows unlocked and a level above the next shows its lock, neither clickable (Enable); the next
// level shows the rewarded-video badge and asks for a video when clicked (ShowReward).
#pragma once

#include "game/frame/OvBehaviour.h"

#include "engine/core/Ref.h"

#include <functional>

namespace es::ui {
class Button;
class Image;
} // namespace es::ui

namespace Orvel {

class UiSkillUpgradeButton : public OvBehaviour {
public:
    es::Ref<es::ui::Image> iReward; // the rewarded-video badge; optional
    es::Ref<es::ui::Image> iLock;
    es::Ref<es::ui::Button> bSkill;

    // Not clickable; the lock shows exactly when `enable` is false.
    void Enable(bool enable);
    // Offers the level: a click asks for a rewarded video, and `onRewardWatched` runs once one was
    // watched to its end (then the button's click actions are gone). A failed video changes nothing.
    void ShowReward(std::function<void()> onRewardWatched);
    // Whether the level is on offer now.
    bool offered() const;

    static void Reflect(es::Reflector<UiSkillUpgradeButton>& r);
};

} // namespace Orvel
