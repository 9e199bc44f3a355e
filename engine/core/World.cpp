/*
 * Runs a world: its object tree, the hooks of its behaviours, its routines, timers and delayed
 * destruction. Step drives a frame in a fixed order, from input and starts through fixed steps,
 * updates and rendering to clean-up. A behaviour reaches the per-frame lists through activation,
 * OnEnable and a queued Start, and leaves them when it is disabled. Hooks may change these lists
 * while a loop runs, so loops work with Refs, indexes or ids, and removed entries are nulled or
 * marked dead and dropped later.
 */
#include "engine/core/World.h"

#include "engine/core/BlockPool.h"
#include "engine/core/Scratch.h"

#include "engine/core/Check.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace es {

namespace {
World* gCurrent = nullptr;
constexpr int LIST_FIXED = 0, LIST_UPDATE = 1, LIST_LATE = 2;
// Indexed by list number, so the order must match LIST_FIXED, LIST_UPDATE, LIST_LATE.
constexpr uint32_t LIST_BITS[3] = {HOOK_FIXED_UPDATE, HOOK_UPDATE, HOOK_LATE_UPDATE};
} // namespace

namespace detail {
int64_t CurrentFrame() {
    return Time::frameCount;
}
double CurrentTime(bool real) {
    return real ? Time::unscaledTime : Time::time;
}
} // namespace detail

World* World::Current() {
    return gCurrent;
}

World::World() {
    // Kept so that the destructor can make that world current again. The clock in Time is shared,
    // so a new world also restarts it for the previous one.
    _previous = gCurrent;
    gCurrent = this;
    Time::deltaTime = 0;
    Time::unscaledDeltaTime = 0;
    Time::timeScale = 1;
    Time::time = 0;
    Time::unscaledTime = 0;
    Time::fixedTime = 0;
    Time::frameCount = 0;
    // Room for the routines and timers a level keeps going at once, so that starting one in play
    // allocates nothing (a list only grows past it).
    _routines.reserve(ROUTINE_ROOM);
    _timers.reserve(TIMER_ROOM);
    _destroys.reserve(TIMER_ROOM);
    Scratch<Ref<Object>>::Reserve(TIMER_ROOM);
}

World::~World() {
    // Objects go first, so their OnDisable and OnDestroy hooks run while the services still exist.
    Clear();
    // Services go newest first, after every object.
    while (!_services.empty())
        _services.pop_back();
    _serviceIndex.clear();
    // A killed entry has an empty handle, so this destroys just the coroutine frames that Clear
    // left alive.
    for (auto& r : _routines)
        if (r.handle) r.handle.destroy();
    _routines.clear();
    // If a world made later is current, it stays current.
    if (gCurrent == this) gCurrent = _previous;
}

int64_t World::FrameCount() const {
    return Time::frameCount;
}

// ---- objects ------------------------------------------------------------------------------------

GameObject* World::CreateObject(std::string name, Transform* parent) {
    auto go = std::make_unique<GameObject>(std::move(name));
    return Adopt(std::move(go), parent, false);
}

void World::AttachTree(GameObject* root) {
    root->Walk([this](GameObject* o) { o->_world = this; });
}

// Takes ownership of the tree and links it under the parent or among the roots. Activation happens
// before the return, so Awake and OnEnable may already have run when the caller gets the pointer.
GameObject* World::Adopt(std::unique_ptr<GameObject> root, Transform* parent, bool worldPositionStays) {
    ES_ASSERT(root && !root->_world, "Adopt takes a loose object tree that belongs to no world");
    GameObject* go = root.get();
    // Read before the parent is linked, so that worldPositionStays can write the same pose back
    // afterwards.
    Vec3 wp = go->_transform->position();
    Quat wr = go->_transform->rotation();
    AttachTree(go);
    if (parent) {
        ES_ASSERT(parent->gameObject()->_world == this, "Adopt was given a parent from another world");
        go->_parent = parent->gameObject();
        parent->gameObject()->_children.push_back(std::move(root));
    } else {
        go->_parent = nullptr;
        _roots.push_back(std::move(root));
    }
    if (worldPositionStays && parent) go->_transform->SetPositionAndRotation(wp, wr);
    go->_transform->MarkDirty();
    // OnHierarchyActivated skips objects already marked active, so the root must start unmarked.
    go->_activeInHierarchy = false;
    if (go->_activeSelf && (!go->_parent || go->_parent->_activeInHierarchy)) OnHierarchyActivated(go);
    return go;
}

