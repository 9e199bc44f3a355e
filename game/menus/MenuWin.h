// The win screen: the next button (interstitial ad, then Home) and the player's progress towards
// the next unlockable element: its icon drawn as a gauge that fills level by level, its name, and a
// percentage that counts up from the progress before this win to the progress after it. The game
// advances the saved level before showing the screen, so every figure comes from the number of the
// level to be played next (L). The unlock table chains: each entry's gauge runs from level
// LevelUnlock - needLvl (empty) to LevelUnlock (full); the unlocking itself is the element
// buttons' level check.
#pragma once

#include "game/frame/AMenu.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace es {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui
} // namespace es

namespace Orvel {

class MenuWin : public AMenu {
public:
    // One element to unlock.
    struct UnlockData {
        es::TexturePtr sprite;                // icon of the element
        std::string element;                  // name shown in tElement
        int32_t LevelUnlock = 0;              // level number at which the gauge is full
        int32_t needLvl = 0;                  // number of levels the gauge spans
        es::Color color = es::Color::White(); // tint of the filled icon
        static void Reflect(es::Reflector<UnlockData>& r);
    };

    // Seconds of the gauge's run from the old to the new percentage.
    static constexpr float GAUGE_TIME = 2.0f;

    es::Ref<es::ui::Button> bNext;
    es::Ref<es::ui::Text> tElement;     // name of the element being unlocked
    es::Ref<es::ui::Image> iBack;       // background copy of the element icon
    es::Ref<es::ui::Image> iFilled;     // the icon as a gauge: fill amount = percentage / 100
    es::Ref<es::ui::Text> tProgress;    // whole percent followed by "%"
    es::Ref<es::GameObject> MenuUnlock; // the panel holding the gauge widgets
    std::vector<UnlockData> data;       // ascending LevelUnlock

    void Awake() override;
    // Shows the screen and recomputes the progress; with an entry to show, hides bNext until the
    // gauge has run.
    void Display() override;

    // Progress before and after this win, in percent, and whether the gauge is shown.
    float currentPercent() const { return _currentPercent; }
    float newPercent() const { return _newPercent; }
    bool unlock() const { return _unlock; }
    // Index of the entry shown (the table's length when every entry is passed).
    int indexD() const { return _indexD; }

    static void Reflect(es::Reflector<MenuWin>& r);

private:
    void Init();
    void SetDataIndex();
    void UnlockGaugeAnimation();
    static std::string PercentText(int percent);

    int32_t _indexUnlock = 0; // not read by the game
    float _currentPercent = 0;
    float _newPercent = 0;
    bool _unlock = false;
    int32_t _indexD = 1000;
};

} // namespace Orvel
