/*
 * Stores placement as local position, rotation and scale, and derives world values by walking up
 * the parent chain. Only the world matrix is cached: setters call MarkDirty, which invalidates the
 * whole subtree, and localToWorldMatrix rebuilds on the next read. World setters convert into the
 * parent's space and store local values. Hierarchy links live in the GameObjects, so re-parenting
 * and reordering move owning pointers between or within their child lists, or the world's root
 * list.
 */
#include "engine/core/Transform.h"

#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <glm/gtc/matrix_transform.hpp>

namespace es {

// Recurses even when already dirty, because each change must also bump the stamps of all
// descendants. Stopping early at a dirty node would hide a second move from anyone comparing
// ChangeStamp.
void Transform::MarkDirty() {
    _dirty = true;
    ++_changeStamp;
    for (auto& c : gameObject()->_children)
        c->_transform->MarkDirty();
}

void Transform::localPosition(Vec3 p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::localRotation(Quat q) {
    _localRotation = glm::normalize(q);
    MarkDirty();
}
void Transform::localScale(Vec3 s) {
    _localScale = s;
    MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (_dirty) {
        Mat4 local = glm::translate(Mat4(1), _localPosition) * glm::mat4_cast(_localRotation) *
                     glm::scale(Mat4(1), _localScale);
        Transform* p = parent();
        // The recursive call refreshes stale ancestors first. Since MarkDirty reaches every
        // descendant, a clean matrix can be returned without checking the parents.
        _world = p ? p->localToWorldMatrix() * local : local;
        _dirty = false;
    }
    return _world;
}

Vec3 Transform::position() const {
    return Vec3(localToWorldMatrix()[3]);
}

void Transform::position(Vec3 p) {
    Transform* par = parent();
    _localPosition = par ? Vec3(glm::inverse(par->localToWorldMatrix()) * Vec4(p, 1)) : p;
    MarkDirty();
}

// Composed from the local rotations rather than taken from the matrix, where scale is mixed in.
// Each ancestor multiplies on the left, so the root's turn is applied last.
Quat Transform::rotation() const {
    Quat q = _localRotation;
    for (Transform* p = parent(); p; p = p->parent())
        q = p->_localRotation * q;
    return q;
}

void Transform::rotation(Quat q) {
    Transform* par = parent();
    // World rotation is parent * local, so the local part is inverse(parent) * world. Normalizing
    // keeps rounding errors from building up over repeated turns.
    _localRotation = glm::normalize(par ? glm::inverse(par->rotation()) * q : q);
    MarkDirty();
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    position(p);
    rotation(q);
}

// A plain per-axis product that ignores the rotations in between, so it is only approximate when a
// rotated child sits under a non-uniformly scaled parent.
Vec3 Transform::lossyScale() const {
    Vec3 s = _localScale;
    for (Transform* p = parent(); p; p = p->parent())
        s *= p->_localScale;
    return s;
}

Vec3 Transform::TransformPoint(Vec3 p) const {
    return Vec3(localToWorldMatrix() * Vec4(p, 1));
}
Vec3 Transform::InverseTransformPoint(Vec3 p) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(p, 1));
}
Vec3 Transform::TransformVector(Vec3 v) const {
    // With w = 0 the translation column drops out, while rotation and scale still apply.
    return Vec3(localToWorldMatrix() * Vec4(v, 0));
}