// Links all the trees before activating the first, so an Awake in one tree already has the others
// in the world. The second loop skips a root that is gone or that an earlier hook has activated.
void World::AdoptRoots(std::vector<std::unique_ptr<GameObject>> roots) {
    std::vector<Ref<GameObject>> added;
    for (auto& r : roots) {
        ES_ASSERT(r && !r->_world, "AdoptRoots takes loose object trees");
        AttachTree(r.get());
        r->_parent = nullptr;
        r->_activeInHierarchy = false;
        r->_transform->MarkDirty();
        added.emplace_back(r.get());
        _roots.push_back(std::move(r));
    }
    for (auto& a : added)
        if (GameObject* go = a.Get(); go && go->_activeSelf && !go->_activeInHierarchy)
            OnHierarchyActivated(go);
}

// Hands the owning pointer to the caller, who decides when the object dies. Returns null when the
// list that should hold the object does not.
std::unique_ptr<GameObject> World::DetachObject(GameObject* go) {
    auto& list = go->_parent ? go->_parent->_children : _roots;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == go) {
            auto self = std::move(*it);
            list.erase(it);
            return self;
        }
    return nullptr;
}

GameObject* World::Find(std::string_view name, bool includeInactive) const {
    GameObject* found = nullptr;
    for (auto& r : _roots) {
        r->Walk(
            [&](GameObject* o) {
                // The walk is not cut short after a match, so the test of found keeps the first
                // one.
                if (!found && o->name == name) found = o;
            },
            includeInactive);
        if (found) return found;
    }
    return nullptr;
}

// ---- lifecycle ----------------------------------------------------------------------------------

void World::OnHierarchyActivated(GameObject* root) {
    // Step compares this counter with its value at the start of the frame to decide whether to top
    // up the block pool.
    ++_sceneChanges;
    // Mark the whole subtree first, so Awake sees a consistent hierarchy, then call parents first.
    std::vector<GameObject*> became;
    root->Walk(
        [&](GameObject* o) {
            // Relies on the parent being visited before its children: once the parent is marked
            // here, the child sees it as active.
            bool parentActive = !o->_parent || o->_parent->_activeInHierarchy;
            if (o->_activeSelf && parentActive && !o->_activeInHierarchy) {
                o->_activeInHierarchy = true;
                became.push_back(o);
            }
        },
        false);
    std::vector<Ref<Component>> comps;
    // Awake and OnEnable can add components, deactivate the object or destroy things. The loop
    // therefore goes over a copy made of Refs and leaves an object as soon as it is gone or
    // inactive.
    for (GameObject* o : became) {
        Ref<GameObject> keep(o);
        comps.clear();
        for (auto& c : o->_components)
            comps.emplace_back(c.get());
        for (auto& c : comps) {
            if (!keep || !o->_activeInHierarchy) break;
            if (Component* raw = c.Get()) ActivateComponent(raw);
        }
    }
}

// Awake runs even for a disabled behaviour, and once, because _awoken is set before the call. The
// enabled and active flags are read after it, since Awake may change them.
void World::ActivateComponent(Component* c) {
    ++_sceneChanges;
    auto* b = ComponentAs<Behaviour>(c);
    if (!b) return;
    if (!b->_awoken) {
        b->_awoken = true;
        Guarded(b, "Awake", [b] { b->Awake(); });
    }
    if (b->_enabled && b->gameObject()->_activeInHierarchy) DoEnable(b);
}

void World::OnHierarchyDeactivated(GameObject* root, bool destroying) {
    ++_sceneChanges;
    std::vector<GameObject*> became;
    root->Walk(
        [&](GameObject* o) {
            if (o->_activeInHierarchy) became.push_back(o);
        },
        true);
    // The whole subtree is marked inactive before the first OnDisable, so no hook sees it half
    // active.
    for (GameObject* o : became)
        o->_activeInHierarchy = false;
    for (GameObject* o : became)
        for (size_t i = 0; i < o->_components.size(); ++i)
            if (auto* b = ComponentAs<Behaviour>(o->_components[i].get())) {
                StopRoutines(b);
                DoDisable(b);
            }
}

