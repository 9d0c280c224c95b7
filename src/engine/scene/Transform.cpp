/*
 * Keeps local position, rotation and scale as the source values and derives world matrices from
 * them on demand. Setters store a local value and mark the subtree dirty; the next world query
 * recomputes the dirty ancestors first and keeps the results. World setters convert through the
 * parent and then use the local setters. Child order lives in the parent's list, or in the scene's
 * root list for a transform without a parent.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

void Transform::MarkDirty() {
    // The children of a dirty transform are all dirty: a child is made dirty, or joins a
    // parent dirty (SetParent), and one made clean cleans its parents first. So a dirty
    // transform, moved again (a walker every frame), walks none of its subtree.
    if (m_dirty) return;
    m_dirty = true;
    for (Transform* c : m_children) c->MarkDirty();
}

void Transform::SetLocalPosition(Vec3 p) {
    m_localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
    m_localRotation = q.Normalized();
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    m_localScale = s;
    MarkDirty();
}

const Mat4& Transform::LocalToWorld() const {
    if (m_dirty) {
        const Mat4 local = Mat4::TRS(m_localPosition, m_localRotation, m_localScale);
        if (m_parent) {
            m_world = m_parent->LocalToWorld() * local;
            // The parent's cached rotation can be read directly because the LocalToWorld call
            // above has just refreshed it.
            m_worldRotation = (m_parent->m_worldRotation * m_localRotation).Normalized();
        } else {
            m_world = local;
            m_worldRotation = m_localRotation;
        }
        // The inverse is only marked stale here, so transforms that are never asked for it don't
        // pay for the inversion.
        m_inverseKept = false;
        m_dirty = false;
    }
    return m_world;
}

const Mat4& Transform::WorldToLocal() const {
    const Mat4& world = LocalToWorld();
    if (!m_inverseKept) {
        m_worldInverse = world.InverseAffine();
        m_inverseKept = true;
    }
    return m_worldInverse;
}

Vec3 Transform::Position() const {
    const Mat4& m = LocalToWorld();
    // The matrix keeps its translation in elements 12 to 14.
    return {m.m[12], m.m[13], m.m[14]};
}

void Transform::SetPosition(Vec3 world) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(world) : world);
}

Quat Transform::Rotation() const {
    LocalToWorld();
    return m_worldRotation;
}

void Transform::SetRotation(Quat world) {
    // World rotation is parent times local, so the local one is the parent's inverse times world,
    // in that order.
    SetLocalRotation(m_parent ? m_parent->Rotation().Inverse() * world : world);
}

Vec3 Transform::LossyScale() const {
    Vec3 s = m_localScale;
    for (const Transform* p = m_parent; p; p = p->m_parent)
        s = {s.x * p->m_localScale.x, s.y * p->m_localScale.y, s.z * p->m_localScale.z};
    return s;
}

void Transform::LookAt(Vec3 target, Vec3 up) {
    const Vec3 dir = target - Position();
    // Closer than about one millionth of a unit there is no usable direction, so the rotation
    // stays as it is.
    if (dir.SqrLength() < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, up));
}

// Leaves the transform in no child or root list and marks nothing dirty; the caller must insert it
// somewhere and invalidate its world values.
void Transform::DetachFromParent() {
    auto& siblings = m_parent ? m_parent->m_children : m_owner->GetScene()->RootList();
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == this || (parent && parent->IsChildOf(this))) return;  // no cycles
    // World values and the active state must be read before detaching, while they still come from
    // the old parent.
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();
    const bool wasActive = m_owner->ActiveInHierarchy();
    DetachFromParent();
    m_parent = parent;
    (parent ? parent->m_children : m_owner->GetScene()->RootList()).push_back(this);
    m_dirty = false;  // force MarkDirty to walk the subtree
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
        // Divides the new parent's scale out: a world scale of 6 under a parent scale of 2 gives a
        // local 3. Where the parent's scale is almost zero the world value is used undivided.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
        SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    GameObject::NoteSceneEdit();
    m_owner->RefreshActiveInHierarchy();
    m_owner->OnHierarchyActiveMaybeChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return m_children[static_cast<std::size_t>(index)];
}

// Takes one name per step, and the first child in sibling order wins when names repeat. An empty
// path returns this transform, and so a trailing slash is harmless: "a/" finds the same child as
// "a".
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->m_children)
            if (c->m_owner->Name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = m_parent ? m_parent->m_children : m_owner->GetScene()->RootList();
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    // A transform missing from its list reports 0, the same as the first sibling.
    return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = m_parent ? m_parent->m_children : m_owner->GetScene()->RootList();
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Clamped after the removal, so the size counts only the others: among three siblings the
    // highest index is 2, which puts this one last.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    GameObject::NoteSceneEdit();
}

// Relies on the clamp in SetSiblingIndex to bring the huge index down to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// A transform counts as a child of itself, because the walk starts at this one.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* p = this; p; p = p->m_parent)
        if (p == ancestor) return true;
    return false;
}

std::string Transform::PathFromRoot() const {
    std::string path = m_owner->Name();
    for (const Transform* p = m_parent; p; p = p->m_parent) path = p->m_owner->Name() + "/" + path;
    return path;
}

}  // namespace engine