void Transform::Translate(Vec3 delta, Space relativeTo) {
    position(position() + (relativeTo == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(Vec3 e, Space relativeTo) {
    Quat r = Q::Euler(e);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        localRotation(_localRotation * r);
    else
        rotation(r * rotation());
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat r = Q::AngleAxis(degrees, axis);
    position(point + r * (position() - point));
    rotation(r * rotation());
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    Vec3 d = target - position();
    // A target at the object's own position gives no direction to look in, so the rotation is left
    // alone.
    if (glm::dot(d, d) < 1e-12f) return;
    rotation(Q::LookRotation(d, worldUp));
}

Transform* Transform::parent() const {
    GameObject* p = gameObject()->_parent;
    return p ? p->_transform : nullptr;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent())
        t = p;
    return const_cast<Transform*>(t);
}

int Transform::childCount() const {
    return gameObject()->ChildCount();
}

Transform* Transform::GetChild(int index) const {
    GameObject* c = gameObject()->Child(index);
    ES_ASSERT(c, "GetChild was asked for an index outside 0..childCount-1");
    return c->_transform;
}

int Transform::GetSiblingIndex() const {
    GameObject* go = gameObject();
    // An object with neither parent nor world is in no sibling list, so it reports 0.
    if (!go->_parent && !go->_world) return 0;
    auto& list = go->_parent ? go->_parent->_children : go->_world->_roots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == go) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* go = gameObject();
    if (!go->_parent && !go->_world) return;
    auto& list = go->_parent ? go->_parent->_children : go->_world->_roots;
    int from = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == index) return;
    if (go->_world) ++go->_world->_sceneChanges;
    auto item = std::move(list[from]);
    // The index is the final position, counted after the removal: moving A from 0 to 2 in A, B, C,
    // D leaves B, C, D, and the insert gives B, C, A, D.
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(item));
}

void Transform::SetAsLastSibling() {
    GameObject* go = gameObject();
    if (!go->_parent && !go->_world) return;
    auto& list = go->_parent ? go->_parent->_children : go->_world->_roots;
    SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

Transform* Transform::Find(std::string_view path) const {
    const GameObject* cur = gameObject();
    // Each pass resolves one name among the direct children: "Body/Head" looks up Body here, then
    // Head under Body. An empty path returns this transform itself.
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        cur = cur->ChildByName(part);
        if (!cur) return nullptr;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return cur->_transform;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* go = gameObject();
    GameObject* np = newParent ? newParent->gameObject() : nullptr;
    if (np == go->_parent) return;
    // A cycle would make the upward walks endless and leave the subtree owning itself.
    ES_ASSERT(!newParent || !newParent->IsChildOf(this), "SetParent would make an object its own ancestor");
    ES_ASSERT(!np || np->_world == go->_world,
              "SetParent cannot move an object between a template and a world");
    // World values must be read before the links change, as they are computed through the old
    // parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    World* w = go->_world;
    if (w) ++w->_sceneChanges;
    bool wasActive = go->_activeInHierarchy;
    // Holds ownership between the two lists; without it, erasing the old entry would destroy the
    // object and its subtree.
    std::unique_ptr<GameObject> self;
    if (go->_parent) {
        auto& list = go->_parent->_children;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == go) {
                self = std::move(*it);
                list.erase(it);
                break;
            }
    } else if (w) {
        self = w->DetachObject(go);
    }
    ES_ASSERT(self, "SetParent on a loose template root is not supported; instantiate it");
    go->_parent = np;
    if (np)
        np->_children.push_back(std::move(self));
    else
        w->_roots.push_back(std::move(self));
    if (worldPositionStays) {
        Transform* p = parent();
        if (p) {
            _localPosition = Vec3(glm::inverse(p->localToWorldMatrix()) * Vec4(wp, 1));
            _localRotation = glm::normalize(glm::inverse(p->rotation()) * wr);
            // Undoes the parent's scale per axis: a world scale of 6 under a parent scale of 2
            // becomes 3 locally. On an axis where the parent is 0 no local value can restore it,
            // so the world value is stored.
            Vec3 ps = p->lossyScale();
            _localScale = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                               ps.z != 0 ? ws.z / ps.z : ws.z);
        } else {
            _localPosition = wp;
            _localRotation = wr;
            _localScale = ws;
        }
    }
    // Needed even when the local values are kept, since the new parent changes the world
    // placement.
    MarkDirty();
    if (w) {
        // Activity is inherited, so a move can switch the object on or off. The world is told only
        // on a real change, and only after links and placement are final.
        bool nowActive = go->_activeSelf && (!np || np->_activeInHierarchy);
        if (nowActive && !wasActive)
            w->OnHierarchyActivated(go);
        else if (!nowActive && wasActive)
            w->OnHierarchyDeactivated(go, false);
    }
}

} // namespace es