// _enabledCalled pairs each OnEnable with one OnDisable, and repeated calls return at once. A
// behaviour that has not started is queued for Start and joins the lists after it; a started one
// joins them here.
void World::DoEnable(Behaviour* b) {
    if (b->_enabledCalled) return;
    b->_enabledCalled = true;
    Guarded(b, "OnEnable", [b] { b->OnEnable(); });
    if (!b->_enabledCalled) return; // disabled again inside OnEnable
    if (b->_started)
        AddToLists(b);
    else if (!b->_startQueued) {
        // Stops a second entry when the behaviour is disabled and enabled again before RunStarts.
        b->_startQueued = true;
        _pendingStart.emplace_back(b);
    }
}

void World::DoDisable(Behaviour* b) {
    if (!b->_enabledCalled) return;
    // The flag and the lists are cleared before the hook, so a disable from inside OnDisable does
    // nothing.
    b->_enabledCalled = false;
    RemoveFromLists(b);
    Guarded(b, "OnDisable", [b] { b->OnDisable(); });
}

// _listIndex[l] is the slot in list l, negative when absent, so a second call adds nothing. A type
// with hooks 3 (1 + 2) goes into the fixed and update lists but not the late one.
void World::AddToLists(Behaviour* b) {
    uint32_t hooks = b->Type().hooks;
    for (int l = 0; l < 3; ++l)
        if ((hooks & LIST_BITS[l]) && b->_listIndex[l] < 0) {
            b->_listIndex[l] = static_cast<int>(_lists[l].size());
            _lists[l].push_back(b);
        }
}

void World::RemoveFromLists(Behaviour* b) {
    for (int l = 0; l < 3; ++l)
        if (b->_listIndex[l] >= 0) {
            // The slot is nulled, not erased: RunList may be going through the list, and the
            // behaviours behind it have stored their slot numbers.
            _lists[l][b->_listIndex[l]] = nullptr;
            b->_listIndex[l] = -1;
            _listDirty[l] = true;
        }
}

void World::RunStarts() {
    if (_pendingStart.empty()) return;
    ++_sceneChanges;
    std::vector<Ref<Behaviour>> pending;
    // Swapped out before any hook runs, so a behaviour first enabled inside a Start waits for the
    // next RunStarts.
    pending.swap(_pendingStart);
    for (auto& r : pending) {
        Behaviour* b = r.Get();
        if (!b) continue;
        b->_startQueued = false;
        if (b->_started) continue;
        if (!b->_enabledCalled) continue; // re-queued on its next enable
        b->_started = true;
        Guarded(b, "Start", [b] { b->Start(); });
        // Start may have disabled it. Then DoEnable adds it to the lists later, because _started
        // is now set.
        if (r && b->_enabledCalled) AddToLists(b);
    }
}

void World::RunList(int l, const char* call) {
    auto& list = _lists[l];
    // The size is read on each turn, so a behaviour added by an earlier hook is still called in
    // this pass. Access by index survives the list growing.
    for (size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (!b) continue;
        switch (l) {
        case LIST_FIXED:
            Guarded(b, call, [b] { b->FixedUpdate(); });
            break;
        case LIST_UPDATE:
            Guarded(b, call, [b] { b->Update(); });
            break;
        default:
            Guarded(b, call, [b] { b->LateUpdate(); });
            break;
        }
    }
    // Closes the gaps and keeps the order: slots a, null, c become a, c, and the stored index of c
    // goes from 2 to 1.
    if (_listDirty[l]) {
        size_t w = 0;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]) {
                list[i]->_listIndex[l] = static_cast<int>(w);
                list[w++] = list[i];
            }
        list.resize(w);
        _listDirty[l] = false;
    }
}

// ---- the frame ----------------------------------------------------------------------------------

