/*
 * Advances pooled tweens by moving each one to an absolute position in seconds, delay and loops
 * included. Update steps the top-level tweens and Goto does the work: it starts a tween, picks the
 * loop and progress, writes the value and runs callbacks. A sequence has no value of its own; its
 * Goto moves its children, which go through Goto in turn. Release only marks a slot dead and Sweep
 * recycles it later, so callbacks may kill or create tweens midway, and code that runs one must
 * check Alive before going on.
 */
#include "engine/tween/TweenRunner.h"

#include "engine/core/Check.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/TweenPlugin.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace es {
namespace {

// Live runners, entered by the constructor and removed by the destructor, so a handle that
// outlives its world finds no runner.
std::vector<TweenRunner*>& Registry() {
    static std::vector<TweenRunner*> runners;
    return runners;
}
// Starts at 1 because a default-made handle carries serial 0, which FromSerial rejects.
uint32_t gNextSerial = 1;

// Loops a frame may run through one by one in a sequence (a tiny looping sequence under a long
// frame skips the rest rather than stalling the frame).
constexpr int MAX_LOOPS_PER_STEP = 1000;

} // namespace

// Zero length is tested before infinite loops, so an endless tween of no duration lasts 0 rather
// than infinity. A loop count of 0 plays once; 3 loops of 0.5 s give 1.5.
double TweenRunner::Slot::LoopsDuration() const {
    double d = kind == Kind::Sequence ? seqDuration : duration;
    if (d <= 0) return 0;
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return d * std::max(1, loops);
}

double TweenRunner::Slot::FullDuration() const {
    return delay + LoopsDuration();
}

TweenRunner::TweenRunner(World& world) : _world(world), _serial(gNextSerial++) {
    Registry().push_back(this);
    // Room for a busy level's tweens made up front, so that starting one during play allocates
    // nothing. The free list hands out the lowest index first, as growing the slots would.
    _slots.reserve(PRESIZED_SLOTS);
    _free.reserve(PRESIZED_SLOTS);
    _active.reserve(PRESIZED_SLOTS);
    _dead.reserve(PRESIZED_SLOTS);
    for (uint32_t i = 0; i < PRESIZED_SLOTS; ++i)
        _slots.push_back(std::make_unique<Slot>());
    // Create takes from the back, so pushing 127 down to 0 leaves slot 0 to go first.
    for (uint32_t i = PRESIZED_SLOTS; i > 0; --i)
        _free.push_back(i - 1);
    _stage = world.AddStage(Stage::Tweens, [this] { Update(false); });
    _physicsStage = world.AddStage(Stage::PhysicsTweens, [this] { Update(true); });
}

TweenRunner::~TweenRunner() {
    std::erase(Registry(), this);
    // Both stage callbacks capture this and must not outlive the runner.
    _world.RemoveStage(_stage);
    _world.RemoveStage(_physicsStage);
}

TweenRunner& TweenRunner::Of(World* world) {
    if (!world) world = World::Current();
    ES_ASSERT(world != nullptr, "tweens need a world: make them while a World is running");
    return world->Service<TweenRunner>();
}

TweenRunner* TweenRunner::FromSerial(uint32_t serial) {
    if (serial == 0) return nullptr;
    for (auto* r : Registry())
        if (r->_serial == serial) return r;
    return nullptr;
}

// ---- creation -----------------------------------------------------------------------------------

Tween TweenRunner::Create(std::unique_ptr<TweenPlugin> plugin, float duration, bool physics) {
    uint32_t idx;
    if (!_free.empty()) {
        idx = _free.back();
        _free.pop_back();
    } else {
        idx = static_cast<uint32_t>(_slots.size());
        _slots.push_back(std::make_unique<Slot>());
    }
    Slot& s = *_slots[idx];
    // The generation survives the reset; starting again at 1 could make an old handle match the
    // new tween.
    uint32_t gen = s.generation;
    s = Slot{};
    s.generation = gen;
    s.inUse = true;
    s.plugin = std::move(plugin);
    s.duration = duration;
    s.physics = physics;
    _active.push_back(idx);
    return Tween(_serial, idx, gen);
}

Tween TweenRunner::CreateSequence() {
    Tween t = Create(nullptr, 0);
    Slot& s = *_slots[t.Slot()];
    s.kind = Kind::Sequence;
    s.ease = Ease::Linear;
    return t;
}

