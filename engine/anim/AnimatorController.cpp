/*
 * Turns controller JSON into a checked AnimatorController, in which states, parameters and
 * transitions refer to each other by index instead of by name. FromJson works in a fixed order,
 * parameters, then states, then the default state and transitions, because each section looks
 * names up in the lists built before it. The small helpers read one typed value each and report
 * errors through the shared LoadContext, whose scopes record where in the JSON the reader stands.
 * Loading stops at the first error, so the code after a check relies on that check having passed.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/content/ContentError.h"
#include "engine/content/Reflect.h"
#include "engine/content/Resources.h"

#include <fstream>
#include <initializer_list>
#include <sstream>

namespace es {

namespace {

using Ctrl = AnimatorController;

// Rejects keys outside the given list, because a misspelt optional key such as "sped" would
// otherwise pass unnoticed and leave the default in place. `j` must already be known to be an
// object, since iterators over other JSON values have no key.
void OnlyKeys(const Json& j, std::initializer_list<const char*> keys, LoadContext& c, const char* what) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (auto* k : keys)
            ok = ok || it.key() == k;
        if (!ok) {
            // Puts the offending key itself on the error path, not just the object holding it.
            LoadContext::Scope s(c, it.key());
            c.Fail(std::string("a key of ") + what + " (not \"" + it.key() + "\")");
        }
    }
}

// A missing key is reported before the key's scope opens, so that error points at the enclosing
// object, while a wrong type points at the key. With `required` false a missing key gives an empty
// string, but a value of another type still fails.
std::string String(const Json& j, const char* key, LoadContext& c, bool required = true) {
    auto it = j.find(key);
    if (it == j.end()) {
        if (required) c.Fail(std::string("a \"") + key + "\" string");
        return {};
    }
    LoadContext::Scope s(c, key);
    if (!it->is_string()) c.Fail("a string");
    return it->get<std::string>();
}

// The fallback applies only when the key is absent; an explicit null or a quoted number is an
// error. Whole numbers are accepted, so "speed": 2 reads as 2.0.
float Number(const Json& j, const char* key, float fallback, LoadContext& c) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    LoadContext::Scope s(c, key);
    if (!it->is_number()) c.Fail("a number");
    return it->get<float>();
}

bool Bool(const Json& j, const char* key, bool fallback, LoadContext& c) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    LoadContext::Scope s(c, key);
    if (!it->is_boolean()) c.Fail("true or false");
    return it->get<bool>();
}

// Resolves the "clip" path of a state or of a blend tree child. A failed load is caught and
// reported again from here, so the message gives the place in the controller that named the clip
// as well as the loader's own reason.
AnimationClipPtr Clip(const Json& j, LoadContext& c) {
    std::string path = String(j, "clip", c);
    LoadContext::Scope s(c, "clip");
    try {
        return Resources::LoadOrThrow<AnimationClip>(path);
    } catch (const ContentError& e) {
        c.Fail("a loadable clip \"" + path + "\" (" + e.what() + ")");
    }
}

// Turns a parameter name into its index. The parameters array must be complete by now, as a name
// not yet in it counts as undeclared. The caller opens the scope that the error is reported under.
int Param(const Ctrl& ctl, const std::string& name, LoadContext& c) {
    int p = ctl.FindParameter(name);
    if (p < 0) c.Fail("a declared parameter (\"" + name + "\" is not one)");
    return p;
}

} // namespace

// Linear search by exact, case-sensitive name, giving -1 when there is no match. FromJson also
// calls it on the half-filled list to detect a repeated name before adding the next state.
int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(const std::string& name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const std::string& text,
                                                                 const std::string& file) {
    LoadContext c;
    c.file = file;
    // With exceptions turned off, a syntax error yields a discarded value, which the next line
    // turns into the same kind of content error as the other checks.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) c.Fail("valid JSON");
    if (!j.is_object()) c.Fail("a controller object");
    OnlyKeys(j, {"parameters", "defaultState", "states", "transitions"}, c, "a controller");
    auto ctl = std::make_shared<AnimatorController>();

    // The section is optional; without it the list stays empty, and a blend tree or condition that
    // names a parameter then fails.
    if (auto ps = j.find("parameters"); ps != j.end()) {
        LoadContext::Scope s(c, "parameters");
        if (!ps->is_array()) c.Fail("an array of parameters");
        for (size_t i = 0; i < ps->size(); ++i) {
            LoadContext::Scope si(c, std::to_string(i));
            const Json& pj = (*ps)[i];
            if (!pj.is_object()) c.Fail("a parameter {\"name\", \"type\", \"default\"}");
            OnlyKeys(pj, {"name", "type", "default"}, c, "a parameter");
            Parameter p;
            p.name = String(pj, "name", c);
            // Tested before the parameter is appended, so it is compared only with earlier ones.
            // Uniqueness matters because lookups stop at the first match, which would leave a
            // second entry of the same name unreachable.
            if (ctl->FindParameter(p.name) >= 0)
                c.Fail("a parameter name used once (\"" + p.name + "\" repeats)");
            std::string type = String(pj, "type", c);
            auto def = pj.find("default");
            // Opened before the type is examined so that a bad default in the branches below is
            // reported under "default".
            LoadContext::Scope sd(c, "default");
            if (type == "float") {
                p.type = ParamType::Float;
                if (def != pj.end() && !def->is_number()) c.Fail("a number");
                if (def != pj.end()) p.defaultFloat = def->get<float>();
            } else if (type == "int") {
                p.type = ParamType::Int;
                // Stricter than the float case: 3 is accepted, but 3.0 is not, because the parser
                // stores it as a floating-point number.
                if (def != pj.end() && !def->is_number_integer()) c.Fail("an integer");
                if (def != pj.end()) p.defaultInt = def->get<int>();
            } else if (type == "bool") {
                p.type = ParamType::Bool;
                if (def != pj.end() && !def->is_boolean()) c.Fail("true or false");
                if (def != pj.end()) p.defaultBool = def->get<bool>();
            } else if (type == "trigger") {
                p.type = ParamType::Trigger;
                if (def != pj.end()) c.Fail("no default for a trigger");
            } else {
                // The innermost path entry is still "default" here, yet the faulty value is the
                // type, so the entry is renamed before failing.
                c.path.back() = "type";
                c.Fail("a parameter type: float, int, bool or trigger");
            }
            ctl->parameters.push_back(p);
        }
    }

    auto ss = j.find("states");
    if (ss == j.end() || !ss->is_array() || ss->empty()) c.Fail("a non-empty \"states\" array");
    {
        LoadContext::Scope s(c, "states");
        for (size_t i = 0; i < ss->size(); ++i) {
            LoadContext::Scope si(c, std::to_string(i));
            const Json& sj = (*ss)[i];
            if (!sj.is_object()) c.Fail("a state object");
            OnlyKeys(sj, {"name", "clip", "blendTree", "speed"}, c, "a state");
            State st;
            st.name = String(sj, "name", c);
            // "Any State" is reserved because transitions use it as a source; a real state of that
            // name could not be told apart from it.
            if (st.name == "Any State" || ctl->FindState(st.name) >= 0)
                c.Fail("a state name used once and not \"Any State\" (\"" + st.name + "\")");
            st.speed = Number(sj, "speed", 1, c);
            bool hasClip = sj.contains("clip"), hasTree = sj.contains("blendTree");
            // Equal flags mean both keys or neither, and both cases are errors: a state has
            // exactly one source of motion.
            if (hasClip == hasTree) c.Fail("a state with either a \"clip\" or a \"blendTree\"");
            if (hasClip) st.clip = Clip(sj, c);
            if (hasTree) {
                LoadContext::Scope sb(c, "blendTree");
                // Indexing a const JSON object is valid only for a key that exists, which
                // `hasTree` has established.
                const Json& bj = sj["blendTree"];
                if (!bj.is_object()) c.Fail("a blend tree object");
                OnlyKeys(bj, {"type", "parameterX", "parameterY", "children"}, c, "a blend tree");
                std::string type = String(bj, "type", c);
                if (type == "simpleDirectional2D")
                    st.blend = BlendType::SimpleDirectional2D;
                else if (type == "freeformCartesian2D")
                    st.blend = BlendType::FreeformCartesian2D;
                else
                    c.Fail("a blend tree type: simpleDirectional2D or freeformCartesian2D");
                // Handles both axes with one body: each pair couples a JSON key with the address
                // of the State field that receives the parameter index. Both keys are required,
                // and they may name the same parameter.
                for (auto [key, out] :
                     {std::pair{"parameterX", &st.paramX}, std::pair{"parameterY", &st.paramY}}) {
                    std::string pn = String(bj, key, c);
                    LoadContext::Scope sp(c, key);
                    *out = Param(*ctl, pn, c);
                    if (ctl->parameters[*out].type != ParamType::Float) c.Fail("a float parameter");
                }
                auto ch = bj.find("children");
                if (ch == bj.end() || !ch->is_array() || ch->empty())
                    c.Fail("a non-empty \"children\" array");
                LoadContext::Scope sc(c, "children");
                for (size_t k = 0; k < ch->size(); ++k) {
                    LoadContext::Scope sk(c, std::to_string(k));
                    const Json& mj = (*ch)[k];
                    if (!mj.is_object()) c.Fail("a child {\"clip\", \"position\"}");
                    OnlyKeys(mj, {"clip", "position"}, c, "a blend tree child");
                    Motion m;
                    m.clip = Clip(mj, c);
                    auto pos = mj.find("position");
                    if (pos == mj.end()) c.Fail("a \"position\" [x, y]");
                    LoadContext::Scope sp(c, "position");
                    // Writes two floats starting at x, so it depends on y directly following x in
                    // Vec2.
                    LoadFloats(&m.position.x, 2, *pos, c, "a position [x, y]");
                    st.motions.push_back(std::move(m));
                }
            }
            ctl->states.push_back(std::move(st));
        }
    }

    // When the key is absent, `defaultState` keeps its initial 0, the first state, which exists
    // because an empty states array was refused above.
    if (j.contains("defaultState")) {
        std::string d = String(j, "defaultState", c);
        ctl->defaultState = ctl->FindState(d);
        LoadContext::Scope s(c, "defaultState");
        if (ctl->defaultState < 0) c.Fail("a state name (\"" + d + "\" is none)");
    }

    if (auto ts = j.find("transitions"); ts != j.end()) {
        LoadContext::Scope s(c, "transitions");
        if (!ts->is_array()) c.Fail("an array of transitions");
        for (size_t i = 0; i < ts->size(); ++i) {
            LoadContext::Scope si(c, std::to_string(i));
            const Json& tj = (*ts)[i];
            if (!tj.is_object()) c.Fail("a transition object");
            OnlyKeys(
                tj,
                {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "canTransitionToSelf"}, c,
                "a transition");
            Transition t;
            std::string from = String(tj, "from", c), to = String(tj, "to", c);
            // FindState also answers -1 for an unknown name, the same value that marks an
            // any-state source. The test below therefore looks at the text again, so that a
            // misspelt source is not taken for "Any State".
            t.from = from == "Any State" ? -1 : ctl->FindState(from);
            if (from != "Any State" && t.from < 0) {
                LoadContext::Scope sf(c, "from");
                c.Fail("a state name or \"Any State\" (\"" + from + "\" is none)");
            }
            t.to = ctl->FindState(to);
            if (t.to < 0) {
                LoadContext::Scope st(c, "to");
                c.Fail("a state name (\"" + to + "\" is none)");
            }
            t.hasExitTime = Bool(tj, "hasExitTime", false, c);
            t.exitTime = Number(tj, "exitTime", 1, c);
            // A negative duration becomes 0, so -0.5 gives an immediate switch rather than an
            // error.
            t.duration = std::max(0.0f, Number(tj, "duration", 0, c));
            t.canTransitionToSelf = Bool(tj, "canTransitionToSelf", true, c);
            if (auto cs = tj.find("conditions"); cs != tj.end()) {
                LoadContext::Scope sc(c, "conditions");
                if (!cs->is_array()) c.Fail("an array of conditions");
                for (size_t k = 0; k < cs->size(); ++k) {
                    LoadContext::Scope sk(c, std::to_string(k));
                    const Json& cj = (*cs)[k];
                    if (!cj.is_object()) c.Fail("a condition {\"parameter\", \"mode\", \"threshold\"}");
                    OnlyKeys(cj, {"parameter", "mode", "threshold"}, c, "a condition");
                    Condition cond;
                    std::string pn = String(cj, "parameter", c);
                    {
                        LoadContext::Scope sp(c, "parameter");
                        cond.parameter = Param(*ctl, pn, c);
                    }
                    std::string mode = String(cj, "mode", c);
                    // Optional for every mode, with 0 as the default. It is read before the "mode"
                    // scope opens so that a bad threshold is not reported under "mode".
                    cond.threshold = Number(cj, "threshold", 0, c);
                    ParamType pt = ctl->parameters[cond.parameter].type;
                    bool flag = pt == ParamType::Bool || pt == ParamType::Trigger;
                    LoadContext::Scope sm(c, "mode");
                    if (mode == "If")
                        cond.mode = ConditionMode::If;
                    else if (mode == "IfNot")
                        cond.mode = ConditionMode::IfNot;
                    else if (mode == "Greater")
                        cond.mode = ConditionMode::Greater;
                    else if (mode == "Less")
                        cond.mode = ConditionMode::Less;
                    else if (mode == "Equals")
                        cond.mode = ConditionMode::Equals;
                    else if (mode == "NotEqual")
                        cond.mode = ConditionMode::NotEqual;
                    else
                        c.Fail("a mode: If, IfNot, Greater, Less, Equals or NotEqual");
                    bool flagMode = cond.mode == ConditionMode::If || cond.mode == ConditionMode::IfNot;
                    bool intMode = cond.mode == ConditionMode::Equals || cond.mode == ConditionMode::NotEqual;
                    // Flag modes must go with bool and trigger parameters and the other modes with
                    // numbers, so Greater on a bool fails as true != false. Equals on a float
                    // passes that first test, both sides being false, and is caught by the second,
                    // which keeps exact comparison to ints.
                    if (flag != flagMode || (intMode && pt != ParamType::Int))
                        c.Fail(flag ? "If or IfNot for a bool or trigger parameter"
                                    : (pt == ParamType::Int
                                           ? "Greater, Less, Equals or NotEqual for an int parameter"
                                           : "Greater or Less for a float parameter"));
                    t.conditions.push_back(cond);
                }
            }
            ctl->transitions.push_back(std::move(t));
        }
    }
    // Reached only when every section has passed, so a caller does not receive a partly filled
    // controller.
    return ctl;
}

// Passes the same path on as the error name, so content errors in the text name the file they came
// from.
std::shared_ptr<AnimatorController> AnimatorController::LoadAsset(const std::string& file,
                                                                  const std::string&) {
    return FromJson(Resources::ReadText(file), file);
}

} // namespace es
