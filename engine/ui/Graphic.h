// Graphic: the base of everything a canvas draws (Image, Text). Its colour is multiplied by the tint
// a Button gives it and by the alpha of the canvas groups above; `raycastTarget` makes it catch
// touches (the topmost one under a touch is hit; plain graphics let the touch through to the
// gestures, interactable buttons keep it).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/UiTypes.h"

namespace es::ui {

class Canvas;

// What a graphic needs to draw itself during the canvas pass.
struct DrawContext {
    Renderer2D& out;
    const Affine2& toScreen; // rect space -> output
    float alpha;             // canvas-group alpha
};

class Graphic : public Behaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // Set by a Button targeting this graphic (normal/pressed/disabled colour); not saved.
    Color tint = Color::White();

    // The colour drawn: color × tint × group alpha.
    Color FinalColor(float groupAlpha) const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groupAlpha};
    }

    // Draws into `rect` (the widget's rect in canvas reference units).
    virtual void Draw(const DrawContext& ctx, const Rect& rect) const = 0;

    // The latest layout pass: rect in canvas reference units and its placement on screen.
    const Rect& rect() const { return _rect; }
    const Affine2& toScreen() const { return _toScreen; }
    // Whether a screen point lies on this graphic as the latest layout placed it.
    bool ContainsScreenPoint(Vec2 screen) const;
    // False when a canvas group above blocks no raycasts; set by the layout pass.
    bool blocksRaycasts() const { return _groupBlocks; }
    Canvas* canvas() const { return _canvas; }

    static void Reflect(Reflector<Graphic>& r);

private:
    friend class Canvas;
    Rect _rect;
    Affine2 _toScreen;
    bool _groupBlocks = true;
    Canvas* _canvas = nullptr;
};

} // namespace es::ui
