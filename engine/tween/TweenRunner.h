// TweenRunner: the world service that owns every tween of a world in a pool and advances them,
// frame tweens at Stage::Tweens and rigid-body tweens at Stage::PhysicsTweens. Game code uses the
// Tween handles and the tween makers; this header is for the makers inside the tween module.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPlugin.h"

#include <memory>
#include <string>
#include <vector>

namespace es {

struct AnimationCurve;

class TweenRunner : public WorldService {
public:
    explicit TweenRunner(World& world);
    ~TweenRunner() override;

    // The runner of the given world, or of the running world when it is null.
    static TweenRunner& Of(World* world);
    static TweenRunner* FromSerial(uint32_t serial);

    enum class Kind : uint8_t { Tweener, Sequence };
    enum class TargetKind : uint8_t { None, Object, Shared, Key };

    struct Child {
        uint32_t slot;
        double at; // start within the sequence, seconds
    };

    // One pool entry. Slots are never moved (kept by pointer), so callbacks may create tweens.
    struct Slot {
        uint32_t generation = 1;
        bool inUse = false;
        bool killed = false;
        Kind kind = Kind::Tweener;

        float delay = 0;
        float duration = 0;
        int loops = 1; // -1 forever
        LoopType loopType = LoopType::Restart;
        double position = 0; // seconds into delay + loops

        Ease ease = Ease::OutQuad;
        bool easeSet = false;
        float overshoot = DEFAULT_EASE_OVERSHOOT;
        float period = 0;
        std::shared_ptr<const AnimationCurve> curve;

        bool relative = false;
        bool ignoreTimeScale = false;
        bool autoKill = true;
        bool playing = true;
        bool started = false;
        bool complete = false;
        bool physics = false;
        int32_t parent = -1; // owning sequence's slot
        int doneLoops = 0;   // loops counted by OnStepComplete so far

        TargetKind targetKind = TargetKind::None;
        const void* targetKey = nullptr;
        Ref<Object> targetRef;
        std::weak_ptr<void> targetWeak;
        std::string id;

        std::unique_ptr<TweenPlugin> plugin;
        Tween::Callback onStart, onUpdate, onStepComplete, onComplete, onKill;

        // Sequences
        std::vector<Child> children;
        double seqDuration = 0;
        double lastAppendAt = 0;
        double local = 0; // the sequence's own time within its current loop
        int curLoop = 0;

        double FullDuration() const; // delay + all loops; infinity for infinite loops
        double LoopsDuration() const;
    };

    // Makes a tween with `plugin` (may be null: a timer) and returns its handle.
    Tween Create(std::unique_ptr<TweenPlugin> plugin, float duration, bool physics = false);
    Tween CreateSequence();
    // The slot of a live handle, or nullptr.
    Slot* Get(const Tween& t);

    // ---- used by Tween, Sequence and DOTween
    void Kill(uint32_t slot, bool complete);
    void Complete(uint32_t slot);
    void Restart(uint32_t slot, bool includeDelay);
    // Adds `child` to the sequence at `at` seconds; false (logged) when the child cannot be nested.
    bool AddChild(uint32_t sequence, const Tween& child, double at);
    void Prepend(uint32_t sequence, const Tween& child);
    double ChildLength(uint32_t child) const;

    int KillTargets(const void* key, bool complete);
    int KillById(const std::string& id, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const void* key, bool alsoCheckIfPlaying) const;
    // Live top-level tweens (for tests and tools).
    int ActiveCount() const;

    uint32_t Serial() const { return _serial; }
    Slot& At(uint32_t slot) { return *_slots[slot]; }

private:
    void Update(bool physics);
    // Moves a tween to `pos` seconds of its full time, writing its value and running its callbacks.
    // Returns false when it died on the way.
    bool Goto(uint32_t slot, double pos, bool callbacks);
    void MoveChildren(Slot& s, double from, double to, bool callbacks);
    void RewindChildren(Slot& s);
    bool Alive(uint32_t slot, uint32_t gen) const;
    bool TargetAlive(const Slot& s) const;
    bool Call(uint32_t slot, Tween::Callback Slot::*which);
    bool ApplyValue(uint32_t slot, int loop, float u);
    float Eased(const Slot& s, float u) const;
    void Release(uint32_t slot, bool quiet);
    void Sweep();

    World& _world;
    uint32_t _serial;
    static constexpr uint32_t PRESIZED_SLOTS = 128;
    std::vector<std::unique_ptr<Slot>> _slots;
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _active; // top-level tweens, in creation order
    std::vector<uint32_t> _dead;   // killed, waiting for the sweep
    int _updating = 0;
    World::StageId _stage = 0, _physicsStage = 0;
};

} // namespace es
