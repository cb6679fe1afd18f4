#include "level_objects/DeformMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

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
    // The copy to dent is made with the level, not in the frame a wheel first touches the prop.
    if (originalMeshData.meshVerts.empty()) TakeVertexCopy();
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
    const std::size_t count = originalMeshData.meshVerts.size();
    work_.reserve(count);
    normals_.reserve(count);
    points4_.reserve(4 * count);
    sums4_.reserve(4 * count);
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

// Four floats in one register. The dent and the normals work on four vertices at once, lane i holding vertex i's
// value; lane for lane the arithmetic is the scalar code's (IEEE division, square root and rounding are the same
// per lane), so the dents, and the game's random stream after them, are those of Random::Range and
// Vector3::Normalized called vertex by vertex.
typedef float Float4 __attribute__((vector_size(16)));
typedef std::int32_t Int4 __attribute__((vector_size(16)));

// The shared generator's xorshift128 (engine::Random) stepped inline: a dent draws four numbers per vertex,
// and a call per draw was most of a flattening frame. The state is taken from the shared generator and
// handed back.
class InlineRandom {
public:
    explicit InlineRandom(const engine::Random::State& state) : s_(state) {}
    const engine::Random::State& State() const { return s_; }

    std::int32_t Next() {
        const std::uint32_t t = s_.s0 ^ (s_.s0 << 11);
        s_.s0 = s_.s1;
        s_.s1 = s_.s2;
        s_.s2 = s_.s3;
        s_.s3 = s_.s3 ^ (s_.s3 >> 19) ^ t ^ (t >> 8);
        return static_cast<std::int32_t>(s_.s3 & Mask);
    }
    /// Random::Range's fraction of a masked draw.
    static constexpr std::int32_t Mask = 0x7FFFFF;

private:
    engine::Random::State s_;
};

inline Float4 Splat(float v) { return Float4{v, v, v, v}; }

/// Random::Range(a, b) of four masked draws.
inline Float4 Range(Int4 draws, float a, float b) {
    const Float4 t = __builtin_convertvector(draws, Float4) / static_cast<float>(InlineRandom::Mask);
    const Float4 r = (Splat(1.0f) - t) * a + t * b;
    const Float4 lo = Splat(std::min(a, b)), hi = Splat(std::max(a, b));
    return r < lo ? lo : (r > hi ? hi : r);
}

/// Vector3::Normalized of four vectors, in place.
inline void Normalize(Float4& x, Float4& y, Float4& z) {
    const Float4 squared = x * x + y * y + z * z;
#if defined(__SSE__)
    const Float4 m = _mm_sqrt_ps(squared);
#else
    Float4 m;
    for (int i = 0; i < 4; ++i) m[i] = std::sqrt(squared[i]);
#endif
    const auto keep = m > 1e-5f;
    x = keep ? x / m : Splat(0);
    y = keep ? y / m : Splat(0);
    z = keep ? z / m : Splat(0);
}

}  // namespace

void DeformMesh::Dent(float max) {
    if (!own_) return;
    const std::vector<Vector3>& verts = own_->Vertices();
    work_.assign(verts.begin(), verts.end());
    const engine::Matrix4x4 m = transform().WorldToLocalMatrix();
    InlineRandom random(engine::Random::GetState());
    // Per vertex Random::Range(0, max), then Helpers::RandomUnitVector's three Range(-1, 1), in this order;
    // Range(0, 0) draws nothing and gives 0.
    const bool drawLength = max != 0.0f;
    const std::size_t count = work_.size();
    for (std::size_t first = 0; first < count; first += 4) {
        const std::size_t n = std::min<std::size_t>(4, count - first);
        Int4 length{0, 0, 0, 0}, x{0, 0, 0, 0}, y{0, 0, 0, 0}, z{0, 0, 0, 0};
        for (std::size_t i = 0; i < n; ++i) {
            if (drawLength) length[i] = random.Next();
            x[i] = random.Next();
            y[i] = random.Next();
            z[i] = random.Next();
        }
        const Float4 r = drawLength ? Range(length, 0.0f, max) : Splat(0.0f);
        Float4 dx = Range(x, -1.0f, 1.0f), dy = Range(y, -1.0f, 1.0f), dz = Range(z, -1.0f, 1.0f);
        Normalize(dx, dy, dz);
        dx *= r;
        dy *= r;
        dz *= r;
        const Float4 lx = m.m00 * dx + m.m01 * dy + m.m02 * dz;
        const Float4 ly = m.m10 * dx + m.m11 * dy + m.m12 * dz;
        const Float4 lz = m.m20 * dx + m.m21 * dy + m.m22 * dz;
        for (std::size_t i = 0; i < n; ++i) work_[first + i] += Vector3(lx[i], ly[i], lz[i]);
    }
    engine::Random::SetState(random.State());
    own_->CopyVertices(work_);
    RecalculateNormals();
}

void DeformMesh::RecalculateNormals() {
    // As the mesh's own, but into kept storage (a dent every frame allocates nothing), with each point and sum in
    // four lanes: the same products, differences and sums in the same order.
    const std::vector<int>& tris = own_->Triangles();
    const std::size_t count = work_.size();
    points4_.resize(4 * count);
    sums4_.assign(4 * count, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        const Float4 p{work_[i].x, work_[i].y, work_[i].z, 0};
        __builtin_memcpy(&points4_[4 * i], &p, sizeof p);
    }
    const float* points = points4_.data();
    float* sums = sums4_.data();
    const auto load = [](const float* at) {
        Float4 v;
        __builtin_memcpy(&v, at, sizeof v);
        return v;
    };
    const auto add = [&](std::size_t vertex, Float4 face) {
        const Float4 sum = load(sums + 4 * vertex) + face;
        __builtin_memcpy(sums + 4 * vertex, &sum, sizeof sum);
    };
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        const auto a = static_cast<std::size_t>(tris[i]);
        const auto b = static_cast<std::size_t>(tris[i + 1]);
        const auto c = static_cast<std::size_t>(tris[i + 2]);
        const Float4 pa = load(points + 4 * a);
        const Float4 e1 = load(points + 4 * b) - pa, e2 = load(points + 4 * c) - pa;
        // Vector3::Cross: (y z x) * (z x y) - (z x y) * (y z x).
        const Float4 face = __builtin_shufflevector(e1, e1, 1, 2, 0, 3) * __builtin_shufflevector(e2, e2, 2, 0, 1, 3) -
                            __builtin_shufflevector(e1, e1, 2, 0, 1, 3) * __builtin_shufflevector(e2, e2, 1, 2, 0, 3);
        add(a, face);
        add(b, face);
        add(c, face);
    }
    normals_.resize(count);
    for (std::size_t first = 0; first < count; first += 4) {
        const std::size_t k = std::min<std::size_t>(4, count - first);
        Float4 x{0, 0, 0, 0}, y{0, 0, 0, 0}, z{0, 0, 0, 0};
        for (std::size_t i = 0; i < k; ++i) {
            x[i] = sums[4 * (first + i)];
            y[i] = sums[4 * (first + i) + 1];
            z[i] = sums[4 * (first + i) + 2];
        }
        Normalize(x, y, z);
        for (std::size_t i = 0; i < k; ++i) normals_[first + i] = {x[i], y[i], z[i]};
    }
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
