/*
 * Places tweens, callbacks and gaps on a sequence's time line by editing its slot in the runner.
 * The methods look the slot up through SeqSlot, do nothing if that fails, and return the sequence
 * for chaining. `seqDuration` is where the next Append goes, `lastAppendAt` where the next Join
 * goes.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenRunner.h"

namespace es {

namespace {
// Null for a handle without a slot, a plain tween or a sequence that has started, so late edits
// are silently dropped.
TweenRunner::Slot* SeqSlot(const Tween& t, TweenRunner*& runner) {
    runner = TweenRunner::FromSerial(t.RunnerSerial());
    TweenRunner::Slot* s = runner ? runner->Get(t) : nullptr;
    return (s && s->kind == TweenRunner::Kind::Sequence && !s->started) ? s : nullptr;
}
} // namespace

Sequence& Sequence::Append(const Tween& t) {
    TweenRunner* r;
    if (auto* s = SeqSlot(*this, r)) {
        double at = s->seqDuration;
        // A refused tween leaves the Join time alone.
        if (r->AddChild(_slot, t, at)) s->lastAppendAt = at;
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& t) {
    TweenRunner* r;
    if (auto* s = SeqSlot(*this, r)) r->AddChild(_slot, t, s->lastAppendAt);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& t) {
    TweenRunner* r;
    if (SeqSlot(*this, r)) r->AddChild(_slot, t, std::max(0.0f, atSeconds));
    return *this;
}

Sequence& Sequence::Prepend(const Tween& t) {
    TweenRunner* r;
    if (SeqSlot(*this, r)) r->Prepend(_slot, t);
    return *this;
}

Sequence& Sequence::AppendCallback(Callback cb) {
    TweenRunner* r;
    if (auto* s = SeqSlot(*this, r)) {
        // A callback is a tween of length 0 without a plugin that fires on completion.
        // `lastAppendAt` stays, so a later Join still lines up with the last appended tween.
        Tween c = r->Create(nullptr, 0);
        c.OnComplete(std::move(cb));
        r->AddChild(_slot, c, s->seqDuration);
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, Callback cb) {
    TweenRunner* r;
    if (SeqSlot(*this, r)) {
        Tween c = r->Create(nullptr, 0);
        c.OnComplete(std::move(cb));
        r->AddChild(_slot, c, std::max(0.0f, atSeconds));
    }
    return *this;
}

Sequence& Sequence::PrependCallback(Callback cb) {
    TweenRunner* r;
    if (SeqSlot(*this, r)) {
        Tween c = r->Create(nullptr, 0);
        c.OnComplete(std::move(cb));
        r->Prepend(_slot, c);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenRunner* r;
    if (auto* s = SeqSlot(*this, r)) s->seqDuration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    TweenRunner* r;
    if (auto* s = SeqSlot(*this, r)) {
        double d = std::max(0.0f, seconds);
        // With 0.5 seconds, children at 0 and 1 go to 0.5 and 1.5, and the Join time moves with
        // them.
        for (auto& ch : s->children)
            ch.at += d;
        s->seqDuration += d;
        s->lastAppendAt += d;
    }
    return *this;
}

} // namespace es
