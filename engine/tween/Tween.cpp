/*
 * Forwards calls on a Tween handle to the slot that holds the tween's state in its runner. The
 * slot is looked up again on each call, so a handle whose tween is gone does nothing, or answers 0
 * or false. Setters write slot fields, while Kill, Complete and Restart go through the runner. The
 * makers at the end wrap a getter and a setter in a ValuePlugin on the runner for no world and set
 * no target, so what the closures touch has to stay valid while the tween runs.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Object.h"
#include "engine/tween/AnimationCurveAsset.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/ValuePlugin.h"

#include <limits>

namespace es {

TweenRunner* Tween::Runner() const {
    return TweenRunner::FromSerial(_runner);
}

namespace {
// Null when the runner is gone or has no slot for the tween; callers must test the result.
TweenRunner::Slot* SlotOf(const Tween& t) {
    TweenRunner* r = TweenRunner::FromSerial(t.RunnerSerial());
    return r ? r->Get(t) : nullptr;
}
} // namespace

// Ends in its own return, so it has to be the last statement of a method and needs no semicolon
// after it. The body is a single macro argument: a comma outside parentheses would split it.
#define ES_WITH_SLOT(body)                                                                                   \
    if (auto* s = SlotOf(*this)) {                                                                           \
        body;                                                                                                \
    }                                                                                                        \
    return *this;

Tween& Tween::SetEase(Ease ease) {
    ES_WITH_SLOT(s->ease = ease; s->easeSet = true; s->curve.reset())
}
Tween& Tween::SetEase(Ease ease, float overshoot, float period) {
    ES_WITH_SLOT(s->ease = ease; s->easeSet = true; s->overshoot = overshoot; s->period = period;
                 s->curve.reset())
}
Tween& Tween::SetEase(const AnimationCurve& curve) {
    // Copies the curve, so the caller's own may change or go away afterwards.
    return SetEase(std::make_shared<const AnimationCurve>(curve));
}
Tween& Tween::SetEase(std::shared_ptr<const AnimationCurve> curve) {
    ES_WITH_SLOT(s->curve = std::move(curve); s->easeSet = true)
}
Tween& Tween::SetEase(const std::shared_ptr<AnimationCurveAsset>& asset) {
    if (!asset) return *this;
    // Shares ownership with the asset while pointing at its `curve` member, so the tween keeps the
    // asset alive and sees later edits to that curve.
    return SetEase(std::shared_ptr<const AnimationCurve>(asset, &asset->curve));
}
Tween& Tween::SetDelay(float seconds){
    ES_WITH_SLOT(s->delay = std::max(0.0f, seconds))} Tween& Tween::SetLoops(int loops, LoopType type) {
    // Any negative count is stored as -1, and 0 as 1.
    ES_WITH_SLOT(s->loops = loops < 0 ? -1 : std::max(1, loops); s->loopType = type)
}
Tween& Tween::SetRelative(bool relative){
    ES_WITH_SLOT(s->relative = relative)} Tween& Tween::SetUpdate(bool ignoreTimeScale){
    ES_WITH_SLOT(s->ignoreTimeScale = ignoreTimeScale)} Tween& Tween::SetAutoKill(bool autoKill){
    ES_WITH_SLOT(s->autoKill = autoKill)} Tween& Tween::SetTarget(Object* target) {
    // A null target clears kind, reference and key together.
    ES_WITH_SLOT(s->targetKind = target ? TweenRunner::TargetKind::Object : TweenRunner::TargetKind::None;
                 s->targetRef = target; s->targetKey = target)
}
Tween& Tween::SetTarget(const void* key) {
    // Keeps just the address and no reference, so the slot does not track the lifetime of what it
    // points to.
    ES_WITH_SLOT(s->targetKind = TweenRunner::TargetKind::Key; s->targetRef = nullptr; s->targetKey = key)
}
// There is room for one callback of each kind: setting it again replaces the earlier one.
Tween& Tween::SetId(std::string id){ES_WITH_SLOT(s->id = std::move(id))} Tween& Tween::OnStart(Callback cb){
    ES_WITH_SLOT(s->onStart = std::move(cb))} Tween& Tween::OnUpdate(Callback cb){
    ES_WITH_SLOT(s->onUpdate = std::move(cb))} Tween& Tween::OnStepComplete(Callback cb){
    ES_WITH_SLOT(s->onStepComplete = std::move(cb))} Tween& Tween::OnComplete(Callback cb){
    ES_WITH_SLOT(s->onComplete = std::move(cb))} Tween& Tween::OnKill(Callback cb) {
    ES_WITH_SLOT(s->onKill = std::move(cb))
}

#undef ES_WITH_SLOT

void Tween::Kill(bool complete) {
    if (SlotOf(*this)) Runner()->Kill(_slot, complete);
}
void Tween::Complete() {
    auto* s = SlotOf(*this);
    if (!s) return;
    TweenRunner* r = Runner();
    // Read before completing, since `s` may no longer be valid afterwards. A tween nested in a
    // sequence (parent 0 or more) is not killed here.
    bool autoKill = s->autoKill && s->parent < 0;
    r->Complete(_slot);
    // Looked up again because the tween may have been ended while completing.
    if (autoKill && SlotOf(*this)) r->Kill(_slot, false);
}
void Tween::Pause() {
    if (auto* s = SlotOf(*this)) s->playing = false;
}
void Tween::Play() {
    if (auto* s = SlotOf(*this)) s->playing = true;
}
void Tween::TogglePause() {
    if (auto* s = SlotOf(*this)) s->playing = !s->playing;
}
void Tween::Restart(bool includeDelay) {
    if (SlotOf(*this)) Runner()->Restart(_slot, includeDelay);
}

bool Tween::IsActive() const {
    return SlotOf(*this) != nullptr;
}
bool Tween::IsPlaying() const {
    auto* s = SlotOf(*this);
    return s && s->playing && !s->complete;
}
bool Tween::IsComplete() const {
    auto* s = SlotOf(*this);
    return s && s->complete;
}
float Tween::Elapsed(bool includeLoops) const {
    auto* s = SlotOf(*this);
    if (!s) return 0;
    // The position includes the delay. With delay 0.5, duration 1 and position 2.75, 2.25 has been
    // played; with `curLoop` at 2, that is 0.25 into the current loop.
    double played = std::max(0.0, s->position - s->delay);
    if (includeLoops) return static_cast<float>(played);
    double d = s->kind == TweenRunner::Kind::Sequence ? s->seqDuration : s->duration;
    if (d <= 0) return 0;
    // A finished tween reports the full length of one loop.
    if (s->complete) return static_cast<float>(d);
    return static_cast<float>(played - d * s->curLoop);
}
float Tween::Duration(bool includeLoops) const {
    auto* s = SlotOf(*this);
    if (!s) return 0;
    if (includeLoops) return static_cast<float>(s->LoopsDuration());
    // A sequence's length grows as things are added to it and is kept in a field of its own.
    return static_cast<float>(s->kind == TweenRunner::Kind::Sequence ? s->seqDuration : s->duration);
}
int Tween::CompletedLoops() const {
    auto* s = SlotOf(*this);
    return s ? s->doneLoops : 0;
}
float Tween::Delay() const {
    auto* s = SlotOf(*this);
    return s ? s->delay : 0;
}

// ---- generic makers -----------------------------------------------------------------------------

template <class T>
static Tween MakeTo(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    return TweenRunner::Of(nullptr).Create(
        std::make_unique<ValuePlugin<T>>(std::move(getter), std::move(setter), end), duration);
}

Tween Tween::To(std::function<float()> g, std::function<void(float)> s, float end, float duration) {
    return MakeTo<float>(std::move(g), std::move(s), end, duration);
}
Tween Tween::To(std::function<Vec2()> g, std::function<void(Vec2)> s, Vec2 end, float duration) {
    return MakeTo<Vec2>(std::move(g), std::move(s), end, duration);
}
Tween Tween::To(std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 end, float duration) {
    return MakeTo<Vec3>(std::move(g), std::move(s), end, duration);
}
Tween Tween::To(std::function<Color()> g, std::function<void(Color)> s, Color end, float duration) {
    return MakeTo<Color>(std::move(g), std::move(s), end, duration);
}
Tween Tween::ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                     float duration) {
    // Only the alpha moves; the colour channels are read fresh each step.
    auto g = getter;
    // `g` is a second copy because `getter` is moved into the setter closure within the same call,
    // and the order in which arguments are evaluated is not fixed.
    return MakeTo<float>([g] { return g().a; },
                         [getter = std::move(getter), setter = std::move(setter)](float a) {
                             Color c = getter();
                             c.a = a;
                             setter(c);
                         },
                         endAlpha, duration);
}

} // namespace es