void World::Step(float unscaledDelta) {
    World* prev = gCurrent;
    gCurrent = this;
    const uint64_t changesAtStart = _sceneChanges;
    Time::frameCount += 1;
    Time::unscaledDeltaTime = unscaledDelta;
    Time::unscaledTime += unscaledDelta;
    // The cap applies before the scale: with a maximum of 0.1 and a scale of 2, a frame of 0.5
    // seconds advances time by 0.2. The unscaled clock is not capped.
    Time::deltaTime = std::min(unscaledDelta, Time::maximumDeltaTime) * Time::timeScale;
    Time::time += Time::deltaTime;

    RunStage(Stage::Input);
    // Runs before the fixed steps and updates, so what the input stage enables gets its Start
    // before its first per-frame hook.
    RunStarts();

    _fixedAccumulator += Time::deltaTime;
    float frameDelta = Time::deltaTime;
    // Lets a sum that rounding left just short of a full step count as one. The remainder can then
    // fall slightly below zero, which is corrected after the loop.
    const double eps = 1e-6;
    int steps = 0;
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over to the next
    // frame. At most 16 run in a frame, and a step of zero would never end the loop without the
    // second test.
    while (_fixedAccumulator + eps >= Time::fixedDeltaTime && Time::fixedDeltaTime > 0) {
        _fixedAccumulator -= Time::fixedDeltaTime;
        if (++steps > 16) { // never spiral: drop what is left
            _fixedAccumulator = 0;
            break;
        }
        // Code in a fixed step reads the fixed length from Time::deltaTime, so the frame's own
        // value is put back after each step.
        Time::deltaTime = Time::fixedDeltaTime;
        Time::inFixedTimeStep = true;
        Time::fixedTime += Time::fixedDeltaTime;
        FixedStep();
        Time::inFixedTimeStep = false;
        Time::deltaTime = frameDelta;
    }
    if (_fixedAccumulator < 0) _fixedAccumulator = 0;

    RunList(LIST_UPDATE, "Update");
    // Timers and routines run between Update and LateUpdate, so LateUpdate, the camera stage and
    // rendering see their changes in the same frame.
    RunTimers();
    ResumeRoutines(WaitKind::Seconds);
    RunStage(Stage::Animators);
    RunStage(Stage::Tweens);
    RunStage(Stage::Particles);
    RunList(LIST_LATE, "LateUpdate");
    RunStage(Stage::CameraRig);
    RunStage(Stage::Render);
    ResumeRoutines(WaitKind::EndOfFrame);
    // Immediate Destroy calls from earlier in the frame take effect here, after rendering.
    // Compaction follows, because it shifts the indexes that the routine and timer loops use.
    ProcessDestroys(false);
    CompactRoutines();
    // A frame that built or spawned tops the block pool up, so that the frames of play after it
    // find their blocks there.
    if (_sceneChanges != changesAtStart) BlockPool::KeepRoom();
    gCurrent = prev ? prev : this;
}

void World::FixedStep() {
    // Hooks come before the physics stages and waiting routines after them, so a routine resumed
    // here sees the result of the step.
    RunList(LIST_FIXED, "FixedUpdate");
    RunStage(Stage::PhysicsTweens);
    RunStage(Stage::Physics);
    ResumeRoutines(WaitKind::FixedUpdate);
}

World::StageId World::AddStage(Stage stage, std::function<void()> fn, int order) {
    auto& list = _stages[static_cast<int>(stage)];
    StageEntry e{_nextStage++, order, std::move(fn)};
    // Finds the place after entries of equal order, so those run in the order they were added:
    // adding orders 0, 10 and 0 gives the first 0, the second 0, then 10.
    auto it = std::upper_bound(list.begin(), list.end(), order,
                               [](int o, const StageEntry& s) { return o < s.order; });
    list.insert(it, std::move(e));
    return _nextStage - 1;
}

void World::RemoveStage(StageId id) {
    for (auto& list : _stages)
        std::erase_if(list, [id](const StageEntry& e) { return e.id == id; });
}

void World::RunStage(Stage s) {
    auto& list = _stages[static_cast<int>(s)];
    for (size_t i = 0; i < list.size(); ++i) {
        auto fn = list[i].fn; // a stage may add or remove stages
        Guarded(nullptr, "engine stage", fn);
    }
}

// ---- routines -----------------------------------------------------------------------------------

