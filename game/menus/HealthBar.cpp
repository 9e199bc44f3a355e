/*
 * Compares the player's character and hit points with what was last drawn, and changes the hearts
 * only when they differ. Update hands a new character to Rebuild, which makes fresh hearts, and
 * otherwise recolours the existing ones. Both keep _full equal to the number of hearts drawn full,
 * which is how a loss is recognised.
 */
#include "game/menus/HealthBar.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCharacter.h"

#include <algorithm>

namespace Orvel {

namespace {
constexpr float POP_SCALE = 1.5f; // a lost heart grows this much and back
constexpr float POP_TIME = 0.15f; // seconds each way
} // namespace

void HealthBar::Reflect(es::Reflector<HealthBar>& r) {
    r.Field("heartTemplate", &HealthBar::heartTemplate);
    r.Field("fullColor", &HealthBar::fullColor);
    r.Field("spentColor", &HealthBar::spentColor);
}

void HealthBar::Awake() {
    OvBehaviour::Awake();
    if (heartTemplate) heartTemplate->gameObject()->SetActive(false);
}

void HealthBar::Rebuild(PlayerCharacter* character) {
    for (auto& heart : _hearts)
        if (heart) es::Destroy(heart->gameObject());
    _hearts.clear();
    _character = character;
    _full = 0;
    if (!character || !heartTemplate) return;
    // Hit points of 14 give 10 hearts, and a negative value gives none.
    int count = std::clamp(character->hps, 0, MAX_HEARTS);
    for (int i = 0; i < count; ++i) {
        es::GameObject* go = es::Instantiate(heartTemplate->gameObject(), transform());
        go->name = "Heart" + std::to_string(i + 1);
        go->SetActive(true);
        auto* image = go->GetComponent<es::ui::Image>();
        image->color = fullColor;
        _hearts.emplace_back(image);
    }
    // Matches the count Update works out next, so new hearts do not pop.
    _full = count;
}

void HealthBar::Update() {
    PlayerCharacter* character = PLAYER ? PLAYER->character.Get() : nullptr;
    // A destroyed character reads as null on both sides of the first test, so the second one
    // clears its leftover hearts.
    if (character != _character.Get() || (!character && !_hearts.empty())) Rebuild(character);
    if (!character) return;
    int full = std::clamp(character->hps, 0, Hearts());
    if (full == _full) return;
    for (int i = 0; i < Hearts(); ++i) {
        es::ui::Image* heart = _hearts[i].Get();
        if (!heart) continue;
        // Going from 5 to 3, hearts 3 and 4 pop; a regained heart only changes colour.
        bool lost = i >= full && i < _full;
        heart->color = i < full ? fullColor : spentColor;
        if (!lost) continue;
        es::Transform* t = heart->transform();
        // Finishes a running pop first, so the new one starts from the resting scale and returns
        // to it.
        es::DOTween::Kill(t, true);
        es::DOScale(t, POP_SCALE, POP_TIME).SetLoops(2, es::LoopType::Yoyo).SetTarget(t);
    }
    _full = full;
}

} // namespace Orvel
