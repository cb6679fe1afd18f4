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
    const std::size_t padded = (originalMeshData.meshVerts.size() + 3) & ~std::size_t{3};
    work_.reserve(padded + 4);
    normals_.reserve(padded);
    draws_.reserve(4 * padded);
    BuildFaceLists();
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
    if (!isCrushing) {
        if (normalsBehind_ > 0) RefreshNormalsSlice();
        return;
    }
    crushingTimer += engine::Time::DeltaTime();
    float a = TireCrushingTime > 0 ? crushingTimer / TireCrushingTime : 1.0f;
    if (a >= 1) {
        isCrushing = false;
        a = 1;
    }
    Dent(TireCrushingTime > 0 ? engine::Time::DeltaTime() * TireCrushingDamage / TireCrushingTime : TireCrushingDamage);
    // The normals follow a frame's dent over the next few frames, a share each frame: they lag the points by
    // at most that many frames, and a few frames after the last dent they are exactly the dented mesh's.
    normalsBehind_ = NormalSlices;
    RefreshNormalsSlice();
    transform().SetLocalScale({1, 1 + (FlattenedScale - 1) * a, 1});
}

namespace {

// Four floats in one register. The dent and the normals work on four vertices at once, lane i holding vertex i's
// value; lane for lane the arithmetic is the scalar code's (IEEE division, square root and rounding are the same
// per lane), so the dents, and the game's random stream after them, are those of Random::Range and
// Vector3::Normalized called vertex by vertex.
typedef float Float4 __attribute__((vector_size(16)));
typedef std::int32_t Int4 __attribute__((vector_size(16)));

// The shared generator's xorshift128 (engine::Random) stepped inline, its four words in registers: a dent draws
// three or four numbers per vertex, and a call per draw was most of a flattening frame.
constexpr std::int32_t kMask = 0x7FFFFF;  ///< Random::Range's fraction of a masked draw

inline std::uint32_t Step(std::uint32_t oldest, std::uint32_t newest) {
    const std::uint32_t t = oldest ^ (oldest << 11);
    return newest ^ (newest >> 19) ^ t ^ (t >> 8);
}

/// Per vertex a length (when `lengths` is set), then x, y and z, each into its own row.
void DrawRows(engine::Random::State& state, std::size_t count, std::int32_t* lengths, std::int32_t* xs,
              std::int32_t* ys, std::int32_t* zs) {
    std::uint32_t a = state.s0, b = state.s1, c = state.s2, d = state.s3;
    const auto masked = [](std::uint32_t v) {
        return static_cast<std::int32_t>(v & static_cast<std::uint32_t>(kMask));
    };
    if (lengths) {
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t n0 = Step(a, d), n1 = Step(b, n0), n2 = Step(c, n1), n3 = Step(d, n2);
            lengths[i] = masked(n0);
            xs[i] = masked(n1);
            ys[i] = masked(n2);
            zs[i] = masked(n3);
            a = n0;
            b = n1;
            c = n2;
            d = n3;
        }
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t n0 = Step(a, d), n1 = Step(b, n0), n2 = Step(c, n1);
            xs[i] = masked(n0);
            ys[i] = masked(n1);
            zs[i] = masked(n2);
            a = d;
            b = n0;
            c = n1;
            d = n2;
        }
    }
    state = {a, b, c, d};
}

inline Float4 Splat(float v) { return Float4{v, v, v, v}; }
inline Float4 Load4(const float* at) {
    Float4 v;
    __builtin_memcpy(&v, at, sizeof v);
    return v;
}
inline Int4 Load4i(const std::int32_t* at) {
    Int4 v;
    __builtin_memcpy(&v, at, sizeof v);
    return v;
}
inline void Store4(float* at, Float4 v) { __builtin_memcpy(at, &v, sizeof v); }

/// Random::Range(a, b) of four masked draws.
inline Float4 Range(Int4 draws, float a, float b) {
    const Float4 t = __builtin_convertvector(draws, Float4) / static_cast<float>(kMask);
    const Float4 r = (Splat(1.0f) - t) * a + t * b;
    const Float4 lo = Splat(std::min(a, b)), hi = Splat(std::max(a, b));
#if defined(__SSE__)
    // The same as the compare-and-pick below: a draw is never NaN, and where r equals a bound the two are one value.
    return _mm_min_ps(_mm_max_ps(r, lo), hi);
#else
    return r < lo ? lo : (r > hi ? hi : r);
#endif
}