RoutineHandle World::StartRoutine(Behaviour* owner, Routine routine) {
    // The routine runs up to its first wait before this returns, so it may already be over when
    // the caller gets the handle. Its id then matches no live entry.
    auto h = routine.Release();
    if (!h) return {};
    RoutineEntry e{_nextRoutine++, Ref<Behaviour>(owner), h};
    _routines.push_back(e);
    uint64_t id = e.id;
    RunRoutine(_routines.size() - 1);
    return {id};
}

// Callers keep the id across a resume or kill, since pointers into the vector are lost when it
// grows.
World::RoutineEntry* World::FindRoutine(uint64_t id, size_t* index) {
    for (size_t i = 0; i < _routines.size(); ++i)
        if (_routines[i].id == id && !_routines[i].dead) {
            if (index) *index = i;
            return &_routines[i];
        }
    return nullptr;
}

void World::RunRoutine(size_t index) {
    RoutineEntry* e = &_routines[index];
    uint64_t id = e->id;
    Behaviour* owner = e->owner.Get();
    if (!owner || !owner->gameObject()->_activeInHierarchy) {
        KillRoutine(index);
        return;
    }
    auto h = e->handle;
    // A routine that suspends without setting a wait stays at None, which ResumeRoutines treats
    // like NextFrame.
    h.promise().state.wait = WaitKind::None;
    bool ok = Guarded(owner, "routine", [&h] { h.resume(); });
    // The resumed code can start routines and so move the entries, or stop this one, so it is
    // looked up again.
    e = FindRoutine(id, &index);
    if (!e) return; // stopped from inside
    if (!ok || h.done()) {
        uint64_t parent = e->parent;
        KillRoutine(index);
        if (parent) {
            size_t pi;
            if (RoutineEntry* p = FindRoutine(parent, &pi)) {
                // With its child finished, the parent is resumed within the same call instead of a
                // frame later.
                p->waitingOn = 0;
                if (ok)
                    RunRoutine(pi);
                else
                    KillRoutine(pi);
            }
        }
        return;
    }
    auto& st = h.promise().state;
    if (st.wait == WaitKind::Child && st.child) {
        auto child = Routine::Handle::from_address(st.child.address());
        // The child's own entry now holds its handle, so the parent's state lets go of it.
        st.child = {};
        RoutineEntry c{_nextRoutine++, e->owner, child, id};
        // The link goes both ways: waitingOn blocks the parent, and the child's parent id tells
        // which routine to resume. It is written before push_back, which may move the entry that e
        // points to.
        e->waitingOn = c.id;
        _routines.push_back(c);
        RunRoutine(_routines.size() - 1);
    }
}

// Ends a routine and the child it waits on, the child first. The entry stays in place, marked
// dead, so that indexes hold until CompactRoutines. Everything needed from it is copied before the
// nested kill.
void World::KillRoutine(size_t index) {
    RoutineEntry& e = _routines[index];
    if (e.dead) return;
    e.dead = true;
    uint64_t child = e.waitingOn;
    auto h = e.handle;
    e.handle = {};
    if (child) {
        size_t ci;
        if (FindRoutine(child, &ci)) KillRoutine(ci);
    }
    if (h) h.destroy();
}

void World::StopRoutine(RoutineHandle handle) {
    size_t i;
    if (!FindRoutine(handle.id, &i)) return;
    // Stopping a child also stops the routine waiting for it.
    uint64_t parent = _routines[i].parent;
    KillRoutine(i);
    // When A waits on B and B on C, stopping C ends C, then B, then A.
    while (parent) {
        size_t pi;
        if (!FindRoutine(parent, &pi)) break;
        parent = _routines[pi].parent;
        KillRoutine(pi);
    }
}

void World::StopRoutines(const Behaviour* owner) {
    for (size_t i = 0; i < _routines.size(); ++i)
        if (!_routines[i].dead && _routines[i].owner.Get() == owner) KillRoutine(i);
}

