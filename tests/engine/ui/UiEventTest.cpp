// Touches injected through Input reaching buttons, and staying away from the gestures; the calls
// content sets on a button.
#include "UiFixture.h"

#include "engine/content/Reflect.h"

using namespace es;
using namespace es::ui;

namespace es::test {
namespace {

// Opens when told to, by message.
class Door : public Behaviour {
public:
    int opened = 0;
    void Open() { ++opened; }
    // Makes Open callable by name, which is how a button's content calls reach it.
    static void Reflect(Reflector<Door>& r) { r.Message("Open", &Door::Open); }
};

// Gives each test one button on the overlay canvas and a count of its clicks. SetUp runs after the
// base constructor, so the canvas it needs already exists.
class UiEvents : public UiFixture {
protected:
    void SetUp() override {
        button = MakeButton("Play", canvasObject, {300, 400}, {200, 100}); // covers (200..400, 350..450)
        button->onClick.AddListener([this] { ++clicks; });
    }
    ui::Button* button = nullptr;
    int clicks = 0;
};

// The click comes on release, not on press. In between the button shows its pressed colour, and
// neither holding it nor the frames after the release may add a click. The release drifts by two
// pixels and still counts.
TEST_F(UiEvents, TapOnAButtonClicksItOnce) {
    Touch(Kind::PointerDown, 300, 400);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(button->GetComponent<ui::Image>()->tint, button->pressedColor);
    tw.Step(3); // held
    EXPECT_EQ(clicks, 0);
    Touch(Kind::PointerUp, 302, 398);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(button->GetComponent<ui::Image>()->tint, button->normalColor);
    tw.Step(3);
    EXPECT_EQ(clicks, 1);
}

// The text is the topmost hit but handles no clicks itself, so the touch goes up to the button
// that is its parent. The second tap, after the removal, raises one counter and not the other.
TEST_F(UiEvents, TapOnAChildTextClicksTheButtonAndRemovedListenersStayQuiet) {
    GameObject* label = tw.Create("Label", button->transform());
    label->AddComponent<Text>()->raycastTarget = true;
    int other = 0;
    ListenerId id = button->onClick.AddListener([&] { ++other; });
    Tap(210, 360, 0); // the mouse, on the label (which fills the button)
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(other, 1);
    button->onClick.RemoveListener(id);
    Tap(390, 440, 0);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(other, 1);
}

TEST_F(UiEvents, NonInteractableButtonIgnoresTouches) {
    button->interactable = false;
    Tap(300, 400);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(button->GetComponent<ui::Image>()->tint, button->disabledColor);

    // The button's own flag is back on, so the group on the canvas is what now stops the tap.
    button->interactable = true; // a group above switches it off as well
    canvasObject->AddComponent<CanvasGroup>()->interactable = false;
    Tap(300, 400);
    EXPECT_EQ(clicks, 0);
}

// A click needs the press and the release on the same button, still interactable at the release.
// Moving off ends the pressed state at once, before the finger lifts.
TEST_F(UiEvents, ReleaseAwayFromTheButtonOrABecomingDisabledButtonDoesNotClick) {
    Touch(Kind::PointerDown, 300, 400);
    Touch(Kind::PointerMove, 600, 900);
    EXPECT_FALSE(button->IsPressed());
    Touch(Kind::PointerUp, 600, 900);
    EXPECT_EQ(clicks, 0);

    Touch(Kind::PointerDown, 300, 400);
    button->interactable = false;
    Touch(Kind::PointerUp, 300, 400);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiEvents, TopmostTargetTakesTheTouch) {
    // A later sibling covering the button takes the touch; a higher canvas above everything too.
    GameObject* cover = Widget("Cover", canvasObject, {0, 0}, {300, 400}, {50, 50});
    cover->AddComponent<ui::Image>();
    auto& es = tw.world.Service<EventSystem>();
    // Lays out the new cover before Raycast is called directly, outside the event flow.
    tw.Step();
    EXPECT_EQ(es.Raycast({300, 400}), cover->GetComponent<Graphic>());
    // The cover spans (275..325, 375..425) and hides the button's centre. It has no button of its
    // own, yet it still swallows the tap.
    Tap(300, 400);
    EXPECT_EQ(clicks, 0);
    Tap(210, 360); // the uncovered part
    EXPECT_EQ(clicks, 1);

    GameObject* top = tw.Create("Top");
    top->AddComponent<Canvas>()->sortingOrder = 5;
    // Spans (200..240, 350..390) and so holds the point (210, 360), which the first button took a
    // moment ago. Sorting order 5 puts this canvas above the fixture's.
    GameObject* topButtonObject = Widget("TopButton", top, {0, 0}, {220, 370}, {40, 40});
    topButtonObject->AddComponent<ui::Image>();
    auto* topButton = topButtonObject->AddComponent<ui::Button>();
    int topClicks = 0;
    topButton->onClick.AddListener([&] { ++topClicks; });
    Tap(210, 360);
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(clicks, 1);

    cover->GetComponent<ui::Image>()->raycastTarget = false; // now touches pass through the cover
    Tap(300, 400);
    EXPECT_EQ(clicks, 2);
}

// With blocksRaycasts off the button can't be hit, even though it is still interactable. Turning
// it on again restores clicks without any other change.
TEST_F(UiEvents, CanvasGroupThatBlocksNoRaycastsLetsTouchesThrough) {
    auto* group = button->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    Tap(300, 400);
    EXPECT_EQ(clicks, 0);
    group->blocksRaycasts = true;
    Tap(300, 400);
    EXPECT_EQ(clicks, 1);
}

// A touch belongs either to the UI or to the gestures, and this is settled where it starts. One
// that starts on a button stays with it even after it has slid off.
TEST_F(UiEvents, TouchStartingOnAButtonNeverStartsThePanButOneOnEmptySpaceOrAnImageDoes) {
    GameObject* backdrop = Widget("Backdrop", canvasObject, {0, 0}, {600, 1400}, {400, 400});
    backdrop->AddComponent<ui::Image>(); // plain image: not interactable, lets the pan have the touch
    PanRecognizer pan;
    pan.startThreshold = 15;
    std::vector<GestureState> states;
    pan.stateUpdated.AddListener([&](PanRecognizer& p) { states.push_back(p.state()); });
    tw.world.Service<GestureManager>().AddRecognizer(&pan);

    Touch(Kind::PointerDown, 300, 400);
    auto& es = tw.world.Service<EventSystem>();
    EXPECT_TRUE(es.IsPointerOverInteractable(1));
    // Six moves of 40 pixels end 240 pixels away, far past the threshold of 15, so the pan's
    // silence is due to the button and not to a short drag.
    for (int i = 1; i <= 6; ++i)
        Touch(Kind::PointerMove, 300 + 40.0f * float(i), 400);
    Touch(Kind::PointerUp, 540, 400);
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(clicks, 0); // released off the button
    EXPECT_FALSE(es.IsPointerOverInteractable(1));

    // The first start lies outside the backdrop, which spans (400..800, 1200..1600); the second is
    // its centre. Both must behave alike.
    for (Vec2 start : {Vec2(800, 1800), Vec2(600, 1400)}) {
        SCOPED_TRACE(start.y);
        states.clear();
        Touch(Kind::PointerDown, start.x, start.y, 2);
        EXPECT_FALSE(es.IsPointerOverInteractable(2));
        // 10 pixels is under the threshold, so nothing is reported yet. The next move makes it 20
        // and the pan begins, with its focus at the finger's present place.
        Touch(Kind::PointerMove, start.x, start.y - 10, 2);
        EXPECT_TRUE(states.empty());
        Touch(Kind::PointerMove, start.x, start.y - 20, 2);
        ASSERT_EQ(states.size(), 1u);
        EXPECT_EQ(states[0], GestureState::Began);
        EXPECT_EQ(pan.focusPoint(), Vec2(start.x, start.y - 20));
        Touch(Kind::PointerMove, start.x + 5, start.y - 30, 2);
        Touch(Kind::PointerUp, start.x + 5, start.y - 30, 2);
        EXPECT_EQ(states, (std::vector<GestureState>{GestureState::Began, GestureState::Changed,
                                                     GestureState::Ended}));
    }
    EXPECT_EQ(clicks, 0);
}

// A press must not outlive its button. After the destroy and a step, the release clicks nothing
// and the finger no longer counts as being over an interactable.
TEST_F(UiEvents, ButtonDestroyedWhilePressedIsForgotten) {
    Touch(Kind::PointerDown, 300, 400);
    Destroy(button->gameObject());
    tw.Step();
    Touch(Kind::PointerUp, 300, 400);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(tw.world.Service<EventSystem>().IsPointerOverInteractable(1));
}

// The counting listener was added first, in SetUp, so it runs before the one that throws. The
// second tap shows that the exception left the button and its listeners usable.
TEST_F(UiEvents, ThrowingListenerIsLoggedAndTheButtonKeepsWorking) {
    button->onClick.AddListener([] { throw std::runtime_error("listener broke"); });
    Tap(300, 400);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(tw.LogContains("listener broke"));
    Tap(300, 400);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiEvents, ContentCallsRunAfterTheListenersAndAMissedCallIsLogged) {
    // Must come before the load, so that the type name "Door" in the scene can be resolved.
    RegisterComponent<Door, Behaviour>("Door");
    tw.LoadSceneJson(R"({"roots": [
      {"name": "Door", "components": [{"type": "Door"}]},
      {"name": "Wall"},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Open", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"},
          {"type": "Button", "onClickCalls": [{"target": {"ref": "Door"}, "message": "Open"},
                                               {"target": {"ref": "Wall"}, "message": "Open"},
                                               {"target": {"ref": "Door"}, "message": "Open"}]}]}]}
    ]})");
    auto* door = tw.world.Find("Door")->GetComponent<Door>();
    auto* open = tw.world.Find("Open")->GetComponent<Button>();
    // -1 would mean that the listener never ran; 0 means that it ran before any of the content
    // calls.
    int doorAtListener = -1;
    ListenerId listener = open->onClick.AddListener([&] { doorAtListener = door->opened; });
    open->Click();
    EXPECT_EQ(doorAtListener, 0) << "code's listeners first";
    // The first and third calls reach the Door; the second goes to Wall, which has no behaviour
    // that knows "Open", and is logged.
    EXPECT_EQ(door->opened, 2) << "a missed call does not stop the next";
    EXPECT_TRUE(tw.LogContains("Canvas/Open: the click's call Open reached no behaviour of Wall"));
    // The listener reads the door through a pointer, so it has to go before the door is destroyed.
    open->onClick.RemoveListener(listener);
    Destroy(tw.world.Find("Door"));
    tw.Step();
    open->Click();
    // With its target destroyed, the call is logged as reaching no object, and Click() still
    // returns normally.
    EXPECT_TRUE(tw.LogContains("the click's call Open reached no object"));
}

} // namespace
} // namespace es::test
