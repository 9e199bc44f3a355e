/*
 * Walks the tree under a canvas, gives each active widget its rect, placement and group state, and
 * records what it read. UpdateLayout drops the old results and starts Layout, which recurses
 * parent first and fills _objects and _components for later comparison, _graphics and _alphas for
 * output. UpdateLayoutIfChanged asks NeedsLayout, which checks the canvas's own settings, then the
 * structure, then the values, and refreshes only the tints when nothing differs. Draw and Raycast
 * read the lists of the latest pass from opposite ends.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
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

// Layout records these values and ValuesChanged reads them again through the same function, so the
// two arrays line up entry by entry. A new RectTransform field that affects layout has to be added
// here to be noticed.
void ReadRect(const RectTransform& rt, Vec2 (&out)[5]) {
    out[0] = rt.anchorMin;
    out[1] = rt.anchorMax;
    out[2] = rt.pivot;
    out[3] = rt.anchoredPosition;
    out[4] = rt.sizeDelta;
}
} // namespace

void Canvas::OnEnable() {
    World* w = gameObject()->world();
    _ui = &w->Service<UiRenderer>();
    _ui->Register(this);
    w->Service<EventSystem>();
    // With _hasLayout false, the next UpdateLayoutIfChanged runs a full pass whatever the values
    // are.
    Forget();
    // Room for every object, component and graphic below, shown or not, so that showing a panel
    // later lays it out without growing the lists.
    size_t objects = 0, components = 0, graphics = 0;
    gameObject()->Walk(
        [&](GameObject* o) {
            ++objects;
            components += o->Components().size();
            for (const auto& c : o->Components())
                graphics += ComponentAs<Graphic>(c.get()) ? 1 : 0;
        },
        true);
    _graphics.reserve(graphics + GRAPHIC_ROOM);
    _alphas.reserve(graphics + GRAPHIC_ROOM);
    _objects.reserve(objects + GRAPHIC_ROOM);
    _components.reserve(components + GRAPHIC_ROOM);
}

void Canvas::OnDisable() {
    if (auto* r = gameObject()->world()->FindService<UiRenderer>()) r->Unregister(this);
    _ui = nullptr;
    _graphics.clear();
    _alphas.clear();
    Forget();
}

// Blends the two ratios in log space, so that halving and doubling weigh the same. With a
// reference of 1248 × 2688 and a screen of 624 × 2688, byWidth is -1 and byHeight is 0: match 0
// gives 0.5, match 1 gives 1, and match 0.5 gives 2^-0.5, about 0.71.
float Canvas::ScaleFactor(Vec2 screen) const {
    if (renderMode == RenderMode::WorldSpace) return 1;
    // A zero or negative size has no usable ratio or logarithm; falling back to 1 also keeps
    // UpdateLayout from dividing by a zero scale.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float byWidth = std::log2(screen.x / referenceResolution.x),
          byHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(LerpUnclamped(byWidth, byHeight, Clamp01(matchWidthOrHeight)));
}

bool Canvas::IsRootCanvas() const {
    GameObject* p = gameObject()->Parent();
    // Looks past canvases that are disabled, so a canvas below a disabled one counts as a root.
    for (; p; p = p->Parent())
        if (auto* c = p->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return false;
    return true;
}

void Canvas::UpdateLayout() {
    const Input& in = gameObject()->world()->Service<Input>();
    UpdateLayout(Vec2(float(in.screenWidth()), float(in.screenHeight())));
}

void Canvas::UpdateLayout(Vec2 screen) {
    // Cleared before the early return, so a disabled canvas keeps no graphics to draw or hit.
    _graphics.clear();
    _alphas.clear();
    Forget();
    if (!isActiveAndEnabled()) return;
    _scale = ScaleFactor(screen);
    Rect root;
    Affine2 placement;
    if (renderMode == RenderMode::ScreenSpaceOverlay) {
        // The root rect is in reference units and the placement scales it back to pixels. On a
        // 1344 × 1344 screen with the default settings the scale is 0.5 and the root is 2688 ×
        // 2688 units, wider than the reference.
        root = {0, 0, screen.x / _scale, screen.y / _scale};
        placement.m = glm::mat2(_scale);
    } else {
        auto* rt = GetComponent<RectTransform>();
        Vec2 size = rt ? rt->sizeDelta : Vec2(100), pivot = rt ? rt->pivot : Vec2(0.5f);
        // Puts the pivot at the origin: the fallback size of 100 with pivot 0.5 runs from -50 to
        // 50 on both axes.
        root = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }
    Layout(gameObject(), -1, 0, root, placement, 1, true, true, true);
    _hasLayout = true;
    _laidOutScreen = screen;
    _laidOutMode = renderMode;
    _laidOutReference = referenceResolution;
    _laidOutMatch = matchWidthOrHeight;
    // Taken after the pass: a layout group may have given a child the RectTransform it lacked.
    _structureAt = gameObject()->world()->SceneChanges();
    if (_ui) _ui->CountLayout(_objects.size());
}

bool Canvas::UpdateLayoutIfChanged(Vec2 screen) {
    if (!isActiveAndEnabled()) return false;
    if (!NeedsLayout(screen)) {
        // A button's pressed or interactable state can change without anything the layout depends
        // on changing, so the tints are brought up to date here.
        RefreshTints();
        return false;
    }
    UpdateLayout(screen);
    return true;
}

// Lays out one object and then its children. The rect, placement, alpha and flags passed in are
// the parent's results, already combined with every enabled group above; the canvas's own object
// takes parentRect as its rect.
void Canvas::Layout(GameObject* go, int parent, int childIndex, const Rect& parentRect,
                    const Affine2& parentPlacement, float alpha, bool interactable, bool blocks,
                    bool isRoot) {
    // Kept as an index because _objects may reallocate while the children add their records.
    const size_t self = _objects.size();
    LaidOutObject& first = _objects.emplace_back();
    first.go = go;
    first.slot = go->InstanceSlot();
    first.generation = go->Generation();
    first.parent = parent;
    first.childIndex = childIndex;
    // Stays -1 for an inactive object, which marks the rest of the record as not filled in;
    // StructureChanged and ValuesChanged skip such records.
    first.childCount = -1;
    if (!go->activeInHierarchy()) return;
    // One look at each component; [0] is the Transform.
    RectTransform* rt = nullptr;
    CanvasGroup* group = nullptr;
    Button* button = nullptr;
    LayoutGroup* layout = nullptr;
    // Graphics from this index on belong to this object until the children are walked.
    const size_t firstGraphic = _graphics.size();
    const auto& components = go->Components();
    first.firstComponent = uint32_t(_components.size());
    first.componentCount = uint32_t(components.size());
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        LaidOutComponent& seen = _components.emplace_back();
        seen.slot = c->InstanceSlot();
        seen.generation = c->Generation();
        if (i == 0) continue;
        if (auto* g = ComponentAs<Graphic>(c)) {
            // Recorded even when disabled, so that ValuesChanged notices the graphic being
            // enabled; only enabled ones enter the drawing list.
            seen.behaviour = g;
            seen.enabled = g->enabled();
            if (g->enabled()) _graphics.push_back(g);
        } else if (auto* r = ComponentAs<RectTransform>(c)) {
            // With several components of one kind, the first in component order is used.
            if (!rt) rt = r;
        } else if (auto* b = ComponentAs<Button>(c)) {
            if (!button) button = b;
        } else if (auto* cg = ComponentAs<CanvasGroup>(c)) {
            if (!group) group = cg;
        } else if (auto* lg = ComponentAs<LayoutGroup>(c)) {
            if (!layout) layout = lg;
        }
    }

    Transform* t = go->transform();
    const Vec3 s = t->localScale();
    const Quat q = t->localRotation();
    first.transform = t;
    first.scale = s;
    first.rotation = q;
    first.rt = rt;
    if (rt) ReadRect(*rt, first.rtValues);
    first.group = group;
    if (group) {
        first.groupEnabled = group->enabled();
        first.groupAlpha = group->alpha;
        first.groupInteractable = group->interactable;
        first.groupBlocks = group->blocksRaycasts;
    }
    first.layout = layout;
    first.layoutEnabled = layout && layout->enabled();
    first.button = button;
    first.childCount = go->ChildCount();
    // `first` is not used past this point: the records below may move it.

    Rect rect = isRoot || !rt ? parentRect : rt->ComputeRect(parentRect);
    Affine2 placement = parentPlacement;
    if (!isRoot) {
        // The Transform's scale and rotation about z act about the pivot.
        if (s.x != 1 || s.y != 1 || q != Q::identity) {
            float angle = glm::radians(Q::ToEuler(q).z), c = std::cos(angle), sn = std::sin(angle);
            Vec2 pv = rt ? rt->pivot : Vec2(0.5f);
            Vec2 pp(rect.x + rect.width * pv.x, rect.y + rect.height * pv.y);
            Affine2 local;
            local.m = glm::mat2(c, sn, -sn, c) * glm::mat2(s.x, 0, 0, s.y);
            // Chosen so that the pivot maps to itself. With scale 2, no rotation and the pivot at
            // (50, 50), t is (50, 50) - (100, 100) = (-50, -50), so a rect from 0 to 100 comes out
            // from -50 to 150. The matrix product above scales first and rotates second.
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
        // Limits the log to one entry per RectTransform, however many passes find it out of range.
        if (rt) rt->_warnedNotFinite = true;
        rect = {parentRect.x + parentRect.width * 0.5f, parentRect.y + parentRect.height * 0.5f, 0, 0};
        placement = parentPlacement;
    }
    // Applied before the graphics and the button below are written, so a group also affects
    // widgets on its own object. Alphas of 0.5 on a parent and 0.5 here give 0.25.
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
        // Keeps _alphas[i] paired with _graphics[i]. This has to happen before the recursion,
        // which appends the children's graphics to the same list.
        _alphas.push_back(alpha);
    }
    if (button) {
        // Set before ApplyTint, which reads it through IsInteractable.
        button->_groupInteractable = interactable;
        button->ApplyTint();
    }
    // Runs before the children are walked, so the values it gives their RectTransforms are used in
    // this pass and are the ones recorded for the next comparison.
    if (layout && layout->enabled()) Guarded(layout, "Arrange", [&] { layout->Arrange(rect); });
    for (int i = 0; i < go->ChildCount(); ++i)
        Layout(go->Child(i), int(self), i, rect, placement, alpha, interactable, blocks, false);
}

bool Canvas::NeedsLayout(Vec2 screen) {
    if (!_hasLayout || !SameBits(screen, _laidOutScreen) || renderMode != _laidOutMode ||
        !SameBits(referenceResolution, _laidOutReference) || !SameBits(matchWidthOrHeight, _laidOutMatch))
        return true;
    // Unless the world's make-up changed, every object and component recorded is still there.
    uint64_t now = gameObject()->world()->SceneChanges();
    if (now != _structureAt) {
        // Has to come before ValuesChanged, which follows the recorded pointers without checking
        // that their objects are alive.
        if (StructureChanged()) return true;
        // The count covers the whole world, so it also moves for changes outside this tree.
        // Storing it avoids repeating the structure check until the count moves again.
        _structureAt = now;
    }
    return ValuesChanged();
}

bool Canvas::StructureChanged() const {
    // Parents come before their children, so a parent is known alive when its child is looked at.
    for (const LaidOutObject& o : _objects) {
        if (!Object::IsAlive(o.slot, o.generation)) return true;
        GameObject* go = o.go;
        // The index is in range here: the parent's record came earlier in the loop and its child
        // count was found unchanged.
        if (o.parent >= 0 && _objects[size_t(o.parent)].go->Child(o.childIndex) != go) return true;
        if (go->activeInHierarchy() != (o.childCount >= 0)) return true;
        // Inactive then and now: nothing below it was recorded, so there is nothing to compare.
        if (o.childCount < 0) continue;
        if (go->ChildCount() != o.childCount) return true;
        const auto& components = go->Components();
        if (components.size() != o.componentCount) return true;
        for (uint32_t i = 0; i < o.componentCount; ++i) {
            const LaidOutComponent& seen = _components[o.firstComponent + i];
            // Catches a component replaced by another while the count stays the same.
            if (components[i]->InstanceSlot() != seen.slot || components[i]->Generation() != seen.generation)
                return true;
        }
    }
    return false;
}

bool Canvas::ValuesChanged() const {
    for (const LaidOutObject& o : _objects) {
        if (o.childCount < 0) continue;
        // The canvas's own scale and rotation are left out because Layout does not apply them to
        // the root.
        if (o.parent >= 0 && (!SameBits(o.transform->localScale(), o.scale) ||
                              !SameBits(o.transform->localRotation(), o.rotation)))
            return true;
        if (o.rt) {
            Vec2 now[5];
            ReadRect(*o.rt, now);
            if (!SameBits(now, o.rtValues)) return true;
        }
        if (o.group &&
            (o.group->enabled() != o.groupEnabled || !SameBits(o.group->alpha, o.groupAlpha) ||
             o.group->interactable != o.groupInteractable || o.group->blocksRaycasts != o.groupBlocks))
            return true;
        // SettingsChanged is asked only of a group that was enabled in the last pass and still is;
        // a disabled one arranges nothing.
        if (o.layout &&
            (o.layout->enabled() != o.layoutEnabled || (o.layoutEnabled && o.layout->SettingsChanged())))
            return true;
        for (uint32_t i = 0; i < o.componentCount; ++i) {
            const LaidOutComponent& seen = _components[o.firstComponent + i];
            // Only graphics have behaviour set; groups and layout groups are compared through
            // their own fields above.
            if (seen.behaviour && seen.behaviour->enabled() != seen.enabled) return true;
        }
    }
    return false;
}

void Canvas::RefreshTints() const {
    for (const LaidOutObject& o : _objects)
        if (o.button) o.button->ApplyTint();
}

Graphic* Canvas::Raycast(Vec2 screen) const {
    if (renderMode != RenderMode::ScreenSpaceOverlay) return nullptr;
    // Goes backwards because the last graphic drawn lies on top.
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