void World::ResumeRoutines(WaitKind phase) {
    // Routines started during this phase have already run to their first wait, so the fixed count
    // leaves them out.
    size_t count = _routines.size();
    int64_t frame = Time::frameCount;
    for (size_t i = 0; i < count && i < _routines.size(); ++i) {
        RoutineEntry& e = _routines[i];
        // A routine blocked on a child is resumed by RunRoutine when the child ends.
        if (e.dead || e.waitingOn) continue;
        Behaviour* owner = e.owner.Get();
        // Routines of an inactive object are ended, not paused, so activating it again does not
        // continue them.
        if (!owner || !owner->gameObject()->_activeInHierarchy) {
            KillRoutine(i);
            continue;
        }
        const RoutineState& st = e.handle.promise().state;
        bool ready = false;
        switch (phase) {
        // With frameRequested at 10, nothing is ready before frame 11, even if its time has
        // passed. The 1e-9 absorbs rounding in the summed clock.
        case WaitKind::Seconds: // the per-frame routine phase
            if (st.wait == WaitKind::Seconds)
                ready = frame > st.frameRequested && Time::time + 1e-9 >= st.until;
            else if (st.wait == WaitKind::RealSeconds)
                ready = frame > st.frameRequested && Time::unscaledTime + 1e-9 >= st.until;
            else if (st.wait == WaitKind::NextFrame || st.wait == WaitKind::None)
                ready = frame > st.frameRequested;
            break;
        case WaitKind::EndOfFrame:
            ready = st.wait == WaitKind::EndOfFrame;
            break;
        case WaitKind::FixedUpdate:
            ready = st.wait == WaitKind::FixedUpdate;
            break;
        default:
            break;
        }
        if (ready) RunRoutine(i);
    }
}

void World::CompactRoutines() {
    std::erase_if(_routines, [](const RoutineEntry& e) { return e.dead; });
    // Timers whose owner is gone are dropped here too, dead or not.
    std::erase_if(_timers, [](const TimerEntry& t) { return t.dead || !t.owner; });
}

// ---- timers -------------------------------------------------------------------------------------

void World::AddTimer(Behaviour* owner, std::string_view message, float delay, float interval) {
    ES_ASSERT(owner->Type().FindMessage(message), "Invoke names '" + std::string(message) + "', which " +
                                                      owner->Type().name +
                                                      " does not declare with Reflector::Message");
    // A negative delay counts as zero. The stored frame keeps the timer from firing in the frame
    // that set it.
    _timers.push_back({Ref<Behaviour>(owner), std::string(message), Time::time + std::max(0.0f, delay),
                       interval, Time::frameCount});
}

void World::CancelTimers(const Behaviour* owner, std::string_view message, bool all) {
    // Marked, not erased, because a message called from RunTimers may cancel timers during that
    // loop.
    for (auto& t : _timers)
        if (t.owner.Get() == owner && (all || t.message == message)) t.dead = true;
}

bool World::HasTimer(const Behaviour* owner, std::string_view message) const {
    for (auto& t : _timers)
        if (!t.dead && t.owner.Get() == owner && (message.empty() || t.message == message)) return true;
    return false;
}

void World::RunTimers() {
    size_t count = _timers.size();
    for (size_t i = 0; i < count && i < _timers.size(); ++i) {
        TimerEntry& t = _timers[i];
        if (t.dead) continue;
        Behaviour* owner = t.owner.Get();
        if (!owner) {
            t.dead = true;
            continue;
        }
        if (Time::frameCount <= t.frameRequested || Time::time + 1e-9 < t.due) continue;
        // Counts from the last due time, not from now, so the rhythm does not drift: due at 1.0
        // with interval 0.5 and called at 1.02, it is next due at 1.5. A late timer catches up by
        // one call a frame. This is settled before the message runs, as t may dangle afterwards.
        if (t.interval > 0)
            t.due += t.interval;
        else
            t.dead = true;
        std::string msg = t.message; // the vector may grow while it runs
        Guarded(owner, msg.c_str(), [owner, &msg] { owner->CallMessage(msg); });
    }
}

// ---- destruction --------------------------------------------------------------------------------

void Destroy(Object* target, float delay) {
    if (!target) return;
    // The target's own world handles the request, whichever world is current.
    World* w = nullptr;
    if (auto* go = dynamic_cast<GameObject*>(target))
        w = go->world();
    else if (auto* c = dynamic_cast<Component*>(target))
        w = c->gameObject() ? c->gameObject()->world() : nullptr;
    ES_ASSERT(w, "Destroy was called on a template object; templates belong to the resources");
    w->Destroy(target, delay);
}

