/*
 * Plays an AnimatorController: keeps a current state, an outgoing one while a cross-fade lasts,
 * and this animator's own parameter values, and writes the blended pose to the transforms. Advance
 * is one step: it lets TryTransitions pick a state, moves the clocks, sends crossed events through
 * FireEvents and ends in WritePose. Ready has to succeed before parameters or states are touched.
 * _treeWeights is scratch space, valid for the blend state last passed to TreeWeights.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimatorSystem.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/ValueCheck.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace es {

using Ctrl = AnimatorController;

void Animator::Reflect(Reflector<Animator>& r) {
    r.Field("controller", &Animator::controller);
    r.Field("speed", &Animator::speed);
}

namespace {
const char* TypeName(Ctrl::ParamType t) {
    switch (t) {
    case Ctrl::ParamType::Float:
        return "float";
    case Ctrl::ParamType::Int:
        return "int";
    case Ctrl::ParamType::Bool:
        return "bool";
    default:
        return "trigger";
    }
}
} // namespace

// ---- setup --------------------------------------------------------------------------------------

void Animator::Awake() {
    Ready();
}

void Animator::OnEnable() {
    _system = &gameObject()->world()->Service<AnimatorSystem>();
    _system->Add(this);
}

void Animator::OnDisable() {
    if (_system) _system->Remove(this);
}

// Binds lazily: a controller that was assigned or swapped is noticed at the next call, because its
// pointer differs from _bound. Parameters then go back to the controller's defaults and its
// default state starts without a fade. With no controller set it returns false and the setters do
// nothing.
bool Animator::Ready() {
    if (!controller) return false;
    if (controller.get() == _bound) return true;
    _bound = controller.get();
    _params.assign(controller->parameters.size(), Param{});
    _paramIds.resize(_params.size());
    for (size_t i = 0; i < _params.size(); ++i) {
        const auto& p = controller->parameters[i];
        _paramIds[i] = StringToHash(p.name);
        _params[i].f = p.defaultFloat;
        _params[i].i = p.defaultInt;
        _params[i].b = p.defaultBool;
    }
    Rebind();
    _previous = {};
    StartState(controller->defaultState, 0);
    return true;
}

// Resolves the clips' track paths to transforms once, so that WritePose can work with indices.
// Tracks of different clips that move the same object share one Bone, which lets their values be
// blended. The entries of b.bones run parallel to clip->tracks.
void Animator::Rebind() {
    _bones.clear();
    _bindings.clear();
    if (!controller) return;
    auto bind = [&](const AnimationClip* clip) {
        if (!clip || BindingOf(clip)) return;
        ClipBinding b{clip, {}};
        for (auto& tr : clip->tracks) {
            Transform* t = tr.path.empty() ? transform() : transform()->Find(tr.path);
            if (!t) {
                std::string key = "path:" + tr.path;
                if (std::find(_warned.begin(), _warned.end(), key) == _warned.end()) {
                    _warned.push_back(key);
                    Log::Warning("Animator on " + gameObject()->Path() + ": clip " + clip->resourcePath +
                                 " animates \"" + tr.path + "\", which is no object below it");
                }
                // A missing object still takes a slot, or the later tracks would be matched to the
                // wrong bones.
                b.bones.push_back(-1);
                continue;
            }
            int index = -1;
            for (size_t i = 0; i < _bones.size(); ++i)
                if (_bones[i].t.Get() == t) index = static_cast<int>(i);
            if (index < 0) {
                // The placement at bind time becomes the rest pose, which WritePose mixes in where
                // the playing clips leave part of the weight unused.
                Bone bone;
                bone.t = t;
                bone.restPosition = t->localPosition();
                bone.restRotation = t->localRotation();
                bone.restScale = t->localScale();
                _bones.push_back(bone);
                index = static_cast<int>(_bones.size()) - 1;
            }
            b.bones.push_back(index);
        }
        _bindings.push_back(std::move(b));
    };
    for (auto& st : controller->states) {
        bind(st.clip.get());
        for (auto& m : st.motions)
            bind(m.clip.get());
    }
    _active.reserve(16);
    _treeWeights.reserve(16);
}

const Animator::ClipBinding* Animator::BindingOf(const AnimationClip* clip) const {
    for (auto& b : _bindings)
        if (b.clip == clip) return &b;
    return nullptr;
}

// ---- parameters ---------------------------------------------------------------------------------

int Animator::ParamIndex(const std::string& name, Ctrl::ParamType type) const {
    // An unknown name or a wrong type gives -1, which callers treat as nothing to do. It is logged
    // once per animator and problem, as the setters may run every frame.
    if (!controller) return -1;
    int i = controller->FindParameter(name);
    std::string problem;
    if (i < 0)
        problem = "has no parameter \"" + name + "\"";
    else if (controller->parameters[i].type != type)
        problem = "parameter \"" + name + "\" is a " + TypeName(controller->parameters[i].type) + ", not a " +
                  TypeName(type);
    if (problem.empty()) return i;
    if (std::find(_warned.begin(), _warned.end(), problem) == _warned.end()) {
        _warned.push_back(problem);
        Log::Warning("Animator on " + gameObject()->Path() + ": " + controller->resourcePath + " " + problem +
                     " (ignored)");
    }
    return -1;
}

void Animator::SetTrigger(const std::string& name) {
    if (!Ready()) return;
    if (int i = ParamIndex(name, Ctrl::ParamType::Trigger); i >= 0) _params[i].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (!Ready()) return;
    if (int i = ParamIndex(name, Ctrl::ParamType::Trigger); i >= 0) _params[i].b = false;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (!Ready()) return;
    if (int i = ParamIndex(name, Ctrl::ParamType::Bool); i >= 0) _params[i].b = value;
}
// The getters are const and cannot bind, so until a swapped controller is bound they return false
// or zero instead of reading the old parameter list.
bool Animator::GetBool(const std::string& name) const {
    int i = controller.get() == _bound ? ParamIndex(name, Ctrl::ParamType::Bool) : -1;
    return i >= 0 && _params[i].b;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (!Ready()) return;
    if (int i = ParamIndex(name, Ctrl::ParamType::Int); i >= 0) _params[i].i = value;
}
int Animator::GetInteger(const std::string& name) const {
    int i = controller.get() == _bound ? ParamIndex(name, Ctrl::ParamType::Int) : -1;
    return i >= 0 ? _params[i].i : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (!Ready()) return;
    if (int i = ParamIndex(name, Ctrl::ParamType::Float);
        i >= 0 && AcceptValue(*this, name.c_str(), value, -INFINITY, INFINITY, _params[i].f)) {
        _params[i].f = value;
        _params[i].velocity = 0;
    }
}
namespace {
// Parameter names by StringToHash id.
std::vector<std::string>& HashedNames() {
    static std::vector<std::string> names;
    return names;
}
} // namespace

// An id is the name's index in a table shared by all animators: the first name asked for gets 0,
// the next new one 1. Ids therefore do not collide, but they depend on the order of calls and mean
// nothing in another run.
int Animator::StringToHash(std::string_view name) {
    auto& names = HashedNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    names.emplace_back(name);
    return static_cast<int>(names.size()) - 1;
}

int Animator::ParamIndex(int id, Ctrl::ParamType type) const {
    for (size_t i = 0; i < _paramIds.size(); ++i)
        if (_paramIds[i] == id)
            return controller->parameters[i].type == type ? static_cast<int>(i)
                                                          : ParamIndex(controller->parameters[i].name, type);
    // Not a parameter of this controller: the by-name lookup reports it once.
    const auto& names = HashedNames();
    return id >= 0 && id < static_cast<int>(names.size()) ? ParamIndex(names[id], type) : -1;
}

void Animator::SetFloat(int id, float target, float dampTime, float deltaTime) {
    if (!Ready()) return;
    if (int i = ParamIndex(id, Ctrl::ParamType::Float); i >= 0) DampFloat(i, target, dampTime, deltaTime);
}

void Animator::SetFloat(const std::string& name, float target, float dampTime, float deltaTime) {
    if (!Ready()) return;
    if (int i = ParamIndex(name, Ctrl::ParamType::Float); i >= 0) DampFloat(i, target, dampTime, deltaTime);
}

// Moves parameter i towards the target, keeping its velocity between calls. From 0 at rest to 1
// with dampTime 0.2 and deltaTime 0.02, omega is 10, x 0.2 and decay 0.819; change is -1 and temp
// -0.2, so the value becomes 1 - 1.2 * 0.819 = 0.017 and the velocity 1.64.
void Animator::DampFloat(int i, float target, float dampTime, float deltaTime) {
    if (!AcceptValue(*this, controller->parameters[i].name.c_str(), target, -INFINITY, INFINITY, _params[i].f))
        return;
    Param& p = _params[i];
    if (dampTime <= 0 || deltaTime <= 0) {
        if (dampTime <= 0) {
            p.f = target;
            p.velocity = 0;
        }
        return;
    }
    // Critically damped spring (the usual SmoothDamp): no overshoot from rest.
    float omega = 2.0f / dampTime;
    float x = omega * deltaTime;
    // A rational approximation of exp(-x). It stays between 0 and 1 for positive x, so a long
    // frame cannot make the spring blow up.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = p.f - target;
    float temp = (p.velocity + omega * change) * deltaTime;
    p.velocity = (p.velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    if ((target - p.f > 0) == (out > target)) { // would pass the target
        out = target;
        p.velocity = 0;
    }
    p.f = out;
}
float Animator::GetFloat(const std::string& name) const {
    int i = controller.get() == _bound ? ParamIndex(name, Ctrl::ParamType::Float) : -1;
    return i >= 0 ? _params[i].f : 0.0f;
}

// ---- states -------------------------------------------------------------------------------------

void Animator::StartState(int state, float fade) {
    // The outgoing state moves to _previous and goes on playing while it fades out. A fade still
    // running is cut short, since there is one _previous. Without a fade, or with nothing playing,
    // the change is immediate.
    if (fade > 0 && _current.state >= 0) {
        _previous = _current;
        _fade = 0;
        _fadeTime = fade;
    } else {
        _previous = {};
    }
    _current = {state, 0, false};
    ++_playSerial;
}

void Animator::Play(const std::string& stateName) {
    CrossFade(stateName, 0);
}

void Animator::CrossFade(const std::string& stateName, float duration) {
    if (!Ready()) return;
    int s = controller->FindState(stateName);
    if (s < 0) {
        std::string problem = "has no state \"" + stateName + "\"";
        if (std::find(_warned.begin(), _warned.end(), problem) == _warned.end()) {
            _warned.push_back(problem);
            Log::Warning("Animator on " + gameObject()->Path() + ": " + controller->resourcePath + " " +
                         problem);
        }
        return;
    }
    StartState(s, duration);
}

const std::string& Animator::GetCurrentStateName() const {
    static const std::string none;
    if (!controller || controller.get() != _bound || _current.state < 0) return none;
    return controller->states[_current.state].name;
}

bool Animator::IsInState(const std::string& stateName) const {
    return GetCurrentStateName() == stateName;
}

float Animator::GetCurrentStateNormalizedTime() const {
    if (!controller || controller.get() != _bound || _current.state < 0) return 0;
    return _current.time / StateLength(_current.state);
}

float Animator::StateLength(int state) const {
    const auto& st = controller->states[state];
    if (st.clip) return st.clip->length;
    auto* self = const_cast<Animator*>(this);
    self->TreeWeights(st);
    float len = 0;
    for (size_t i = 0; i < st.motions.size(); ++i)
        len += _treeWeights[i] * st.motions[i].clip->length;
    return len > 0 ? len : 1.0f;
}

void Animator::TreeWeights(const Ctrl::State& st) {
    const size_t n = st.motions.size();
    _treeWeights.assign(n, 0.0f);
    Vec2 p(_params[st.paramX].f, _params[st.paramY].f);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) p = Vec2(0); // the setters refuse these; kept safe
    if (n == 1) {
        _treeWeights[0] = 1;
        return;
    }
    if (st.blend == Ctrl::BlendType::FreeformCartesian2D) {
        // Gradient band interpolation: each motion's influence falls off linearly towards every other.
        float sum = 0;
        // With motions at (0, 0) and (1, 0) and the point at (0.25, 0), the first gets 1 - 0.25 =
        // 0.75 and the second 1 - 0.75 = 0.25. The minimum lets the strongest rival set a motion's
        // limit.
        for (size_t i = 0; i < n; ++i) {
            Vec2 pi = st.motions[i].position;
            float h = 1;
            for (size_t j = 0; j < n; ++j) {
                if (j == i) continue;
                Vec2 pij = st.motions[j].position - pi;
                float d = glm::dot(pij, pij);
                if (d <= 0) continue;
                h = std::min(h, 1 - glm::dot(p - pi, pij) / d);
            }
            _treeWeights[i] = std::max(0.0f, h);
            sum += _treeWeights[i];
        }
        if (sum > 0) {
            for (auto& w : _treeWeights)
                w /= sum;
        } else {
            _treeWeights[0] = 1;
        }
        return;
    }
    // Simple directional: the two motions whose directions enclose the point, plus the centre one.
    int centre = -1;
    for (size_t i = 0; i < n; ++i)
        if (glm::dot(st.motions[i].position, st.motions[i].position) < 1e-10f && centre < 0)
            centre = static_cast<int>(i);
    if (glm::dot(p, p) < 1e-10f) {
        if (centre >= 0)
            _treeWeights[centre] = 1;
        else
            for (auto& w : _treeWeights)
                w = 1.0f / static_cast<float>(n);
        return;
    }
    float a = std::atan2(p.y, p.x);
    // lo is the nearest motion clockwise of the point, hi the nearest anticlockwise. A motion
    // exactly in the point's direction becomes both.
    int lo = -1, hi = -1;
    float loGap = 1e9f, hiGap = 1e9f;
    for (size_t i = 0; i < n; ++i) {
        if (static_cast<int>(i) == centre) continue;
        Vec2 v = st.motions[i].position;
        float d = std::atan2(v.y, v.x) - a;
        // Brings the difference into (-PI, PI], so that 170 and -170 degrees count as 20 apart and
        // not 340.
        while (d > PI)
            d -= 2 * PI;
        while (d <= -PI)
            d += 2 * PI;
        if (d <= 0 && -d < loGap) loGap = -d, lo = static_cast<int>(i);
        if (d >= 0 && d < hiGap) hiGap = d, hi = static_cast<int>(i);
    }
    if (lo < 0) lo = hi;
    if (hi < 0) hi = lo;
    if (lo < 0) { // no motion has a direction: the centre one, or the first
        _treeWeights[centre >= 0 ? centre : 0] = 1;
        return;
    }
    Vec2 vi = st.motions[lo].position, vj = st.motions[hi].position;
    float wi = 0, wj = 0;
    float det = vi.x * vj.y - vi.y * vj.x;
    if (lo == hi || std::fabs(det) < 1e-8f) {
        wi = std::clamp(glm::dot(p, vi) / glm::dot(vi, vi), 0.0f, 1.0f);
    } else {
        // Solves p = wi * vi + wj * vj. With vi = (1, 0), vj = (0, 1) and p = (0.25, 0.5), det is
        // 1, wi 0.25 and wj 0.5; a centre motion then gets the remaining 0.25.
        wi = std::max(0.0f, (p.x * vj.y - p.y * vj.x) / det);
        wj = std::max(0.0f, (vi.x * p.y - vi.y * p.x) / det);
    }
    float s = wi + wj;
    if (centre >= 0 && s <= 1) {
        _treeWeights[centre] = 1 - s;
    } else if (s > 0) {
        wi /= s;
        wj /= s;
    } else {
        wi = 1;
    }
    _treeWeights[lo] += wi;
    if (hi != lo) _treeWeights[hi] += wj;
}

// ---- the frame ----------------------------------------------------------------------------------

bool Animator::ConditionsHold(const Ctrl::Transition& t, float normalized) const {
    // Exit time is in laps of the state and not wrapped: 0.9 holds from 90 % of the first lap on,
    // later laps included. All conditions must hold, so a transition without conditions passes.
    if (t.hasExitTime && normalized < t.exitTime) return false;
    for (auto& c : t.conditions) {
        const Param& p = _params[c.parameter];
        bool isInt = controller->parameters[c.parameter].type == Ctrl::ParamType::Int;
        float v = isInt ? static_cast<float>(p.i) : p.f;
        bool ok = false;
        switch (c.mode) {
        case Ctrl::ConditionMode::If:
            ok = p.b;
            break;
        case Ctrl::ConditionMode::IfNot:
            ok = !p.b;
            break;
        case Ctrl::ConditionMode::Greater:
            ok = v > c.threshold;
            break;
        case Ctrl::ConditionMode::Less:
            ok = v < c.threshold;
            break;
        case Ctrl::ConditionMode::Equals:
            ok = p.i == static_cast<int>(std::lround(c.threshold));
            break;
        case Ctrl::ConditionMode::NotEqual:
            ok = p.i != static_cast<int>(std::lround(c.threshold));
            break;
        }
        if (!ok) return false;
    }
    return true;
}

// Takes at most one transition, the first that holds in controller order, with those from any
// state (from == -1) tried before the current state's own. While a fade runs none is taken, and
// waiting triggers stay set.
bool Animator::TryTransitions() {
    if (_previous.state >= 0 || _current.state < 0) return false;
    float normalized = _current.time / StateLength(_current.state);
    for (int pass = 0; pass < 2; ++pass) {
        for (auto& t : controller->transitions) {
            if (pass == 0 ? t.from != -1 : t.from != _current.state) continue;
            // Otherwise a lasting condition, such as a bool left true, would restart the state
            // over and over.
            if (t.from == -1 && t.to == _current.state && !t.canTransitionToSelf) continue;
            if (!ConditionsHold(t, normalized)) continue;
            // Triggers are used up once the whole transition holds, so one that fails on another
            // condition leaves them for later.
            for (auto& c : t.conditions)
                if (controller->parameters[c.parameter].type == Ctrl::ParamType::Trigger)
                    _params[c.parameter].b = false;
            StartState(t.to, t.duration);
            return true;
        }
    }
    return false;
}

// Sends the events in (from, to]. Leaving out from keeps an event on a frame boundary from firing
// twice; inclusive adds it back for a state's first step, so that an event at time 0 is sent.
// Playing backwards sends none.
void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool inclusive) {
    if (clip.events.empty() || to < from) return;
    const float len = clip.length;
    const uint32_t serial = _playSerial;
    auto crosses = [&](float at) { return (at > from || (inclusive && at >= from)) && at <= to; };
    auto send = [&](const std::string& name) {
        if (!gameObject()->SendMessageUpwards(name)) {
            // Looked for without forming the text: an unhandled event fires on every loop.
            constexpr std::string_view TAG = "event:";
            auto same = [&](const std::string& w) {
                return w.size() == TAG.size() + name.size() && w.starts_with(TAG) && w.ends_with(name);
            };
            if (std::none_of(_warned.begin(), _warned.end(), same)) {
                _warned.push_back(std::string(TAG) + name);
                Log::Warning("Animator on " + gameObject()->Path() + ": nothing handles the event \"" + name +
                             "\" of " + clip.resourcePath);
            }
        }
        // A receiver may have moved the animator elsewhere: this state fires nothing more.
        return _playSerial == serial && controller.get() == _bound;
    };
    if (!clip.loop) {
        for (auto& e : clip.events)
            if (crosses(e.time) && !send(e.name)) return;
        return;
    }
    // Event times repeat every lap. With length 1, from 0.9 and to 1.2, laps 0 and 1 are tried,
    // and an event at 0.1 is found at 1 + 0.1 = 1.1.
    long first = static_cast<long>(std::floor(from / len));
    long last = static_cast<long>(std::floor(to / len));
    if (last - first > 100) first = last - 100; // a huge step does not replay every lap
    for (long k = first; k <= last; ++k)
        for (auto& e : clip.events)
            if (crosses(static_cast<float>(k) * len + e.time) && !send(e.name)) return;
}

void Animator::Collect(const Playing& p, float weight) {
    if (weight <= 0 || p.state < 0) return;
    const auto& st = controller->states[p.state];
    // A looping clip wraps; others hold their last frame past the end. Times below 0 count as 0.
    auto clipTime = [](const AnimationClip& c, float t) {
        return c.loop ? std::fmod(std::max(0.0f, t), c.length) : std::clamp(t, 0.0f, c.length);
    };
    if (st.clip) {
        _active.push_back({st.clip.get(), clipTime(*st.clip, p.time), weight});
        return;
    }
    float len = StateLength(p.state); // also fills _treeWeights
    // The motions share a phase rather than a time, so cycles of different length stay in step:
    // halfway through, a 1 s clip is at 0.5 and a 2 s clip at 1.0.
    float norm = p.time / len;
    for (size_t i = 0; i < st.motions.size(); ++i) {
        if (_treeWeights[i] <= 0) continue;
        const AnimationClip& c = *st.motions[i].clip;
        _active.push_back({&c, clipTime(c, norm * c.length), weight * _treeWeights[i]});
    }
}

// Sums weighted values per bone over the active clips, then writes the results. Weight that a
// bone's property did not receive goes to its rest pose: a clip of weight 0.25 placing a bone at x
// = 4, with rest at 0, moves it to 1. Properties that no active clip animates are left unwritten.
void Animator::WritePose() {
    _active.clear();
    float wPrev = 0;
    // StartState sets _previous together with a fade time above 0, so the division is valid. At
    // 0.1 s of 0.4 the outgoing state weighs 0.75 and the current one 0.25.
    if (_previous.state >= 0) wPrev = 1 - std::clamp(_fade / _fadeTime, 0.0f, 1.0f);
    Collect(_current, 1 - wPrev);
    Collect(_previous, wPrev);
    if (_active.empty()) return;
    for (auto& b : _bones) {
        b.pos = b.scale = Vec3(0);
        b.rot = Vec4(0);
        b.wPos = b.wRot = b.wScale = 0;
    }
    float total = 0;
    for (auto& w : _active) {
        total += w.weight;
        const ClipBinding* binding = BindingOf(w.clip);
        if (!binding) continue;
        for (size_t i = 0; i < w.clip->tracks.size(); ++i) {
            int bi = binding->bones[i];
            if (bi < 0) continue;
            Bone& b = _bones[bi];
            const auto& tr = w.clip->tracks[i];
            switch (tr.property) {
            case AnimationClip::Property::Position:
                b.pos += w.clip->SampleVector(tr, w.time) * w.weight;
                b.wPos += w.weight;
                break;
            case AnimationClip::Property::Scale:
                b.scale += w.clip->SampleVector(tr, w.time) * w.weight;
                b.wScale += w.weight;
                break;
            default: {
                Quat q = w.clip->SampleRotation(tr, w.time);
                Vec4 v(q.x, q.y, q.z, q.w);
                // q and -q are the same rotation, but opposite signs would cancel in the sum, so v
                // is flipped to agree with what has been added so far.
                if (glm::dot(v, b.rot) < 0) v = -v;
                b.rot += v * w.weight;
                b.wRot += w.weight;
            }
            }
        }
    }
    if (total <= 0) return;
    for (auto& b : _bones) {
        Transform* t = b.t.Get();
        if (!t) continue;
        if (b.wPos > 0) t->localPosition((b.pos + b.restPosition * (total - b.wPos)) / total);
        if (b.wScale > 0) t->localScale((b.scale + b.restScale * (total - b.wScale)) / total);
        if (b.wRot > 0) {
            Vec4 rest(b.restRotation.x, b.restRotation.y, b.restRotation.z, b.restRotation.w);
            if (glm::dot(rest, b.rot) < 0) rest = -rest;
            Vec4 v = b.rot + rest * (total - b.wRot);
            Quat q(v.w, v.x, v.y, v.z);
            // A sum near zero has no direction to normalize, so the rest rotation is used.
            t->localRotation(glm::length(v) > 1e-8f ? glm::normalize(q) : b.restRotation);
        }
    }
}

// Transitions come first and so judge the time reached in the step before, with the parameters set
// since. During a fade the current state alone sends events.
void Animator::Advance(float dt) {
    if (!Ready()) return;
    TryTransitions();
    const float d = dt * speed;
    if (_previous.state >= 0) {
        _previous.time += d * controller->states[_previous.state].speed;
        // The fade runs on plain dt: the animator's speed changes how fast the clips play, not how
        // long a fade takes.
        _fade += dt;
        if (_fade >= _fadeTime) _previous = {};
    }
    if (_current.state >= 0) {
        const auto& st = controller->states[_current.state];
        float from = _current.time;
        bool inclusive = !_current.entered;
        _current.time += d * st.speed;
        // Set before the events go out: a receiver that calls Play replaces _current, and setting
        // the flag afterwards would mark the new state as entered and lose its event at time 0.
        _current.entered = true;
        const AnimationClip* clip = st.clip.get();
        float scale = 1;
        if (!clip) {
            float len = StateLength(_current.state);
            // The heaviest motion supplies the events, so a blend does not send the same event
            // once per clip. On equal weights the earlier motion wins.
            size_t heaviest = 0;
            for (size_t i = 1; i < _treeWeights.size(); ++i)
                if (_treeWeights[i] > _treeWeights[heaviest]) heaviest = i;
            clip = st.motions[heaviest].clip.get();
            // Converts state time to that clip's time: with clips of 1 and 2 s at equal weights
            // len is 1.5, and 1.5 s of state time becomes 1.5 * (1 / 1.5) = 1 s, one lap of the
            // first.
            scale = clip->length / len;
        }
        FireEvents(*clip, from * scale, _current.time * scale, inclusive);
    }
    // _bones still describes the old controller's clips, so nothing is written until Ready has
    // bound the new one.
    if (!_bound || controller.get() != _bound) return; // an event handler swapped the controller
    WritePose();
}

} // namespace es
