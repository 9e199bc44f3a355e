// Canvas: the root of a tree of widgets. A screen-space overlay canvas covers the screen and scales
// its reference resolution (1248 × 2688 by default) to the screen: by height with
// matchWidthOrHeight = 1 (the default; scale = screenHeight / 2688), by width with 0, in between
// geometrically. A world-space canvas lies in the 3D scene where its Transform puts it, its rect
// sized by its RectTransform in canvas units. Canvases draw by sortingOrder (higher on top), and
// inside a canvas in hierarchy order (later siblings on top).
//
// The layout pass runs the layout groups and computes each widget's rect and screen placement. The
// UiRenderer asks for it before input is hit-tested and again before drawing, and a canvas lays
// itself out again only when something the pass reads has changed since its last one:
//   - the screen size, or the canvas's renderMode, referenceResolution or matchWidthOrHeight;
//   - a RectTransform's anchors, pivot, anchoredPosition or sizeDelta;
//   - a widget's Transform scale or rotation;
//   - a CanvasGroup's alpha, interactable or blocksRaycasts, a layout group's settings;
//   - an object of the tree created, destroyed, activated, deactivated, reparented or reordered, a
//     component added or removed, a graphic, group or layout group enabled or disabled.
// Fields may be written directly: the canvas keeps what it last laid out from and compares. What a
// graphic draws (colour, sprite, fill, text, font) is read when it is drawn and needs no layout.
// A Canvas below another canvas is laid out and drawn as part of its parent.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/UiTypes.h"

#include <cstdint>
#include <vector>

namespace es::ui {

class Graphic;
class Button;
class CanvasGroup;
class LayoutGroup;
class RectTransform;
class UiRenderer;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Behaviour {
public:
    static constexpr float REFERENCE_WIDTH = 1248;
    static constexpr float REFERENCE_HEIGHT = 2688;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    Vec2 referenceResolution{REFERENCE_WIDTH, REFERENCE_HEIGHT};
    float matchWidthOrHeight = 1; // 0 scale by width .. 1 scale by height

    void OnEnable() override;
    void OnDisable() override;

    // Reference units to screen pixels for an overlay canvas on a screen of this size; 1 in world space.
    float ScaleFactor(Vec2 screenSize) const;
    float scaleFactor() const { return _scale; }
    bool IsRootCanvas() const;

    // Runs the layout pass now, changed or not, for a screen of this size (the world's Input screen
    // size by default).
    void UpdateLayout();
    void UpdateLayout(Vec2 screenSize);
    // Runs it only when its result could differ from the latest one's; true when it ran. Buttons'
    // tints follow their state either way.
    bool UpdateLayoutIfChanged(Vec2 screenSize);

    // Graphics of the latest layout pass, in drawing order; valid until the frame's deferred
    // destruction (lay out again before reading them between frames).
    const std::vector<Graphic*>& graphics() const { return _graphics; }
    // The topmost raycast target under a screen point, or nullptr (overlay canvases only).
    Graphic* Raycast(Vec2 screen) const;
    // Draws the latest layout into `out` (a world-space canvas between Begin/EndWorldCanvas).
    void Draw(Renderer2D& out) const;

    static void Reflect(Reflector<Canvas>& r);

private:
    friend class UiRenderer;

    // One object the latest pass walked, and what it read there.
    struct LaidOutObject {
        GameObject* go;
        uint32_t slot, generation;
        int parent;     // index of the parent's record; -1 for the canvas's own object
        int childIndex; // among the parent's children
        int childCount; // -1: inactive, its children were not walked
        uint32_t firstComponent, componentCount;
        Transform* transform;
        Vec3 scale;
        Quat rotation;
        RectTransform* rt;
        Vec2 rtValues[5]; // anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta
        CanvasGroup* group;
        float groupAlpha;
        bool groupEnabled, groupInteractable, groupBlocks;
        LayoutGroup* layout;
        bool layoutEnabled;
        Button* button;
    };
    // Every component of a walked object, so that one taken away and another put in its place shows.
    struct LaidOutComponent {
        uint32_t slot, generation;
        Behaviour* behaviour; // null for plain components
        bool enabled;
    };

    void Layout(GameObject* go, int parent, int childIndex, const Rect& parentRect,
                const Affine2& parentPlacement, float alpha, bool interactable, bool blocks, bool isRoot);
    bool NeedsLayout(Vec2 screen);
    bool StructureChanged() const;
    bool ValuesChanged() const;
    void RefreshTints() const;
    // The latest pass's record is of no use (never laid out, disabled, or laid out by a parent canvas).
    void Forget() {
        _objects.clear();
        _components.clear();
        _hasLayout = false;
    }

    // Graphics (and objects, components) a canvas has room for beyond those below it when it is
    // enabled: those made at run time.
    static constexpr size_t GRAPHIC_ROOM = 16;
    float _scale = 1;
    std::vector<Graphic*> _graphics;
    std::vector<float> _alphas;

    // What the latest pass was run from.
    bool _hasLayout = false;
    Vec2 _laidOutScreen{0};
    RenderMode _laidOutMode = RenderMode::ScreenSpaceOverlay;
    Vec2 _laidOutReference{0};
    float _laidOutMatch = 0;
    uint64_t _structureAt = 0; // the world's scene-change count when the tree was last seen as recorded
    std::vector<LaidOutObject> _objects;
    std::vector<LaidOutComponent> _components;
    UiRenderer* _ui = nullptr;
};

} // namespace es::ui
