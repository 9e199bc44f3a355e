// AnimatorController: the state machine an Animator plays, loaded from `.controller.json`.
//
//   {"parameters": [{"name": "Jump", "type": "trigger"}, {"name": "Grounded", "type": "bool", "default":
//   true},
//                   {"name": "Combo", "type": "int"}, {"name": "MoveX", "type": "float", "default": 0}],
//    "defaultState": "Idle",
//    "states": [{"name": "Idle", "clip": "Anims/Idle", "speed": 1},
//               {"name": "Move", "blendTree": {"type": "freeformCartesian2D" | "simpleDirectional2D",
//                    "parameterX": "MoveX", "parameterY": "MoveY",
//                    "children": [{"clip": "Anims/Run", "position": [0, 1]}, ...]}}],
//    "transitions": [{"from": "Idle", "to": "Jump", "conditions": [{"parameter": "Jump", "mode": "If"}],
//                     "hasExitTime": false, "exitTime": 0.9, "duration": 0.1, "canTransitionToSelf": true}]}
//
// One layer (the base layer). "from": "Any State" makes a transition that may fire from any state
// (canTransitionToSelf, default true, lets it re-enter its own destination). Condition modes: If /
// IfNot (bool, trigger), Greater / Less (int, float; "threshold"), Equals / NotEqual (int).
// `duration` is the crossfade in seconds; `exitTime` a normalized time of the source state (1 = one
// full play). `defaultState` defaults to the first state. A condition or blend tree naming an
// unknown parameter, a state naming a clip that does not load, and a transition naming an unknown
// state are content errors.
#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/content/Asset.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace es {

class AnimatorController : public Asset {
public:
    static constexpr const char* EXTENSION = ".controller.json";
    static std::shared_ptr<AnimatorController> LoadAsset(const std::string& file,
                                                         const std::string& resourcePath);
    // Parses controller JSON (clips through Resources); `file` names it in errors. Throws ContentError.
    static std::shared_ptr<AnimatorController> FromJson(const std::string& text, const std::string& file);

    enum class ParamType { Float, Int, Bool, Trigger };
    struct Parameter {
        std::string name;
        ParamType type = ParamType::Float;
        float defaultFloat = 0;
        int defaultInt = 0;
        bool defaultBool = false;
    };

    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
    struct Condition {
        int parameter = 0; // index into parameters
        ConditionMode mode = ConditionMode::If;
        float threshold = 0;
    };

    struct Transition {
        int from = -1; // -1: any state
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;
        float duration = 0; // crossfade seconds
        bool canTransitionToSelf = true;
    };

    enum class BlendType { None, SimpleDirectional2D, FreeformCartesian2D };
    struct Motion {
        AnimationClipPtr clip;
        Vec2 position{0};
    };

    struct State {
        std::string name;
        float speed = 1;
        AnimationClipPtr clip; // a plain state
        BlendType blend = BlendType::None;
        int paramX = -1, paramY = -1; // blend parameters (float)
        std::vector<Motion> motions;  // blend tree children
    };

    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions; // in file order; any-state ones are tried first
    int defaultState = 0;

    int FindState(const std::string& name) const;
    int FindParameter(const std::string& name) const;
};

using AnimatorControllerPtr = std::shared_ptr<AnimatorController>;

} // namespace es
