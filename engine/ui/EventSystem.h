// EventSystem: hands the world's touches to the UI. At the input stage, after Input and before the
// gestures, it lays the canvases out, hit-tests each new touch against the topmost raycast target
// (higher sortingOrder first, later siblings first), and when that target is, or lies inside, an
// interactable Button, the button is pressed and the touch is claimed, so no gesture sees it. The
// button clicks when that touch is released over it while it is still interactable. Touches that
// start on plain images and texts are not claimed.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <vector>

namespace es::ui {

class Button;
class Graphic;

class EventSystem : public WorldService {
public:
    static constexpr int STAGE_ORDER = 0; // between Input and GestureManager

    explicit EventSystem(World& world);

    static EventSystem& Current();

    // The topmost raycast target under a screen point, or nullptr (lays the canvases out first, so it
    // is right between frames too).
    Graphic* Raycast(Vec2 screen);
    // The interactable button a touch at this point would press, or nullptr.
    Button* InteractableAt(Vec2 screen);
    // True while this touch belongs to a widget (it started on an interactable one).
    bool IsPointerOverInteractable(int touchId) const;
    bool IsPositionOverInteractable(Vec2 screen) { return InteractableAt(screen) != nullptr; }

    void Process();

    // Raised for every click, before the button's own listeners (the game's click sound).
    Event<Button*> onButtonClick;

private:
    Graphic* RaycastLaidOut(Vec2 screen);
    Button* InteractableLaidOut(Vec2 screen);
    struct Press {
        int fingerId;
        Ref<Button> button;
    };
    World& _world;
    static constexpr size_t PRESS_ROOM = 10; // fingers on a screen at once
    std::vector<Press> _presses;
};

} // namespace es::ui