/// Rows of x, y and z as four points lie in memory: x y z x | y z x y | z x y z.
inline void ToPoints(Float4 x, Float4 y, Float4 z, Float4 (&row)[3]) {
    const Float4 xy = __builtin_shufflevector(x, y, 0, 4, 1, 5);   // x0 y0 x1 y1
    const Float4 yz = __builtin_shufflevector(y, z, 1, 5, 2, 6);   // y1 z1 y2 z2
    const Float4 xy3 = __builtin_shufflevector(x, y, 3, 7, 3, 7);  // x3 y3 x3 y3
    row[0] = __builtin_shufflevector(xy, z, 0, 1, 4, 2);
    row[1] = __builtin_shufflevector(yz, x, 0, 1, 6, 2);
    row[2] = __builtin_shufflevector(z, xy3, 2, 4, 5, 3);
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
    const std::size_t count = verts.size();
    const std::size_t padded = (count + 3) & ~std::size_t{3};
    // The draws first, in the stream's order (per vertex Random::Range(0, max), then
    // Helpers::RandomUnitVector's three Range(-1, 1); Range(0, 0) draws nothing and gives 0), one
    // row per draw: the generator's steps depend on each other, the arithmetic after them does not.
    draws_.assign(4 * padded, 0);
    std::int32_t* lengths = draws_.data();
    std::int32_t* xs = lengths + padded;
    std::int32_t* ys = xs + padded;
    std::int32_t* zs = ys + padded;
    engine::Random::State state = engine::Random::GetState();
    DrawRows(state, count, max != 0.0f ? lengths : nullptr, xs, ys, zs);
    engine::Random::SetState(state);

    const engine::Matrix4x4 m = transform().WorldToLocalMatrix();
    // One spare point past the last whole group: the faces read each point as four floats.
    work_.resize((count + 4) & ~std::size_t{3});
    const float* from = &verts.data()->x;
    float* to = &work_.data()->x;
    for (std::size_t first = 0; first < padded; first += 4) {
        const Float4 r = max != 0.0f ? Range(Load4i(lengths + first), 0.0f, max) : Splat(0.0f);
        Float4 dx = Range(Load4i(xs + first), -1.0f, 1.0f);
        Float4 dy = Range(Load4i(ys + first), -1.0f, 1.0f);
        Float4 dz = Range(Load4i(zs + first), -1.0f, 1.0f);
        Normalize(dx, dy, dz);
        dx *= r;
        dy *= r;
        dz *= r;
        const Float4 lx = m.m00 * dx + m.m01 * dy + m.m02 * dz;
        const Float4 ly = m.m10 * dx + m.m11 * dy + m.m12 * dz;
        const Float4 lz = m.m20 * dx + m.m21 * dy + m.m22 * dz;
        const float* at = from + 3 * first;
        float* out = to + 3 * first;
        if (first + 4 <= count) {
            Float4 row[3];
            ToPoints(lx, ly, lz, row);
            Store4(out, Load4(at) + row[0]);
            Store4(out + 4, Load4(at + 4) + row[1]);
            Store4(out + 8, Load4(at + 8) + row[2]);
        } else {
            for (std::size_t i = 0; first + i < count; ++i) {
                out[3 * i] = at[3 * i] + lx[i];
                out[3 * i + 1] = at[3 * i + 1] + ly[i];
                out[3 * i + 2] = at[3 * i + 2] + lz[i];
            }
        }
    }
    own_->CopyVertices(std::span<const Vector3>(work_.data(), count));
}

void DeformMesh::BuildFaceLists() {
    // Each vertex's faces in the triangles' order: summed in that order, a vertex's normal is the one
    // summed triangle by triangle (Mesh::RecalculateNormals), bit for bit.
    const std::vector<int>& tris = own_->Triangles();
    const std::size_t count = static_cast<std::size_t>(own_->VertexCount());
    const std::size_t faces = tris.size() / 3;
    faceStart_.assign(count + 1, 0);
    for (std::size_t i = 0; i < 3 * faces; ++i) ++faceStart_[static_cast<std::size_t>(tris[i]) + 1];
    for (std::size_t v = 0; v < count; ++v) faceStart_[v + 1] += faceStart_[v];
    faceOf_.resize(3 * faces);
    std::vector<int> next(faceStart_.begin(), faceStart_.end() - 1);
    for (std::size_t i = 0; i < 3 * faces; ++i)
        faceOf_[static_cast<std::size_t>(next[static_cast<std::size_t>(tris[i])]++)] = static_cast<int>(i / 3);
    faces4_.resize(4 * faces);
    trianglesBuiltFor_ = tris.size();
    verticesBuiltFor_ = count;
}

