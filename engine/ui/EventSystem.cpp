/*
 * Turns touches into button presses and clicks. Process runs at the input stage: it lays the
 * canvases out once, then follows each touch through _presses, which ties a finger to the button
 * it went down on. The public queries lay out before hit-testing, while the LaidOut variants rely
 * on a layout already made.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Check.h"
#include "engine/core/Guard.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRenderer.h"

#include <algorithm>

namespace es::ui {

EventSystem::EventSystem(World& world) : _world(world) {
    _presses.reserve(PRESS_ROOM);
    world.Service<Input>();
    world.AddStage(
        Stage::Input, [this] { Process(); }, STAGE_ORDER);
}

EventSystem& EventSystem::Current() {
    World* w = World::Current();
    ES_ASSERT(w != nullptr, "EventSystem::Current() called with no world running; create a World first");
    return w->Service<EventSystem>();
}

Graphic* EventSystem::Raycast(Vec2 screen) {
    _world.Service<UiRenderer>().UpdateLayout();
    return RaycastLaidOut(screen);
}

Button* EventSystem::InteractableAt(Vec2 screen) {
    _world.Service<UiRenderer>().UpdateLayout();
    return InteractableLaidOut(screen);
}

Graphic* EventSystem::RaycastLaidOut(Vec2 screen) {
    const auto& canvases = _world.Service<UiRenderer>().Canvases();
    // Goes from the end of the list, so canvases later in it get the touch first.
    for (size_t i = canvases.size(); i-- > 0;)
        if (Graphic* g = canvases[i]->Raycast(screen)) return g;
    return nullptr;
}

Button* EventSystem::InteractableLaidOut(Vec2 screen) {
    Graphic* g = RaycastLaidOut(screen);
    Button* b = g ? g->GetComponentInParent<Button>() : nullptr;
    return b && b->IsInteractable() ? b : nullptr;
}

bool EventSystem::IsPointerOverInteractable(int touchId) const {
    return std::any_of(_presses.begin(), _presses.end(),
                       [&](const Press& p) { return p.fingerId == touchId; });
}

void EventSystem::Process() {
    Input& input = _world.Service<Input>();
    _world.Service<UiRenderer>().UpdateLayout();
    for (const Touch& t : input.touches()) {
        // Only a new touch can create a press; a finger that slides onto a button from elsewhere
        // does nothing to it.
        if (t.phase == TouchPhase::Began) {
            if (Button* b = InteractableLaidOut(t.position)) {
                input.ClaimTouch(t.fingerId);
                b->SetPressed(true);
                b->ApplyTint();
                _presses.push_back({t.fingerId, b});
            }
            continue;
        }
        auto it = std::find_if(_presses.begin(), _presses.end(),
                               [&](const Press& p) { return p.fingerId == t.fingerId; });
        if (it == _presses.end()) continue;
        Button* b = it->button.Get();
        // The button was destroyed while held, so the press is dropped without a click.
        if (!b) {
            _presses.erase(it);
            continue;
        }
        // Pressed while the finger stays over the button (or over a widget inside it).
        Graphic* over = RaycastLaidOut(t.position);
        bool inside = over && over->GetComponentInParent<Button>() == b;
        if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
            b->SetPressed(inside);
            b->ApplyTint();
            continue;
        }
        // Interactability is asked again at release, so a button disabled while held does not
        // click. A touch that finishes in another phase than Ended only releases it.
        bool click = t.phase == TouchPhase::Ended && inside && b->IsInteractable();
        b->SetPressed(false);
        b->ApplyTint();
        // Removed before the listeners run, so during a click IsPressed and
        // IsPointerOverInteractable already report the touch as released.
        _presses.erase(it);
        if (click) {
            onButtonClick.Invoke(b);
            b->Click();
        }
    }
    // Presses whose touch vanished without an end (never expected, but never left pressed).
    std::erase_if(_presses, [&](const Press& p) {
        if (input.FindTouch(p.fingerId)) return false;
        if (Button* b = p.button.Get()) {
            b->SetPressed(false);
            b->ApplyTint();
        }
        return true;
    });
}

} // namespace es::ui
