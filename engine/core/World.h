// World: the running game. It owns the scene's root objects, runs the frame and keeps the deferred
// work (start queue, routines, named timers, delayed destruction). Engine modules attach to it as
// services and hook their work into the frame's stages.
//
// Frame order (Step):
//   input stage -> pending Starts -> fixed steps [FixedUpdate, physics-tween stage, physics stage,
//   routines waiting for the fixed update] -> Update -> timers and routines -> animator stage ->
//   tween stage -> particle stage -> LateUpdate -> camera-rig stage -> render stage ->
//   end-of-frame routines -> deferred destruction.
//
// Lifecycle: Awake runs once when an object is first active in the world (inside CreateObject,
// Adopt/Instantiate, AddComponent or SetActive(true)), parents before children, components in order,
// each component's Awake followed by its OnEnable. Start runs at the next frame's start phase.
// Destroy is deferred to the end of the frame (or its delay): OnDisable, then OnDestroy.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace es {

enum class Stage { Input, PhysicsTweens, Physics, Animators, Tweens, Particles, CameraRig, Render, COUNT };

// A per-world engine service (physics world, tween runner, renderer ...). Created on first use by
// World::Service<T>(), destroyed with the world after every object is gone, newest first.
class WorldService {
public:
    virtual ~WorldService() = default;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world game code runs in (the newest one alive).
    static World* Current();

    // ---- objects
    GameObject* CreateObject(std::string name = "GameObject", Transform* parent = nullptr);
    // Takes a loose (inert) tree into the world under `parent` (or as a new root) and activates it.
    GameObject* Adopt(std::unique_ptr<GameObject> root, Transform* parent = nullptr,
                      bool worldPositionStays = false);
    // Takes several loose trees as new roots: all are in the world before the first Awake runs.
    void AdoptRoots(std::vector<std::unique_ptr<GameObject>> roots);
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return _roots; }
    // First object with this name among roots and their descendants (active ones only unless asked).
    GameObject* Find(std::string_view name, bool includeInactive = false) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;

    // Deferred destruction; a delay counts game time.
    void Destroy(Object* target, float delay = 0);
    // Removes every object now (OnDisable, OnDestroy), as when the scene is unloaded.
    void Clear();
    // Quit notice to every behaviour, then everything is destroyed.
    void Quit();
    bool isQuitting() const { return _quitting; }

    // ---- the frame
    // Runs one frame; `unscaledDelta` is real seconds since the last frame.
    void Step(float unscaledDelta);
    int64_t FrameCount() const;
    // Counts changes to the scene's make-up: objects or components brought in, reparented,
    // reordered, activated, deactivated (SetActive, also below an inactive parent) or destroyed,
    // and Starts run. What is
    // derived from the hierarchy may be cached under this count. A frame in which it does not move
    // is a steady frame (what the frame statistics count allocations over).
    uint64_t SceneChanges() const { return _sceneChanges; }

    // ---- engine modules
    using StageId = uint64_t;
    StageId AddStage(Stage stage, std::function<void()> fn, int order = 0);
    void RemoveStage(StageId id);
    template <class T> T& Service();
    template <class T> T* FindService() const;

    // ---- deferred work used by Behaviour
    RoutineHandle StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(RoutineHandle h);
    void StopRoutines(const Behaviour* owner);
    void AddTimer(Behaviour* owner, std::string_view message, float delay, float interval);
    void CancelTimers(const Behaviour* owner, std::string_view message, bool all);
    bool HasTimer(const Behaviour* owner, std::string_view message) const;
    int RoutineCount() const { return static_cast<int>(_routines.size()); }

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;

    struct StageEntry {
        StageId id;
        int order;
        std::function<void()> fn;
    };
    struct RoutineEntry {
        uint64_t id;
        Ref<Behaviour> owner;
        Routine::Handle handle;
        uint64_t parent = 0;
        uint64_t waitingOn = 0;
        bool dead = false;
    };
    struct TimerEntry {
        Ref<Behaviour> owner;
        std::string message;
        double due;
        double interval; // < 0: once
        int64_t frameRequested;
        bool dead = false;
    };
    struct PendingDestroy {
        Ref<Object> target;
        double due;
    };

    void RunStage(Stage s);
    void RunStarts();
    void FixedStep();
    void RunList(int list, const char* call);
    void RunTimers();
    void ResumeRoutines(WaitKind kind);
    void RunRoutine(size_t index);
    void KillRoutine(size_t index);
    RoutineEntry* FindRoutine(uint64_t id, size_t* index = nullptr);
    void CompactRoutines();
    void ProcessDestroys(bool all);
    void DestroyNow(Object* target);

    // Lifecycle plumbing.
    void OnHierarchyActivated(GameObject* root);
    void OnHierarchyDeactivated(GameObject* root, bool destroying);
    void ActivateComponent(Component* c);
    void DoEnable(Behaviour* b);
    void DoDisable(Behaviour* b);
    void AddToLists(Behaviour* b);
    void RemoveFromLists(Behaviour* b);
    void AttachTree(GameObject* root);
    std::unique_ptr<GameObject> DetachObject(GameObject* go);

    std::vector<std::unique_ptr<GameObject>> _roots;
    std::vector<Behaviour*> _lists[3];
    bool _listDirty[3] = {false, false, false};
    std::vector<Ref<Behaviour>> _pendingStart;
    static constexpr size_t ROUTINE_ROOM = 256, TIMER_ROOM = 64;
    std::vector<RoutineEntry> _routines;
    uint64_t _nextRoutine = 1;
    std::vector<TimerEntry> _timers;
    std::vector<PendingDestroy> _destroys;
    std::vector<StageEntry> _stages[static_cast<int>(Stage::COUNT)];
    StageId _nextStage = 1;
    std::unordered_map<std::type_index, WorldService*> _serviceIndex;
    std::vector<std::unique_ptr<WorldService>> _services;
    double _fixedAccumulator = 0;
    uint64_t _sceneChanges = 0;
    bool _quitting = false;
    World* _previous = nullptr;
};

// Destroys through the target's world (or deletes nothing for inert objects; see World::Destroy).
void Destroy(Object* target, float delay = 0);
inline void Destroy(GameObject* target, float delay = 0) {
    Destroy(static_cast<Object*>(target), delay);
}

// ---- templates ----------------------------------------------------------------------------------

template <class T> T& World::Service() {
    auto it = _serviceIndex.find(std::type_index(typeid(T)));
    if (it != _serviceIndex.end()) return *static_cast<T*>(it->second);
    auto s = std::make_unique<T>(*this);
    T* raw = s.get();
    _services.push_back(std::move(s));
    _serviceIndex[std::type_index(typeid(T))] = raw;
    return *raw;
}

template <class T> T* World::FindService() const {
    auto it = _serviceIndex.find(std::type_index(typeid(T)));
    return it == _serviceIndex.end() ? nullptr : static_cast<T*>(it->second);
}

template <class T> T* World::FindObjectOfType(bool includeInactive) const {
    for (auto& r : _roots)
        if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> void World::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    for (auto& r : _roots)
        r->GetComponentsInChildren<T>(out, includeInactive);
}

} // namespace es
