/*
 * Builds UI tweens from a getter and a setter over a widget's field. Each public function captures
 * the widget in a Ref and passes both to Make, which wraps them in a ValuePlugin and creates the
 * tween on the runner of the widget's world. The start value is read when the plugin captures, not
 * when the function is called.
 */
#include "engine/tween/UiTweens.h"

#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/ValuePlugin.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace es {

namespace {
template <class T, class C>
Tween Make(C* c, std::function<T()> g, std::function<void(T)> s, T end, float duration) {
    ES_ASSERT(c != nullptr, "a UI tween needs a widget (it was null)");
    Tween t = TweenRunner::Of(c->gameObject()->world())
                  .Create(std::make_unique<ValuePlugin<T>>(std::move(g), std::move(s), end), duration);
    t.SetTarget(static_cast<Object*>(c));
    return t;
}
} // namespace

// Writes all four channels at each step, alpha included, so a DOFade running on the same graphic
// competes with it for alpha.
Tween DOColor(ui::Graphic* graphic, Color end, float duration) {
    Ref<ui::Graphic> r(graphic);
    return Make<Color>(
        graphic, [r] { return r->color; }, [r](Color c) { r->color = c; }, end, duration);
}

Tween DOFade(ui::Graphic* graphic, float endAlpha, float duration) {
    Ref<ui::Graphic> r(graphic);
    return Make<float>(
        graphic, [r] { return r->color.a; }, [r](float a) { r->color.a = a; }, endAlpha, duration);
}

Tween DOFillAmount(ui::Image* image, float end, float duration) {
    Ref<ui::Image> r(image);
    return Make<float>(
        image, [r] { return r->fillAmount(); }, [r](float v) { r->fillAmount(v); }, end, duration);
}

Tween DOFade(ui::CanvasGroup* group, float endAlpha, float duration) {
    Ref<ui::CanvasGroup> r(group);
    return Make<float>(
        group, [r] { return r->alpha; }, [r](float a) { r->alpha = a; }, endAlpha, duration);
}

} // namespace es
