// Transform: the placement of a GameObject (local position, rotation and scale) relative to its
// parent, with world values derived on demand. Children are kept in order; the GameObject owns them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string_view>

namespace es {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Vec3 localPosition() const { return _localPosition; }
    void localPosition(Vec3 p);
    Quat localRotation() const { return _localRotation; }
    void localRotation(Quat q);
    Vec3 localScale() const { return _localScale; }
    void localScale(Vec3 s);
    Vec3 localEulerAngles() const { return Q::ToEuler(_localRotation); }
    void localEulerAngles(Vec3 e) { localRotation(Q::Euler(e)); }

    Vec3 position() const;
    void position(Vec3 p);
    Quat rotation() const;
    void rotation(Quat q);
    Vec3 eulerAngles() const { return Q::ToEuler(rotation()); }
    void eulerAngles(Vec3 e) { rotation(Q::Euler(e)); }
    Vec3 lossyScale() const;
    void SetPositionAndRotation(Vec3 p, Quat q);

    Vec3 forward() const { return rotation() * V3::forward; }
    void forward(Vec3 f) { rotation(Q::LookRotation(f)); }
    Vec3 right() const { return rotation() * V3::right; }
    Vec3 up() const { return rotation() * V3::up; }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 InverseTransformPoint(Vec3 p) const;
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }
    Vec3 TransformVector(Vec3 v) const;

    void Translate(Vec3 delta, Space relativeTo = Space::Self);
    void Rotate(Vec3 eulerDegrees, Space relativeTo = Space::Self);
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void LookAt(Vec3 worldPosition, Vec3 worldUp = V3::up);
    void LookAt(const Transform& target, Vec3 worldUp = V3::up) { LookAt(target.position(), worldUp); }

    Transform* parent() const;
    // Re-parents; with worldPositionStays the world placement is kept, else the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    void parent(Transform* p) { SetParent(p, true); }
    Transform* root() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A descendant by path of names ("Body/Head"); nullptr when none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;

    // Bumped whenever this transform's world placement may have changed (its own or an ancestor's).
    uint32_t ChangeStamp() const { return _changeStamp; }

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();

    Vec3 _localPosition{0};
    Quat _localRotation{1, 0, 0, 0};
    Vec3 _localScale{1};
    mutable Mat4 _world{1};
    mutable bool _dirty = true;
    uint32_t _changeStamp = 0;
};

} // namespace es
