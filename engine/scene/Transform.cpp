#include "engine/scene/Transform.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/SameBits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Scratch lists for the walks below, kept between calls: moving a transform
// every frame must not allocate. Transforms are main-thread only and the walks
// call nothing that could start another.
std::vector<Transform*>& DirtyStack() {
    static std::vector<Transform*> stack;
    return stack;
}
// Grown only by the walks met, the stack's room would depend on which subtrees happened to be up
// to date when they moved, and a larger walk met later in a running level would allocate: its
// first push makes room enough for a car's or a prop's whole subtree.
constexpr std::size_t kDirtyStackRoom = 1024;
std::vector<const Transform*>& UpdateChain() {
    static std::vector<const Transform*> chain;
    return chain;
}

// Each change takes a new stamp from one counter, so the newest stamp on the way
// to the root tells whether this transform or a parent moved since it was read.
std::uint64_t newestStamp = 1;
std::uint64_t NextStamp() { return ++newestStamp; }

// The inverse of a world matrix, kept for the next point taken into the same
// unmoved frame: physics writes each body's pose up to three times a frame, each
// through its parent's inverse. Keyed on the matrix's bits, so a hit gives the
// same inverse as working it out again.
static_assert(sizeof(Matrix4x4) == 16 * sizeof(float), "compared as raw bits");
const Matrix4x4& InverseOf(const Transform& owner, const Matrix4x4& m) {
    struct Entry {
        Matrix4x4 of;
        Matrix4x4 inverse;
        bool used = false;
    };
    static std::array<Entry, 32> entries;
    Entry& e = entries[(reinterpret_cast<std::uintptr_t>(&owner) / alignof(Transform)) % entries.size()];
    if (!e.used || !SameBits(e.of, m)) {
        e.of = m;
        e.inverse = m.Inverse();
        e.used = true;
    }
    return e.inverse;
}

}  // namespace

void Transform::MarkDirty() {
    // Descendants cache world values computed from ours. A loop, not recursion:
    // a hierarchy may be tens of thousands deep. A dirty transform's descendants
    // are all dirty already (one is only brought up to date after its parents),
    // so the walk stops there: a car moved three times a frame walks its
    // subtree once. Their versions follow from the stamp taken here.
    dirty_ = true;
    version_ = NextStamp();
    std::vector<Transform*>& stack = DirtyStack();
    stack.clear();
    for (Transform* child : children_) {
        if (child->dirty_) continue;
        if (stack.capacity() == 0) stack.reserve(kDirtyStackRoom);
        stack.push_back(child);
    }
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->dirty_ = true;
        for (Transform* child : t->children_)
            if (!child->dirty_) stack.push_back(child);
    }
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    // The dirty ancestors first, top down, without recursion.
    if (parent_ && parent_->dirty_) {
        std::vector<const Transform*>& chain = UpdateChain();
        chain.clear();
        for (const Transform* t = parent_; t && t->dirty_; t = t->parent_) chain.push_back(t);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->UpdateOwn();
        chain.clear();
    }
    UpdateOwn();
}

void Transform::UpdateOwn() const {
    if (!dirty_) return;
    if (parent_) {
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldPosition_ = parent_->localToWorld_.MultiplyPoint3x4(localPosition_);
        worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
        localToWorld_ = parent_->localToWorld_ * Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        // Up to date, it keeps the newest stamp of its parents for Version.
        // Transforms are only made by the world, never const objects.
        const_cast<std::uint64_t&>(version_) = std::max(version_, parent_->version_);
    } else {
        worldRotation_ = localRotation_;
        worldPosition_ = localPosition_;
        worldScale_ = localScale_;
        localToWorld_ = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    }
    dirty_ = false;
}

std::uint64_t Transform::NewestVersion() { return newestStamp; }

std::uint64_t Transform::DirtyVersion() const {
    // An up to date transform holds its parents' newest stamp; a dirty one takes
    // it from the dirty parents above it and the first up to date one.
    std::uint64_t version = version_;
    for (const Transform* t = this; t->dirty_ && t->parent_;) {
        t = t->parent_;
        version = std::max(version, t->version_);
    }
    return version;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = Quaternion::Normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    localPosition_ = p;
    localRotation_ = Quaternion::Normalize(q);
    MarkDirty();
}

void Transform::RestoreLocalPose(const Vector3& p, const Quaternion& q) {
    localPosition_ = p;
    localRotation_ = q;
    MarkDirty();
}

Vector3 Transform::Position() const {
    UpdateWorld();
    return worldPosition_;
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkDirty();
}

Quaternion Transform::Rotation() const {
    UpdateWorld();
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    localRotation_ = Quaternion::Normalize(parent_ ? Quaternion::Inverse(parent_->Rotation()) * q : q);
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = Quaternion::Normalize(parent_ ? Quaternion::Inverse(parent_->Rotation()) * q : q);
    MarkDirty();
}

Vector3 Transform::LossyScale() const {
    UpdateWorld();
    return worldScale_;
}

void Transform::SetForward(const Vector3& forward) { SetRotation(Quaternion::LookRotation(forward, Vector3::up())); }

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return localToWorld_;
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return InverseOf(*this, LocalToWorldMatrix()).MultiplyPoint3x4(p);
}

Vector3 Transform::TransformVector(const Vector3& v) const { return LocalToWorldMatrix().MultiplyVector(v); }

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return LocalToWorldMatrix().Inverse().MultiplyVector(v);
}

void Transform::Translate(const Vector3& delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulers, Space space) {
    const Quaternion turn = Quaternion::Euler(eulers);
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angle, axis) * Rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    const Quaternion turn = Quaternion::AngleAxis(angle, axis);
    SetPositionAndRotation(point + turn * (Position() - point), turn * Rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    const Vector3 direction = target - Position();
    if (direction.SqrMagnitude() > 0) SetRotation(Quaternion::LookRotation(direction, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    World::Of(*this).Reparent(*this, parent, worldPositionStays);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return World::Of(*this).RootIndex(gameObject());
    const auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        World::Of(*this).SetRootIndex(gameObject(), index);
        return;
    }
    Transform* parent = parent_;
    parent->RemoveChild(this);
    parent->InsertChild(this, index);
}

Transform* Transform::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject().Name() != head) continue;
        if (slash == std::string_view::npos) return child;
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

void Transform::InsertChild(Transform* child, int index) {
    index = std::clamp(index, 0, static_cast<int>(children_.size()));
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
}

void Transform::RemoveChild(Transform* child) {
    std::erase(children_, child);
    child->parent_ = nullptr;
}

}  // namespace engine
