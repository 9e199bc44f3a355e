// Sequence: a tween made of tweens placed on its own time line. Append puts a tween after
// everything so far, Join starts it with the last appended one, Insert at a given time, Prepend
// before everything. Intervals and callbacks take their place in the line. A sequence loops, pauses,
// completes and is killed like any tween; its nested tweens are then driven by it alone.
//
//   Sequence s = DOTween::Sequence();
//   s.Append(DOScale(t, 1.2f, 0.1f)).AppendInterval(0.2f).Append(DOScale(t, 1.0f, 0.1f)).AppendCallback([] {
//   ... });
//
// A tween added to a sequence must not have started yet and must not loop forever; its settings are
// read when it is added.
#pragma once

#include "engine/tween/Tween.h"

namespace es {

class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(const Tween& t) : Tween(t) {}

    Sequence& Append(const Tween& t);
    Sequence& Join(const Tween& t);
    Sequence& Insert(float atSeconds, const Tween& t);
    Sequence& Prepend(const Tween& t);
    Sequence& AppendCallback(Callback cb);
    Sequence& InsertCallback(float atSeconds, Callback cb);
    Sequence& PrependCallback(Callback cb);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
};

} // namespace es
