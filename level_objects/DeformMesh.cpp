#include "level_objects/DeformMesh.h"

#include <cmath>
#include <cstdint>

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

namespace {

// The shared generator's xorshift128 (engine::Random) stepped inline: a dent draws four numbers per vertex,
// and a call per draw was most of a flattening frame. The state is taken from the shared generator and
// handed back: the draws, and the game's stream after them, are those of Random::Range.
class InlineRandom {
public:
    explicit InlineRandom(const engine::Random::State& state) : s_(state) {}
    const engine::Random::State& State() const { return s_; }

    /// Random::Range(a, b) for floats, the same arithmetic.
    float Range(float a, float b) {
        if (a == b) return a;
        constexpr std::uint32_t mask = 0x7FFFFFu;
        const float t = static_cast<float>(Next() & mask) / static_cast<float>(mask);
        const float r = (1.0f - t) * a + t * b;
        const float lo = a < b ? a : b;
        const float hi = a > b ? a : b;
        return r < lo ? lo : (r > hi ? hi : r);
    }

private:
    std::uint32_t Next() {
        const std::uint32_t t = s_.s0 ^ (s_.s0 << 11);
        s_.s0 = s_.s1;
        s_.s1 = s_.s2;
        s_.s2 = s_.s3;
        s_.s3 = s_.s3 ^ (s_.s3 >> 19) ^ t ^ (t >> 8);
        return s_.s3;
    }

    engine::Random::State s_;
};

// Vector3::Normalized, inline and the same arithmetic.
inline Vector3 Normalized(Vector3 v) {
    const float magnitude = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return magnitude > 1e-5f ? v / magnitude : Vector3::zero();
}

}  // namespace

void DeformMesh::Dent(float max) {
    if (!own_) return;
    const std::vector<Vector3>& verts = own_->Vertices();
    work_.assign(verts.begin(), verts.end());
    const engine::Matrix4x4 m = transform().WorldToLocalMatrix();
    InlineRandom random(engine::Random::GetState());
    for (Vector3& v : work_) {
        // Random::Range(0, max), then Helpers::RandomUnitVector's three draws, in this order.
        const float r = random.Range(0.0f, max);
        const float x = random.Range(-1.0f, 1.0f);
        const float y = random.Range(-1.0f, 1.0f);
        const float z = random.Range(-1.0f, 1.0f);
        const Vector3 d = Normalized({x, y, z}) * r;
        v += Vector3(m.m00 * d.x + m.m01 * d.y + m.m02 * d.z, m.m10 * d.x + m.m11 * d.y + m.m12 * d.z,
                     m.m20 * d.x + m.m21 * d.y + m.m22 * d.z);
    }
    engine::Random::SetState(random.State());
    own_->CopyVertices(work_);
    RecalculateNormals();
}

void DeformMesh::RecalculateNormals() {
    // As the mesh's own, but into kept storage: a dent every frame allocates nothing.
    const std::vector<int>& tris = own_->Triangles();
    normals_.assign(work_.size(), Vector3::zero());
    const Vector3* p = work_.data();
    Vector3* n = normals_.data();
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        const auto a = static_cast<std::size_t>(tris[i]);
        const auto b = static_cast<std::size_t>(tris[i + 1]);
        const auto c = static_cast<std::size_t>(tris[i + 2]);
        const Vector3 face = Vector3::Cross(p[b] - p[a], p[c] - p[a]);
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    for (Vector3& normal : normals_) normal = Normalized(normal);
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
