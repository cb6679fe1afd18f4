#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Space.h"

namespace engine {

/// Position, rotation and scale of an object, relative to its parent. Every
/// object has exactly one, made with it. World values are cached and
/// recomputed when this transform or one above it changes.
class Transform final : public Component {
public:
    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);
    /// Puts back a local pose read from LocalPosition and LocalRotation as it was: the rotation is
    /// not normalised again, which could move its last bits.
    void RestoreLocalPose(const Vector3& p, const Quaternion& q);

    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    /// Scale in the world, ignoring skew from rotated parents.
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vector3::forward(); }
    Vector3 Right() const { return Rotation() * Vector3::right(); }
    Vector3 Up() const { return Rotation() * Vector3::up(); }
    /// Turns the object so that its z axis points along `forward`.
    void SetForward(const Vector3& forward);

    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(Rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulers, Space space = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& target, const Vector3& up = Vector3::up());

    Transform* Parent() const { return parent_; }
    /// Re-parents; by default the world pose is kept. A child follows its
    /// parent into the parent's scene; no parent makes it a root of its scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    int ChildCount() const { return static_cast<int>(children_.size()); }
    /// Room for `extra` children beyond those it has: a transform that takes a child in a running level (a car
    /// parented to a platform) allocates nothing then.
    void ReserveChildren(int extra) { children_.reserve(children_.size() + static_cast<std::size_t>(extra)); }
    Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    /// A descendant by name, or by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    void DetachChildren();

    /// Changes whenever the world pose of this transform changes (its own or
    /// through a parent); systems compare it to notice moves. Versions only grow.
    std::uint64_t Version() const { return dirty_ ? DirtyVersion() : version_; }
    /// Version() of an up to date transform, without a call; 0 (no version) for one that is not.
    std::uint64_t VersionIfUpToDate() const { return dirty_ ? 0 : version_; }
    /// The newest version of any transform so far: one whose Version() is still at most this value
    /// read earlier has not moved since then.
    static std::uint64_t NewestVersion();

private:
    friend class World;
    friend class GameObject;
    Transform() = default;

    void MarkDirty();
    std::uint64_t DirtyVersion() const;
    void UpdateWorld() const;
    /// UpdateWorld of this transform alone: its parent is up to date.
    void UpdateOwn() const;
    void InsertChild(Transform* child, int index);
    void RemoveChild(Transform* child);

    Vector3 localPosition_ = Vector3::zero();
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;  // hierarchy links are kept in step by the world
    std::vector<Transform*> children_;

    mutable bool dirty_ = true;
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_;
    mutable Matrix4x4 localToWorld_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
