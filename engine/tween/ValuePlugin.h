// Inside of the tween module: the plugin that moves a value of type T from its start (read through
// a getter when the tween starts) to an end value, writing it through a setter.
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/TweenPlugin.h"

#include <functional>

namespace es {

namespace tween_detail {
inline Color operator+(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
inline Color operator-(Color a, Color b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
inline Color operator*(Color a, float k) {
    return {a.r * k, a.g * k, a.b * k, a.a * k};
}
} // namespace tween_detail

template <class T> class ValuePlugin final : public TweenPlugin {
public:
    ValuePlugin(std::function<T()> getter, std::function<void(T)> setter, T end)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(end) {}

    void Capture(bool relative) override {
        using namespace tween_detail;
        _start = _getter();
        _change = relative ? _end : _end - _start;
    }
    void Apply(float e, int increments) override {
        using namespace tween_detail;
        _setter(_start + _change * static_cast<float>(increments) + _change * e);
    }

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _end;
    T _start{};
    T _change{};
};

} // namespace es
