/*
 * Passes each frame's touches to the pan recognisers and draws the touch circles. The input stage
 * filters Input's touch list down to the unclaimed ones and gives every recogniser that same list
 * with the unscaled frame time; the render stage walks Input's list again for drawing. Manager and
 * recogniser point at each other, so adding, removing and either one's destruction must keep both
 * sides in step.
 */
#include "engine/input/GestureManager.h"

#include "engine/core/Check.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/PanRecognizer.h"
#include "engine/render/Renderer2D.h"

#include <algorithm>
#include <cmath>

namespace es {

GestureManager::GestureManager(World& world) : _world(world) {
    world.Service<Input>(); // so the input stage exists and runs first
    world.AddStage(
        Stage::Input, [this] { Update(); }, STAGE_ORDER);
    world.AddStage(
        Stage::Render, [this] { Draw(); }, STAGE_ORDER);
}

GestureManager::~GestureManager() {
    // Recognisers are owned elsewhere and may outlive the world; with a null manager their
    // destructor skips RemoveRecognizer.
    _recognizers.ForEach([](PanRecognizer& r) { r._manager = nullptr; });
}

GestureManager& GestureManager::Current() {
    World* w = World::Current();
    ES_ASSERT(w != nullptr, "GestureManager::Current() called with no world running; create a World first");
    return w->Service<GestureManager>();
}

void GestureManager::AddRecognizer(PanRecognizer* recognizer) {
    ES_ASSERT(recognizer != nullptr, "GestureManager::AddRecognizer was given a null recogniser");
    // Adding twice is harmless: the recogniser is not listed again, so it still gets one update
    // per frame.
    if (recognizer->_manager == this) return;
    ES_ASSERT(recognizer->_manager == nullptr, "GestureManager::AddRecognizer: the recogniser belongs to "
                                               "another world's manager; remove it there first");
    recognizer->_manager = this;
    _recognizers.Add(recognizer);
}

void GestureManager::RemoveRecognizer(PanRecognizer* recognizer) {
    if (!recognizer || recognizer->_manager != this) return;
    recognizer->_manager = nullptr;
    _recognizers.Remove(recognizer);
}

int GestureManager::recognizerCount() const {
    return _recognizers.Count();
}

void GestureManager::Update() {
    const Input& input = _world.Service<Input>();
    // These pointers lead into Input's touch vector, which ProcessFrame refills, so they hold for
    // this frame only.
    _free.clear();
    for (const Touch& t : input.touches())
        if (!input.IsTouchClaimed(t.fingerId)) _free.push_back(&t);
    // Recognisers added by a listener during this walk start next frame.
    _recognizers.ForEach([&](PanRecognizer& r) { r.Update(_free, Time::unscaledDeltaTime); });
}

void GestureManager::Draw() {
    if (!showTouches || !_renderer) return;
    const Input& input = _world.Service<Input>();
    constexpr int SEGMENTS = 20;
    int previousOrder = _renderer->Order();
    _renderer->SetOrder(TOUCH_DRAW_ORDER);
    for (const Touch& t : input.touches()) {
        Vec2 c = t.position;
        for (int i = 0; i < SEGMENTS; ++i) {
            // Each slice spans 18 degrees: i = 5 starts at 90 degrees, straight above the centre.
            float a0 = 6.2831853f * float(i) / SEGMENTS, a1 = 6.2831853f * float(i + 1) / SEGMENTS;
            Vec2 p0 = c + touchRadius * Vec2(std::cos(a0), std::sin(a0));
            Vec2 p1 = c + touchRadius * Vec2(std::cos(a1), std::sin(a1));
            const Vec2 tri[4] = {c, p0, p1, p1}; // a triangle as a quad with two equal corners
            _renderer->DrawQuad(tri, touchColor);
        }
    }
    _renderer->SetOrder(previousOrder);
}

} // namespace es