namespace {

/// Vector3::Cross(b - a, c - a) of a triangle's points (three floats each, read as four: the fourth lane is
/// the next point's and ends unused).
inline Float4 FaceNormal(const float* points, int a, int b, int c) {
    const Float4 pa = Load4(points + 3 * a);
    const Float4 e1 = Load4(points + 3 * b) - pa, e2 = Load4(points + 3 * c) - pa;
    // (y z x) * (z x y) - (z x y) * (y z x).
    return __builtin_shufflevector(e1, e1, 1, 2, 0, 3) * __builtin_shufflevector(e2, e2, 2, 0, 1, 3) -
           __builtin_shufflevector(e1, e1, 2, 0, 1, 3) * __builtin_shufflevector(e2, e2, 1, 2, 0, 3);
}

/// Vertices first..last (first a multiple of four) get their summed face normals, normalised four at a time.
template <class SumOf>
void NormalizeSums(std::vector<Vector3>& normals, std::size_t first, std::size_t last, const SumOf& sumOf) {
    float* out = &normals.data()->x;
    for (; first < last; first += 4) {
        const std::size_t n = std::min<std::size_t>(4, last - first);
        const Float4 s0 = sumOf(first);
        const Float4 s1 = n > 1 ? sumOf(first + 1) : Splat(0.0f);
        const Float4 s2 = n > 2 ? sumOf(first + 2) : Splat(0.0f);
        const Float4 s3 = n > 3 ? sumOf(first + 3) : Splat(0.0f);
        // Into a row each of x, y and z.
        const Float4 lo01 = __builtin_shufflevector(s0, s1, 0, 4, 1, 5);  // x0 x1 y0 y1
        const Float4 lo23 = __builtin_shufflevector(s2, s3, 0, 4, 1, 5);  // x2 x3 y2 y3
        const Float4 hi01 = __builtin_shufflevector(s0, s1, 2, 6, 3, 7);  // z0 z1 . .
        const Float4 hi23 = __builtin_shufflevector(s2, s3, 2, 6, 3, 7);  // z2 z3 . .
        Float4 x = __builtin_shufflevector(lo01, lo23, 0, 1, 4, 5);
        Float4 y = __builtin_shufflevector(lo01, lo23, 2, 3, 6, 7);
        Float4 z = __builtin_shufflevector(hi01, hi23, 0, 1, 4, 5);
        Normalize(x, y, z);
        if (n == 4) {
            Float4 row[3];
            ToPoints(x, y, z, row);
            Store4(out + 3 * first, row[0]);
            Store4(out + 3 * first + 4, row[1]);
            Store4(out + 3 * first + 8, row[2]);
        } else {
            for (std::size_t i = 0; i < n; ++i) normals[first + i] = {x[i], y[i], z[i]};
        }
    }
}

}  // namespace

void DeformMesh::RecalculateNormals() {
    // As the mesh's own, but into kept storage (a dent every frame allocates nothing), each point, face
    // and sum in four lanes: the same products, differences and sums in the same order.
    const std::vector<int>& tris = own_->Triangles();
    const auto count = static_cast<std::size_t>(own_->VertexCount());
    if (trianglesBuiltFor_ != tris.size() || verticesBuiltFor_ != count || faceStart_.empty()) BuildFaceLists();
    const float* points = &work_.data()->x;
    float* faces = faces4_.data();
    const std::size_t faceCount = tris.size() / 3;
    for (std::size_t f = 0; f < faceCount; ++f)
        Store4(faces + 4 * f, FaceNormal(points, tris[3 * f], tris[3 * f + 1], tris[3 * f + 2]));
    normals_.resize(count);
    const int* faceOf = faceOf_.data();
    const int* start = faceStart_.data();
    NormalizeSums(normals_, 0, count, [&](std::size_t v) {
        Float4 sum = Splat(0.0f);
        for (int k = start[v]; k < start[v + 1]; ++k) sum += Load4(faces + 4 * faceOf[k]);
        return sum;
    });
    own_->CopyNormals(normals_);
}

void DeformMesh::RefreshNormalsSlice() {
    if (!own_ || work_.empty()) {
        normalsBehind_ = 0;
        return;
    }
    const auto count = static_cast<std::size_t>(own_->VertexCount());
    if (trianglesBuiltFor_ != own_->Triangles().size() || verticesBuiltFor_ != count || faceStart_.empty())
        BuildFaceLists();
    normals_.resize(count);
    // Slices of whole groups of four; each face's normal is worked out from the points as the whole pass does.
    const std::size_t groups = (count + 3) / 4;
    const auto slice = static_cast<std::size_t>(nextSlice_);
    const std::size_t first = 4 * (groups * slice / NormalSlices);
    const std::size_t last = std::min(count, 4 * (groups * (slice + 1) / NormalSlices));
    const std::vector<int>& tris = own_->Triangles();
    const float* points = &work_.data()->x;
    const int* faceOf = faceOf_.data();
    const int* start = faceStart_.data();
    NormalizeSums(normals_, first, last, [&](std::size_t v) {
        Float4 sum = Splat(0.0f);
        for (int k = start[v]; k < start[v + 1]; ++k) {
            const auto f = static_cast<std::size_t>(faceOf[k]);
            sum += FaceNormal(points, tris[3 * f], tris[3 * f + 1], tris[3 * f + 2]);
        }
        return sum;
    });
    own_->CopyNormals(normals_);
    nextSlice_ = (nextSlice_ + 1) % NormalSlices;
    --normalsBehind_;
}

void DeformMesh::Crush(float force) {
    Remember();
    if (originalMeshData.meshVerts.empty()) TakeVertexCopy();
    Dent(force);
    if (own_) RecalculateNormals();
    normalsBehind_ = 0;
}

void DeformMesh::OnCheckPoint() {
    engine::Transform& t = transform();
    t.SetPositionAndRotation(origPos, origRot);
    t.SetLocalScale(origScale);
    isCrushing = false;
    isCrushed = false;
    normalsBehind_ = 0;
    if (own_ && !originalMeshData.meshVerts.empty()) {
        own_->CopyVertices(originalMeshData.meshVerts);
        own_->RecalculateNormals();
        own_->RecalculateBounds();
    }
}
