#include "engine/ui/Canvas.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiReflect.h"
#include "engine/ui/UiRenderer.h"

#include <cmath>

namespace es::ui {
namespace {
bool Finite(const Rect& r, const Affine2& a) {
    // The far corner too: a rect whose edges are finite can still end beyond float range.
    Vec2 far = a.Apply({r.x + r.width, r.y + r.height}), near = a.Apply({r.x, r.y});
    float v[] = {r.x,       r.y,   r.width, r.height, a.m[0][0], a.m[0][1], a.m[1][0],
                 a.m[1][1], a.t.x, a.t.y,   far.x,    far.y,     near.x,    near.y};
    for (float f : v)
        if (!std::isfinite(f)) return false;
    return true;
}
} // namespace

void Canvas::OnEnable() {
    World* w = gameObject()->world();
    _ui = &w->Service<UiRenderer>();
    _ui->Register(this);
    w->Service<EventSystem>();
}

void Canvas::OnDisable() {
    if (auto* r = gameObject()->world()->FindService<UiRenderer>()) r->Unregister(this);
    _ui = nullptr;
    _graphics.clear();
    _alphas.clear();
}

float Canvas::ScaleFactor(Vec2 screen) const {
    if (renderMode == RenderMode::WorldSpace) return 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float byWidth = std::log2(screen.x / referenceResolution.x),
          byHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(LerpUnclamped(byWidth, byHeight, Clamp01(matchWidthOrHeight)));
}

bool Canvas::IsRootCanvas() const {
    GameObject* p = gameObject()->Parent();
    for (; p; p = p->Parent())
        if (auto* c = p->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return false;
    return true;
}

void Canvas::UpdateLayout() {
    const Input& in = gameObject()->world()->Service<Input>();
    UpdateLayout(Vec2(float(in.screenWidth()), float(in.screenHeight())));
}

void Canvas::UpdateLayout(Vec2 screen) {
    _graphics.clear();
    _alphas.clear();
    if (!isActiveAndEnabled()) return;
    _scale = ScaleFactor(screen);
    Rect root;
    Affine2 placement;
    if (renderMode == RenderMode::ScreenSpaceOverlay) {
        root = {0, 0, screen.x / _scale, screen.y / _scale};
        placement.m = glm::mat2(_scale);
    } else {
        auto* rt = GetComponent<RectTransform>();
        Vec2 size = rt ? rt->sizeDelta : Vec2(100), pivot = rt ? rt->pivot : Vec2(0.5f);
        root = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }
    _objectsWalked = 0;
    Layout(gameObject(), root, placement, 1, true, true, true);
    if (_ui) _ui->CountLayout(_objectsWalked);
}

void Canvas::Layout(GameObject* go, const Rect& parentRect, const Affine2& parentPlacement, float alpha,
                    bool interactable, bool blocks, bool isRoot) {
    ++_objectsWalked;
    if (!go->activeInHierarchy()) return;
    // One look at each component (this runs for every widget twice a frame); [0] is the Transform.
    RectTransform* rt = nullptr;
    CanvasGroup* group = nullptr;
    Button* button = nullptr;
    LayoutGroup* layout = nullptr;
    const size_t firstGraphic = _graphics.size();
    const auto& components = go->Components();
    for (size_t i = 1; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (auto* g = ComponentAs<Graphic>(c)) {
            if (g->enabled()) _graphics.push_back(g);
        } else if (auto* r = ComponentAs<RectTransform>(c)) {
            if (!rt) rt = r;
        } else if (auto* b = ComponentAs<Button>(c)) {
            if (!button) button = b;
        } else if (auto* cg = ComponentAs<CanvasGroup>(c)) {
            if (!group) group = cg;
        } else if (auto* lg = ComponentAs<LayoutGroup>(c)) {
            if (!layout) layout = lg;
        }
    }

    Rect rect = isRoot || !rt ? parentRect : rt->ComputeRect(parentRect);
    Affine2 placement = parentPlacement;
    if (!isRoot) {
        // The Transform's scale and rotation about z act about the pivot.
        Transform* t = go->transform();
        Vec3 s = t->localScale();
        Quat q = t->localRotation();
        if (s.x != 1 || s.y != 1 || q != Q::identity) {
            float angle = glm::radians(Q::ToEuler(q).z), c = std::cos(angle), sn = std::sin(angle);
            Vec2 pv = rt ? rt->pivot : Vec2(0.5f);
            Vec2 pp(rect.x + rect.width * pv.x, rect.y + rect.height * pv.y);
            Affine2 local;
            local.m = glm::mat2(c, sn, -sn, c) * glm::mat2(s.x, 0, 0, s.y);
            local.t = pp - local.m * pp;
            placement = parentPlacement * local;
        }
    }
    if (!Finite(rect, placement)) {
        // Content whose sizes or scales overflow: the widget shrinks to its parent's centre, so that
        // no NaN reaches touch handling or what listens to it.
        if (!rt || !rt->_warnedNotFinite)
            Log::Error("UI rect of '" + go->Path() +
                       "' is not finite (sizes or scale out of range); it is laid out empty");
        if (rt) rt->_warnedNotFinite = true;
        rect = {parentRect.x + parentRect.width * 0.5f, parentRect.y + parentRect.height * 0.5f, 0, 0};
        placement = parentPlacement;
    }
    if (group && group->enabled()) {
        alpha *= Clamp01(group->alpha);
        interactable = interactable && group->interactable;
        blocks = blocks && group->blocksRaycasts;
    }
    if (rt) {
        rt->_rect = rect;
        rt->_toScreen = placement;
    }
    for (size_t i = firstGraphic; i < _graphics.size(); ++i) {
        Graphic* gr = _graphics[i];
        gr->_rect = rect;
        gr->_toScreen = placement;
        gr->_groupBlocks = blocks;
        gr->_canvas = this;
        _alphas.push_back(alpha);
    }
    if (button) {
        button->_groupInteractable = interactable;
        button->ApplyTint();
    }
    if (layout && layout->enabled()) Guarded(layout, "Arrange", [&] { layout->Arrange(rect); });
    for (int i = 0; i < go->ChildCount(); ++i)
        Layout(go->Child(i), rect, placement, alpha, interactable, blocks, false);
}

Graphic* Canvas::Raycast(Vec2 screen) const {
    if (renderMode != RenderMode::ScreenSpaceOverlay) return nullptr;
    for (size_t i = _graphics.size(); i-- > 0;) {
        Graphic* g = _graphics[i];
        if (g->raycastTarget && g->blocksRaycasts() && g->ContainsScreenPoint(screen)) return g;
    }
    return nullptr;
}

void Canvas::Draw(Renderer2D& out) const {
    for (size_t i = 0; i < _graphics.size(); ++i) {
        const Graphic* g = _graphics[i];
        DrawContext ctx{out, g->toScreen(), _alphas[i]};
        Guarded(g, "Draw", [&] { g->Draw(ctx, g->rect()); });
    }
}

void Canvas::Reflect(Reflector<Canvas>& r) {
    r.Field("renderMode", &Canvas::renderMode);
    r.Field("sortingOrder", &Canvas::sortingOrder);
    r.Field("referenceResolution", &Canvas::referenceResolution);
    r.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

} // namespace es::ui
