#include "level_objects/DeformMesh.h"

#include "core/Helpers.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Random.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Transform.h"
#include "level/LevelController.h"
#include "level_objects/ObjectPool.h"

using engine::Vector3;

void DeformMesh::Describe(engine::Fields<DeformMesh>& f) {
    f("DamageableMeshFilter", &DeformMesh::DamageableMeshFilter)("TireCrushingTime", &DeformMesh::TireCrushingTime);
    f("TireCrushingDamage", &DeformMesh::TireCrushingDamage);
    f("AllowedCrushDistanceDifference", &DeformMesh::AllowedCrushDistanceDifference);
    f("ExplosionPoints", &DeformMesh::ExplosionPoints)("FlattenedScale", &DeformMesh::FlattenedScale);
}

void DeformMesh::Remember() {
    if (started_) return;
    started_ = true;
    origPos = transform().Position();
    origRot = transform().Rotation();
    origScale = transform().LocalScale();
    if (!DamageableMeshFilter) DamageableMeshFilter = GetComponent<engine::MeshFilter>();
}

void DeformMesh::Start() {
    if (LevelController* level = LevelController::Instance)
        Listen(level->OnCheckpointActivated, [this] { OnCheckPoint(); });
    Remember();
}

engine::Mesh* DeformMesh::DentedMesh() const {
    if (own_) return own_.get();
    const engine::MeshFilter* filter = DamageableMeshFilter.Get();
    return filter ? filter->DrawnMesh().get() : nullptr;
}

void DeformMesh::TakeVertexCopy() {
    if (!DamageableMeshFilter) DamageableMeshFilter = GetComponent<engine::MeshFilter>();
    engine::MeshFilter* filter = DamageableMeshFilter.Get();
    if (!filter || !filter->DrawnMesh()) return;
    if (!own_) {
        // Dent a copy of our own: other props drawing the same mesh stay whole.
        const engine::Mesh& shared = *filter->DrawnMesh();
        own_ = std::make_shared<engine::Mesh>();
        own_->CopyVertices(shared.Vertices());
        own_->CopyTriangles(shared.Triangles());
        own_->CopyNormals(shared.Normals());
        own_->CopyUv(shared.Uv());
        own_->CopyColors(shared.Colors());
        own_->RecalculateBounds();
        filter->SetSharedMesh(own_);
    }
    originalMeshData.meshVerts = own_->Vertices();
    work_.reserve(originalMeshData.meshVerts.size());
    normals_.reserve(originalMeshData.meshVerts.size());
}

void DeformMesh::TakeTireDamage(Vector3 position) {
    Remember();
    if (!isCrushed) {
        const Vector3 at = transform().Position();
        const bool gated = AllowedCrushDistanceDifference > 0;
        if (gated && engine::Mathf::Abs(position.x - at.x) + engine::Mathf::Abs(position.z - at.z) >
                         AllowedCrushDistanceDifference)
            return;
        if (gated) {
            if (ObjectPool* pool = ObjectPool::Instance) {
                for (const auto& point : ExplosionPoints)
                    if (engine::Transform* p = point.Get()) pool->SetExplosion(p->Position(), 1.5f);
            }
        }
        crushingTimer = 0;
        isCrushing = true;
        isCrushed = true;
        if (originalMeshData.meshVerts.empty()) TakeVertexCopy();
    }
    const double now = engine::Time::GameTime();
    if (now - lastTireDamageTime > DebrisInterval) {
        lastTireDamageTime = now;
        if (ObjectPool* pool = ObjectPool::Instance) {
            pool->SetCrashBreaks(position, 1, true);
            pool->SetExplosion(position, 0.5f);
        }
    }
}

void DeformMesh::Update() {
    if (!isCrushing) return;
    crushingTimer += engine::Time::DeltaTime();
    float a = TireCrushingTime > 0 ? crushingTimer / TireCrushingTime : 1.0f;
    if (a >= 1) {
        isCrushing = false;
        a = 1;
    }
    Dent(TireCrushingTime > 0 ? engine::Time::DeltaTime() * TireCrushingDamage / TireCrushingTime : TireCrushingDamage);
    transform().SetLocalScale({1, 1 + (FlattenedScale - 1) * a, 1});
}

void DeformMesh::Dent(float max) {
    if (!own_) return;
    const std::vector<Vector3>& verts = own_->Vertices();
    work_.assign(verts.begin(), verts.end());
    const engine::Matrix4x4 toLocal = transform().WorldToLocalMatrix();
    for (Vector3& v : work_) {
        const float r = engine::Random::Range(0.0f, max);
        v += toLocal.MultiplyVector(Helpers::RandomUnitVector() * r);
    }
    own_->CopyVertices(work_);
    RecalculateNormals();
}

void DeformMesh::RecalculateNormals() {
    // As the mesh's own, but into kept storage: a dent every frame allocates nothing.
    const std::vector<int>& tris = own_->Triangles();
    normals_.assign(work_.size(), Vector3::zero());
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        const auto a = static_cast<std::size_t>(tris[i]);
        const auto b = static_cast<std::size_t>(tris[i + 1]);
        const auto c = static_cast<std::size_t>(tris[i + 2]);
        const Vector3 face = Vector3::Cross(work_[b] - work_[a], work_[c] - work_[a]);
        normals_[a] += face;
        normals_[b] += face;
        normals_[c] += face;
    }
    for (Vector3& n : normals_) n = n.Normalized();
    own_->CopyNormals(normals_);
}

void DeformMesh::Crush(float force) {
    Remember();
    if (originalMeshData.meshVerts.empty()) TakeVertexCopy();
    Dent(force);
}

void DeformMesh::OnCheckPoint() {
    engine::Transform& t = transform();
    t.SetPositionAndRotation(origPos, origRot);
    t.SetLocalScale(origScale);
    isCrushing = false;
    isCrushed = false;
    if (own_ && !originalMeshData.meshVerts.empty()) {
        own_->CopyVertices(originalMeshData.meshVerts);
        own_->RecalculateNormals();
        own_->RecalculateBounds();
    }
}