void World::Destroy(Object* target, float delay) {
    if (!target) return;
    ES_ASSERT(!dynamic_cast<Transform*>(target), "a Transform cannot be destroyed; destroy its GameObject");
    // Only the queueing happens here; hooks and removal wait for ProcessDestroys. A delayed target
    // is not marked until it is destroyed.
    if (delay <= 0) target->_destroying = true;
    _destroys.push_back({Ref<Object>(target), Time::time + std::max(0.0f, delay)});
}

void World::ProcessDestroys(bool all) {
    // OnDisable and OnDestroy can call Destroy again, so rounds repeat until nothing is due, 64 at
    // most. With all set, delays are ignored.
    for (int round = 0; round < 64 && !_destroys.empty(); ++round) {
        Scratch<Ref<Object>> due;
        for (auto& d : _destroys)
            if (all || d.due <= Time::time + 1e-9) due->push_back(d.target);
        if (due->empty()) break;
        // Due entries leave the queue before any hook runs, since hooks may add to it. A target
        // queued twice is gone by its second turn, and its Ref then gives null.
        std::erase_if(_destroys, [&](const PendingDestroy& d) { return all || d.due <= Time::time + 1e-9; });
        for (auto& r : due)
            if (Object* o = r.Get()) DestroyNow(o);
    }
}

void World::DestroyNow(Object* target) {
    ++_sceneChanges;
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        Ref<GameObject> keep(go);
        // The order for a tree is: mark every object walked, run OnDisable, run OnDestroy, then
        // free it. The marks come first, so the hooks can tell that the tree is going.
        go->Walk([](GameObject* o) { o->_destroying = true; });
        if (go->_activeInHierarchy) OnHierarchyDeactivated(go, true);
        std::vector<Ref<Behaviour>> awoken;
        go->Walk([&](GameObject* o) {
            // A behaviour whose Awake never ran gets no OnDestroy. The list is gathered first
            // because the hooks may change the tree.
            for (auto& c : o->_components)
                if (auto* b = ComponentAs<Behaviour>(c.get()); b && b->_awoken) awoken.emplace_back(b);
        });
        for (auto& r : awoken)
            if (Behaviour* b = r.Get()) {
                StopRoutines(b);
                Guarded(b, "OnDestroy", [b] { b->OnDestroy(); });
            }
        if (!keep) return;
        // Taken out of its parent's list before it is freed, so the list no longer holds it while
        // destructors run.
        auto owned = DetachObject(go);
        owned.reset();
        return;
    }
    auto* c = dynamic_cast<Component*>(target);
    if (!c) return;
    GameObject* go = c->gameObject();
    if (auto* b = ComponentAs<Behaviour>(c)) {
        Ref<Behaviour> keep(b);
        StopRoutines(b);
        // Does nothing when OnEnable is not in effect, so a behaviour that was already disabled
        // gets no second OnDisable.
        DoDisable(b);
        if (b->_awoken && keep) Guarded(b, "OnDestroy", [b] { b->OnDestroy(); });
        if (!keep) return;
    }
    auto& comps = go->_components;
    for (auto it = comps.begin(); it != comps.end(); ++it)
        if (it->get() == c) {
            // Moved out first, so the component is destroyed at the end of this block, after the
            // list has been updated.
            auto owned = std::move(*it);
            comps.erase(it);
            ++GameObject::s_componentsVersion;
            break;
        }
}

void World::Clear() {
    // This only queues the roots, so _roots does not change under the loop. ProcessDestroys then
    // runs the hooks, and the start queue and lists are emptied last because hooks may have added
    // to them.
    for (auto& r : _roots)
        Destroy(r.get());
    ProcessDestroys(true);
    _roots.clear();
    _pendingStart.clear();
    for (auto& l : _lists)
        l.clear();
}

void World::Quit() {
    _quitting = true;
    std::vector<Ref<Behaviour>> all;
    for (auto& r : _roots)
        r->Walk([&](GameObject* o) {
            for (auto& c : o->_components)
                if (auto* b = ComponentAs<Behaviour>(c.get()); b && b->_awoken) all.emplace_back(b);
        });
    // The quit hooks all run before Clear destroys the first object, so each can still reach the
    // others.
    for (auto& r : all)
        if (Behaviour* b = r.Get()) Guarded(b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); });
    Clear();
}

} // namespace es