TweenRunner::Slot* TweenRunner::Get(const Tween& t) {
    if (t.RunnerSerial() != _serial || t.Slot() >= _slots.size()) return nullptr;
    Slot* s = _slots[t.Slot()].get();
    // A killed slot stays in use until the sweep, so both flags are tested.
    return (s->inUse && !s->killed && s->generation == t.Generation()) ? s : nullptr;
}

// Take `gen` before running foreign code: Release raises it, so this stays false even once the
// slot has been reused.
bool TweenRunner::Alive(uint32_t slot, uint32_t gen) const {
    const Slot& s = *_slots[slot];
    return s.inUse && !s.killed && s.generation == gen;
}

bool TweenRunner::TargetAlive(const Slot& s) const {
    switch (s.targetKind) {
    case TargetKind::Object:
        return s.targetRef.Get() != nullptr;
    case TargetKind::Shared:
        return !s.targetWeak.expired();
    default:
        return true;
    }
}

// ---- sequences ----------------------------------------------------------------------------------

double TweenRunner::ChildLength(uint32_t child) const {
    return _slots[child]->FullDuration();
}

bool TweenRunner::AddChild(uint32_t sequence, const Tween& child, double at) {
    Slot* c = Get(child);
    Slot& seq = *_slots[sequence];
    if (!c) return false;
    ES_ASSERT(child.Slot() != sequence, "a sequence cannot contain itself");
    if (c->parent >= 0 || c->started) {
        Log::Warning("tween: a tween that is already nested or running cannot be added to a sequence");
        return false;
    }
    if (c->loops < 0) {
        Log::Warning("tween: a tween with infinite loops cannot be added to a sequence; it plays on its own");
        return false;
    }
    // The child's index stays in the active list until the next sweep; from here on, the parent
    // field is what keeps Update from advancing it a second time.
    c->parent = static_cast<int32_t>(sequence);
    c->physics = false;
    Child entry{child.Slot(), at};
    // Kept ordered by start time (stable for equal starts) so a forward pass visits them in order.
    auto it = std::upper_bound(seq.children.begin(), seq.children.end(), at,
                               [](double t, const Child& ch) { return t < ch.at; });
    seq.children.insert(it, entry);
    // The child's delay and loops count: added at 1 s with delay 0.2 and duration 0.5, it
    // stretches the sequence to at least 1.7 s.
    seq.seqDuration = std::max(seq.seqDuration, at + c->FullDuration());
    return true;
}

void TweenRunner::Prepend(uint32_t sequence, const Tween& child) {
    Slot* c = Get(child);
    if (!c) return;
    double len = c->FullDuration();
    Slot& seq = *_slots[sequence];
    // Children shift by the new child's full length to clear time 0: with a length of 0.5, starts
    // at 0 and 1 become 0.5 and 1.5.
    for (auto& ch : seq.children)
        ch.at += len;
    seq.seqDuration += len;
    seq.lastAppendAt += len;
    AddChild(sequence, child, 0);
}

// `from` only decides the direction. Going forward, children already passed are clamped to their
// end, so a long frame still finishes short ones.
void TweenRunner::MoveChildren(Slot& s, double from, double to, bool callbacks) {
    s.local = to;
    if (to >= from) {
        for (size_t i = 0; i < s.children.size(); ++i) {
            // Copied, since a callback run by Goto may insert into the vector.
            Child ch = s.children[i];
            Slot& c = *_slots[ch.slot];
            if (!c.inUse || c.killed) continue;
            double local = to - ch.at;
            if (local < 0 && !c.started) continue;
            Goto(ch.slot, std::clamp(local, 0.0, c.FullDuration()), callbacks);
        }
    } else {
        // Backwards the last child goes first, so where several children write the same value, the
        // earliest one has the final word. Child callbacks stay silent on this pass.
        for (size_t i = s.children.size(); i-- > 0;) {
            Child ch = s.children[i];
            Slot& c = *_slots[ch.slot];
            if (!c.inUse || c.killed || !c.started) continue;
            Goto(ch.slot, std::clamp(to - ch.at, 0.0, c.FullDuration()), false);
        }
    }
}

