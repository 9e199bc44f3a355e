// Animator: plays an AnimatorController on the bones below its object. The animation module's main
// header: controllers (.controller.json, AnimatorController.h) hold parameters, states with clips
// or 2D blend trees, and transitions; clips (.anim.json, AnimationClip.h) hold key-frame tracks and
// named events.
//
// Each frame at Stage::Animators (scaled time): the current state (and the one being faded out)
// advance by deltaTime * state speed * animator speed; a finished crossfade drops the old state;
// then transitions are tried (any-state ones first, then the current state's, in file order; none
// while a crossfade runs) and the first whose conditions and exit time hold starts, consuming the
// triggers it tested. The pose is then written to the bones: the clips' values blended by weight,
// bones a clip does not animate taking their rest values for it. Key-frame events of the current
// state fire once each time playback crosses them (also across a loop wrap), sent with
// SendMessageUpwards from the animator's object; a state that is left (or being faded out) fires
// no more events. In a blend tree the heaviest clip's events fire.
#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

#include <string>
#include <string_view>
#include <vector>

namespace es {

class AnimatorSystem;

class Animator : public Behaviour {
public:
    AnimatorControllerPtr controller;
    float speed = 1; // multiplies every state's speed; 0 holds the pose

    // ---- parameters (an unknown name is logged once and ignored)
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    // Moves the float towards `value`, critically damped, reaching it in about `dampTime` seconds;
    // call once per frame with that frame's `deltaTime`.
    void SetFloat(const std::string& name, float value, float dampTime, float deltaTime);
    float GetFloat(const std::string& name) const;
    // A parameter's name as a number, the same for every controller. Resolve it once (at Awake) and
    // set the parameter by it every frame, without comparing names.
    static int StringToHash(std::string_view name);
    void SetFloat(int id, float value, float dampTime, float deltaTime);

    // ---- states
    // Jumps to the state at its start (no crossfade); an unknown name is logged and ignored.
    void Play(const std::string& stateName);
    // Fades into the state over `duration` seconds.
    void CrossFade(const std::string& stateName, float duration);
    const std::string& GetCurrentStateName() const;
    bool IsInState(const std::string& stateName) const;
    bool IsInTransition() const { return _previous.state >= 0; }
    // Plays of the current state so far (1 = once through).
    float GetCurrentStateNormalizedTime() const;

    // Advances by `dt` seconds of game time (the animator stage calls this).
    void Advance(float dt);
    // Finds the bones again (after the hierarchy below changed).
    void Rebind();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(Reflector<Animator>& r);

private:
    struct Param {
        float f = 0;
        int i = 0;
        bool b = false;
        float velocity = 0; // for damped floats
    };
    struct Playing {
        int state = -1;
        float time = 0;       // seconds into the state (unbounded)
        bool entered = false; // events at time 0 still to fire
    };
    struct Bone {
        Ref<Transform> t;
        Vec3 restPosition{0}, restScale{1};
        Quat restRotation{1, 0, 0, 0};
        Vec3 pos{0}, scale{0};
        Vec4 rot{0};
        float wPos = 0, wRot = 0, wScale = 0;
    };
    struct ClipBinding {
        const AnimationClip* clip;
        std::vector<int> bones; // per track; -1 when the path names no object
    };
    struct Weighted {
        const AnimationClip* clip;
        float time;
        float weight;
    };

    bool Ready();
    int ParamIndex(const std::string& name, AnimatorController::ParamType type) const;
    int ParamIndex(int id, AnimatorController::ParamType type) const;
    void DampFloat(int index, float target, float dampTime, float deltaTime);
    void StartState(int state, float fade);
    bool TryTransitions();
    bool ConditionsHold(const AnimatorController::Transition& t, float normalized) const;
    float StateLength(int state) const;
    // Blend tree weights of `state`'s motions into _treeWeights.
    void TreeWeights(const AnimatorController::State& st);
    void Collect(const Playing& p, float weight);
    void FireEvents(const AnimationClip& clip, float from, float to, bool inclusive);
    void WritePose();
    const ClipBinding* BindingOf(const AnimationClip* clip) const;

    AnimatorController* _bound = nullptr; // the controller parameters and bones were set up for
    std::vector<Param> _params;
    std::vector<int> _paramIds; // StringToHash of each parameter's name
    Playing _current, _previous;
    float _fade = 0, _fadeTime = 0;
    std::vector<Bone> _bones;
    std::vector<ClipBinding> _bindings;
    std::vector<Weighted> _active;
    std::vector<float> _treeWeights;
    mutable std::vector<std::string> _warned;
    AnimatorSystem* _system = nullptr;
    uint32_t _playSerial = 0; // bumped whenever a state starts
};

} // namespace es
