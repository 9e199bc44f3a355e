/*
 * Builds tweens that drive a colour, an alpha or a float of a material by property name. The
 * makers that take a property name capture a weak pointer to the material in a getter and a setter
 * and hand both to Make; the shorter ones forward to them with `_Color`. Make creates the tween on
 * the runner for no world and records the material as its target.
 */
#include "engine/tween/MaterialTweens.h"

#include "engine/core/Check.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/ValuePlugin.h"

namespace es {

namespace {

template <class T>
Tween Make(const std::shared_ptr<Material>& m, std::function<T()> g, std::function<void(T)> s, T end,
           float duration) {
    ES_ASSERT(m != nullptr, "a material tween needs a material (it was null)");
    Tween tw = TweenRunner::Of(nullptr).Create(
        std::make_unique<ValuePlugin<T>>(std::move(g), std::move(s), end), duration);
    // Written into the slot directly because Tween::SetTarget takes an Object or a bare address,
    // and neither carries the weak pointer.
    if (auto* slot = TweenRunner::Of(nullptr).Get(tw)) {
        slot->targetKind = TweenRunner::TargetKind::Shared;
        slot->targetWeak = m;
        slot->targetKey = m.get();
    }
    return tw;
}

} // namespace

Tween DOColor(const std::shared_ptr<Material>& material, Color end, const std::string& property,
              float duration) {
    std::weak_ptr<Material> w = material;
    return Make<Color>(
        material, [w, property] { return w.lock()->GetColor(property); },
        [w, property](Color c) { w.lock()->SetColor(property, c); }, end, duration);
}

Tween DOColor(const std::shared_ptr<Material>& material, Color end, float duration) {
    return DOColor(material, end, "_Color", duration);
}

Tween DOFade(const std::shared_ptr<Material>& material, float endAlpha, const std::string& property,
             float duration) {
    std::weak_ptr<Material> w = material;
    return Make<float>(
        material, [w, property] { return w.lock()->GetColor(property).a; },
        [w, property](float a) {
            // The colour is read again on each step, so changes made elsewhere to red, green and
            // blue survive the fade.
            auto m = w.lock();
            Color c = m->GetColor(property);
            c.a = a;
            m->SetColor(property, c);
        },
        endAlpha, duration);
}

Tween DOFade(const std::shared_ptr<Material>& material, float endAlpha, float duration) {
    return DOFade(material, endAlpha, "_Color", duration);
}

Tween DOFloat(const std::shared_ptr<Material>& material, float end, const std::string& property,
              float duration) {
    std::weak_ptr<Material> w = material;
    return Make<float>(
        material, [w, property] { return w.lock()->GetFloat(property); },
        [w, property](float v) { w.lock()->SetFloat(property, v); }, end, duration);
}

} // namespace es