// Prepares the children for another forward pass. Clearing the completion flag and loop count lets
// their callbacks fire again; `started` stays set, so start values are not captured anew.
void TweenRunner::RewindChildren(Slot& s) {
    for (size_t i = s.children.size(); i-- > 0;) {
        uint32_t ci = s.children[i].slot;
        Slot& c = *_slots[ci];
        if (!c.inUse || c.killed) continue;
        if (c.started) Goto(ci, 0, false);
        if (c.kind == Kind::Sequence) RewindChildren(c);
        c.complete = false;
        c.doneLoops = 0;
        c.curLoop = 0;
        c.position = 0;
    }
    s.local = 0;
}

// ---- advancing ----------------------------------------------------------------------------------

float TweenRunner::Eased(const Slot& s, float u) const {
    if (s.curve) {
        float t0 = s.curve->StartTime(), t1 = s.curve->EndTime();
        // Progress is spread over the key times: with keys from 0 to 2, u = 0.25 samples the curve
        // at 0.5.
        return s.curve->Evaluate(t0 + (t1 - t0) * u);
    }
    if (!s.easeSet && s.plugin && s.plugin->PrefersLinear()) return u;
    return EvaluateEase(s.ease, u, s.overshoot, s.period);
}

bool TweenRunner::ApplyValue(uint32_t idx, int loop, float u) {
    Slot& s = *_slots[idx];
    if (!s.plugin) return true;
    // Odd yoyo loops mirror progress before easing: loop 1 at u = 0.25 eases 0.75.
    bool back = s.loopType == LoopType::Yoyo && (loop % 2 == 1);
    float e = Eased(s, back ? 1 - u : u);
    int inc = s.loopType == LoopType::Incremental ? loop : 0;
    Object* who = s.targetKind == TargetKind::Object ? s.targetRef.Get() : nullptr;
    // A plugin whose write fails ends its tween without OnKill, so it is not retried every frame.
    if (!Guarded(who, "tween", [&] { s.plugin->Apply(e, inc); })) {
        Release(idx, true);
        return false;
    }
    return true;
}

// A failing callback does not end the tween. False means the callback killed it, and the caller
// must stop at once.
bool TweenRunner::Call(uint32_t idx, Tween::Callback Slot::*which) {
    Slot& s = *_slots[idx];
    uint32_t gen = s.generation;
    if (!(s.*which)) return true;
    Object* who = s.targetKind == TargetKind::Object ? s.targetRef.Get() : nullptr;
    Guarded(who, "tween callback", s.*which);
    return Alive(idx, gen);
}

