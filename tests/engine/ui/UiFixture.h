// A world with one overlay canvas and helpers to add widgets and touch the screen.
#pragma once

#include "engine/input/GestureManager.h"
#include "engine/input/Input.h"
#include "engine/input/PanRecognizer.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Ui.h"

#include <gtest/gtest.h>

namespace es::test {

// Base for the UI tests. Derived fixtures build widgets under the one canvas, and each injected
// touch advances the world by a frame, so results can be checked straight after it.
class UiFixture : public ::testing::Test {
protected:
    using Kind = RawInputEvent::Kind;

    UiFixture() {
        canvasObject = tw.Create("Canvas");
        canvas = canvasObject->AddComponent<ui::Canvas>();
    }

    // A widget with a RectTransform anchored at `anchor` of its parent, pivot at its centre.
    GameObject* Widget(const char* name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
        GameObject* go = tw.Create(name, parent->transform());
        auto* rt = go->AddComponent<ui::RectTransform>();
        // Both anchors share one point, so sizeDelta is the widget's actual size and position is
        // its pivot's offset from that point.
        rt->anchorMin = rt->anchorMax = anchor;
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return go;
    }
    ui::Button* MakeButton(const char* name, GameObject* parent, Vec2 position, Vec2 size) {
        GameObject* go = Widget(name, parent, {0, 0}, position, size);
        // The Image gives the button an area to hit and a graphic to tint.
        go->AddComponent<ui::Image>();
        return go->AddComponent<ui::Button>();
    }

    // Injects one event and steps once, so a press and a release are never handled in the same
    // frame.
    void Touch(Kind kind, float x, float y, int finger = 1) {
        RawInputEvent e;
        e.kind = kind;
        e.pointerId = finger;
        e.x = x;
        e.y = y;
        input.Inject(e);
        tw.Step();
    }
    void Tap(float x, float y, int finger = 1) {
        Touch(Kind::PointerDown, x, y, finger);
        Touch(Kind::PointerUp, x, y, finger);
    }

    TestWorld tw;
    // Initialised from tw, so it must stay declared after it.
    Input& input = tw.world.Service<Input>();
    GameObject* canvasObject;
    ui::Canvas* canvas;
};

inline void ExpectRectNear(const Rect& a, const Rect& b, float tolerance = 0.01f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.width, b.width, tolerance);
    EXPECT_NEAR(a.height, b.height, tolerance);
}

} // namespace es::test
