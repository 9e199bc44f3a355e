// GestureManager: the world's gesture recognisers, updated in the input stage after Input (and after
// the UI's event system, which claims the touches that start on interactable widgets; those never
// reach a recogniser). `showTouches` draws a small circle under every finger, for recordings and
// debugging, when a 2D renderer is attached.
#pragma once

#include "engine/core/ComponentList.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

#include <vector>

namespace es {

class PanRecognizer;
class Renderer2D;
struct Touch;

class GestureManager : public WorldService {
public:
    static constexpr int STAGE_ORDER = 100;
    // Draw order of the touch circles in the 2D layer: above every canvas.
    static constexpr int TOUCH_DRAW_ORDER = 1 << 24;

    explicit GestureManager(World& world);
    ~GestureManager() override;

    static GestureManager& Current();

    // A recogniser joins one manager at a time; it leaves on RemoveRecognizer or its destruction.
    void AddRecognizer(PanRecognizer* recognizer);
    void RemoveRecognizer(PanRecognizer* recognizer);
    int recognizerCount() const;

    bool showTouches = false;
    float touchRadius = 28; // pixels
    Color touchColor{1, 1, 1, 0.55f};

    // Where the touch circles go; nullptr (headless) draws nothing.
    void SetRenderer(Renderer2D* renderer) { _renderer = renderer; }

private:
    void Update();
    void Draw();

    World& _world;
    ComponentList<PanRecognizer> _recognizers;
    std::vector<const Touch*> _free;
    Renderer2D* _renderer = nullptr;
};

} // namespace es