bool TweenRunner::Goto(uint32_t idx, double pos, bool callbacks) {
    Slot& s = *_slots[idx];
    const uint32_t gen = s.generation;
    if (!TargetAlive(s)) {
        Release(idx, true);
        return false;
    }
    const double full = s.FullDuration();
    pos = std::clamp(pos, 0.0, full);
    const double prev = s.position;
    // Standing still does nothing, except at the end of a tween not yet marked complete, which
    // must still go through completion below.
    if (s.started && pos == prev && (s.complete || pos < full)) return true;
    s.position = pos;
    const bool forward = pos >= prev;

    if (pos < s.delay) {
        // Inside the delay: only a rewind over the start writes anything.
        if (s.started && !forward) {
            if (s.kind == Kind::Sequence)
                MoveChildren(s, s.local, 0, false);
            else
                ApplyValue(idx, 0, 0);
        }
        s.curLoop = 0;
        return Alive(idx, gen);
    }
    // Runs once in a tween's life: Restart leaves `started` set, so replays use the start value
    // captured here.
    if (!s.started) {
        s.started = true;
        if (s.plugin) {
            Object* who = s.targetKind == TargetKind::Object ? s.targetRef.Get() : nullptr;
            if (!Guarded(who, "tween start", [&] { s.plugin->Capture(s.relative); })) {
                Release(idx, true);
                return false;
            }
        }
        if (callbacks && !Call(idx, &Slot::onStart)) return false;
    }

    const double d = s.kind == Kind::Sequence ? s.seqDuration : s.duration;
    // Without a length there is nothing to repeat, so even an endless tween plays one loop and
    // completes.
    const int totalLoops = (d <= 0) ? 1 : s.loops;
    const bool atEnd = totalLoops >= 0 && pos >= full;
    int loop;
    float u;
    // The end is pinned to the last loop at u = 1. With delay 0.1, duration 0.5 and 2 loops,
    // position 1.1 would otherwise give loop 2 at u = 0, the start value.
    if (d <= 0 || atEnd) {
        loop = std::max(1, totalLoops) - 1;
        u = 1;
    } else {
        // With the same numbers, position 0.85 gives q = 1.5: loop 1, halfway.
        double q = (pos - s.delay) / d;
        loop = static_cast<int>(std::floor(q));
        u = static_cast<float>(q - loop);
    }

    if (s.kind == Kind::Sequence) {
        auto localOf = [&](int l, float uu) {
            bool back = s.loopType == LoopType::Yoyo && (l % 2 == 1);
            return static_cast<double>(back ? 1 - uu : uu) * d;
        };
        // Each loop boundary crossed is played to its end first, so children that finish there are
        // not skipped. Yoyo needs no rewind, as one loop ends where the next begins.
        if (forward && loop > s.curLoop) {
            int l = s.curLoop;
            // Beyond the limit only the last boundary is played; the OnStepComplete count below
            // still covers the skipped loops.
            if (loop - l > MAX_LOOPS_PER_STEP) l = loop - 1;
            for (; l < loop; ++l) {
                MoveChildren(s, s.local, localOf(l, 1), callbacks);
                if (!Alive(idx, gen)) return false;
                if (s.loopType != LoopType::Yoyo) RewindChildren(s);
            }
        }
        MoveChildren(s, s.local, localOf(loop, u), callbacks);
        if (!Alive(idx, gen)) return false;
    } else if (!ApplyValue(idx, loop, u)) {
        return false;
    }
    s.curLoop = loop;

    // Silent moves leave the loop count and completion flag alone; rewinding code resets them
    // itself.
    if (!callbacks) return Alive(idx, gen);
    if (!Call(idx, &Slot::onUpdate)) return false;
    if (forward) {
        // A frame that crosses two loops runs OnStepComplete twice. The count never drops when
        // moving back, so no loop is reported again before a reset.
        int done = atEnd ? std::max(1, totalLoops) : loop;
        while (s.doneLoops < done) {
            ++s.doneLoops;
            if (!Call(idx, &Slot::onStepComplete)) return false;
        }
    }
    if (atEnd && forward && !s.complete) {
        // Set before the callback, so that a Restart made inside OnComplete can clear it and keep
        // the tween from being auto-killed in Update.
        s.complete = true;
        if (!Call(idx, &Slot::onComplete)) return false;
    }
    return true;
}

void TweenRunner::Update(bool physics) {
    ++_updating;
    // The count is fixed up front: tweens made by callbacks land behind it and wait for the next
    // update. The list cannot shrink meanwhile, as sweeping waits for the loop to end.
    const size_t n = _active.size();
    for (size_t i = 0; i < n; ++i) {
        uint32_t idx = _active[i];
        Slot& s = *_slots[idx];
        if (!s.inUse || s.killed || s.parent >= 0 || s.physics != physics || !s.playing || s.complete)
            continue;
        float dt =
            physics ? Time::fixedDeltaTime : (s.ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime);
        uint32_t gen = s.generation;
        if (!Goto(idx, s.position + dt, true)) continue;
        if (Alive(idx, gen) && s.complete && s.autoKill) Kill(idx, false);
    }
    --_updating;
    // Only the frame update sweeps; tweens killed in a physics step keep their slots until then.
    if (!physics && _updating == 0) Sweep();
}

// ---- control ------------------------------------------------------------------------------------

void TweenRunner::Complete(uint32_t idx) {
    Slot& s = *_slots[idx];
    uint32_t gen = s.generation;
    if (s.complete) return;
    if (s.loops >= 0 || s.FullDuration() <= s.delay) {
        Goto(idx, s.FullDuration(), true);
    } else {
        // Infinite loops: finish the current loop and stop there.
        double d = s.kind == Kind::Sequence ? s.seqDuration : s.duration;
        // Stopping 1e-9 short keeps floor() in the current loop: with no delay, duration 2 and
        // loop 3, exactly 8 would already be loop 4. A plain tween then gets its exact end value
        // below.
        double end = s.delay + d * (std::max(0, s.curLoop) + 1) - 1e-9;
        if (!Goto(idx, end, true)) return;
        if (s.kind != Kind::Sequence) ApplyValue(idx, s.curLoop, 1);
        if (!Alive(idx, gen)) return;
        s.complete = true;
        Call(idx, &Slot::onComplete);
    }
}

void TweenRunner::Kill(uint32_t idx, bool complete) {
    Slot& s = *_slots[idx];
    uint32_t gen = s.generation;
    if (complete) {
        if (!s.complete) Complete(idx);
        // OnComplete may itself have killed the tween, in which case OnKill must not run a second
        // time.
        if (!Alive(idx, gen)) return;
    }
    if (!Call(idx, &Slot::onKill)) return;
    Release(idx, false);
}

void TweenRunner::Restart(uint32_t idx, bool includeDelay) {
    Slot& s = *_slots[idx];
    uint32_t gen = s.generation;
    // Silently writes the start value back; a tween that never started has nothing to undo.
    if (s.started) Goto(idx, 0, false);
    if (!Alive(idx, gen)) return;
    if (s.kind == Kind::Sequence) RewindChildren(s);
    s.complete = false;
    s.doneLoops = 0;
    s.curLoop = 0;
    s.position = includeDelay ? 0 : s.delay;
    s.playing = true;
}

// Handles go stale at once, but plugin and closures stay until the sweep because one of them may
// be running right now. Nested tweens go too, without OnKill.
void TweenRunner::Release(uint32_t idx, bool quiet) {
    Slot& s = *_slots[idx];
    if (!s.inUse || s.killed) return;
    s.killed = true;
    ++s.generation;
    for (auto& ch : s.children)
        Release(ch.slot, true);
    _dead.push_back(idx);
}

void TweenRunner::Sweep() {
    if (_dead.empty()) return;
    for (uint32_t idx : _dead) {
        Slot& s = *_slots[idx];
        s.plugin.reset();
        s.curve.reset();
        s.onStart = s.onUpdate = s.onStepComplete = s.onComplete = s.onKill = nullptr;
        s.children.clear();
        s.targetRef = nullptr;
        s.targetWeak.reset();
        s.id.clear();
        s.inUse = false;
        _free.push_back(idx);
    }
    _dead.clear();
    // Done in the same call that frees the slots, so a reused index cannot appear twice. Nested
    // tweens leave the list as well, being reached through their sequence.
    std::erase_if(_active, [this](uint32_t i) {
        const Slot& s = *_slots[i];
        return !s.inUse || s.killed || s.parent >= 0;
    });
}

// ---- queries by target --------------------------------------------------------------------------

int TweenRunner::KillTargets(const void* key, bool complete) {
    int n = 0;
    // The size is read anew each round, so matching tweens started by OnKill or OnComplete are
    // killed too.
    for (size_t i = 0; i < _active.size(); ++i) {
        uint32_t idx = _active[i];
        Slot& s = *_slots[idx];
        // Tweens without a target hold a null key, so a null argument must match nothing.
        if (!s.inUse || s.killed || s.parent >= 0 || s.targetKey != key || key == nullptr) continue;
        Kill(idx, complete);
        ++n;
    }
    return n;
}

int TweenRunner::KillById(const std::string& id, bool complete) {
    int n = 0;
    for (size_t i = 0; i < _active.size(); ++i) {
        uint32_t idx = _active[i];
        Slot& s = *_slots[idx];
        if (!s.inUse || s.killed || s.parent >= 0 || s.id != id || id.empty()) continue;
        Kill(idx, complete);
        ++n;
    }
    return n;
}

int TweenRunner::KillAll(bool complete) {
    int n = 0;
    for (size_t i = 0; i < _active.size(); ++i) {
        uint32_t idx = _active[i];
        Slot& s = *_slots[idx];
        if (!s.inUse || s.killed || s.parent >= 0) continue;
        Kill(idx, complete);
        ++n;
    }
    return n;
}

// A completed tween kept alive does not count, nor does one whose target is gone but which no
// update has released yet.
bool TweenRunner::IsTweening(const void* key, bool alsoCheckIfPlaying) const {
    if (!key) return false;
    for (uint32_t idx : _active) {
        const Slot& s = *_slots[idx];
        if (s.inUse && !s.killed && s.parent < 0 && s.targetKey == key &&
            (s.playing || !alsoCheckIfPlaying) && !s.complete && TargetAlive(s))
            return true;
    }
    return false;
}

int TweenRunner::ActiveCount() const {
    int n = 0;
    for (uint32_t idx : _active) {
        const Slot& s = *_slots[idx];
        // Killed and nested entries linger in the list until the sweep, so its size would
        // overcount.
        if (s.inUse && !s.killed && s.parent < 0) ++n;
    }
    return n;
}

} // namespace es
