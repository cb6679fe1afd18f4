/*
 * Lays tyre marks as a ring of sections and keeps one quad per slot in fixed arrays that are
 * copied to a mesh. AddSkidMark writes a section and its quad and returns the slot, which the
 * caller passes back as lastIndex to continue the same mark. Changes only raise a flag; LateUpdate
 * then does one copy for however many sections were added in the frame.
 */
#include "vehicles/Skidmarks.h"

#include <vector>

#include "core/ILevelRun.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/math/Bounds.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

Skidmarks* Skidmarks::Instance = nullptr;

namespace {

// The marks can lie anywhere in a level; bounds this large keep them from being culled.
constexpr float kBoundsSize = 10000.0f;

bool IsSlot(int index) { return index >= 0 && index < Skidmarks::MAX_MARKS; }

std::shared_ptr<engine::Material> DefaultMaterial() {
    auto material = std::make_shared<engine::Material>();
    material->name = "Skidmarks";
    material->color = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    material->vertexColors = true;
    material->transparent = true;
    material->unlit = true;
    return material;
}

}  // namespace

void Skidmarks::Describe(engine::Fields<Skidmarks>& f) {
    f("skidmarksMaterial", &Skidmarks::skidmarksMaterial);
    f("ReceiveShadows", &Skidmarks::ReceiveShadows);
    f.Method("ResetSkidmarks", &Skidmarks::ResetSkidmarks);
}

void Skidmarks::Awake() { Instance = this; }

void Skidmarks::OnDestroy() {
    // Compared first, so destroying an older object does not clear the slot of one that has since
    // replaced it.
    if (Instance == this) Instance = nullptr;
}

void Skidmarks::Start() {
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = gameObject().AddComponent<engine::MeshFilter>();
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = gameObject().AddComponent<engine::MeshRenderer>();
    mesh_ = std::make_shared<engine::Mesh>();
    filter->SetSharedMesh(mesh_);
    if (!skidmarksMaterial) skidmarksMaterial.Set(DefaultMaterial());
    renderer->castShadows = false;
    renderer->receiveShadows = ReceiveShadows;
    renderer->sharedMaterials.clear();
    renderer->sharedMaterials.push_back(skidmarksMaterial);
    // The resets are wired up only if a level run exists by now; it is not looked for again later.
    if (ILevelRun* level = ILevelRun::Instance) {
        Listen(level->PlayerCarSetEvent(), [this] { ResetSkidmarks(); });
        Listen(level->CheckpointActivatedEvent(), [this] { ResetSkidmarks(); });
    }
}

int Skidmarks::AddSkidMark(engine::Vector3 pos, engine::Vector3 normal, float intensity, int lastIndex) {
    // Capped at 1 so that the later scaling by 255 fits the 8-bit field.
    if (intensity > 1.0f) intensity = 1.0f;
    // Written so that NaN is refused too.
    if (!(intensity >= 0.0f)) return -1;
    // A slot outside the ring is a fresh start, never a read past the arrays.
    if (!IsSlot(lastIndex)) lastIndex = -1;

    // Too little movement for a new section. Returning the same slot lets the caller keep asking
    // until the tyre is MIN_DISTANCE away, so a slow car does not use up the ring.
    if (lastIndex != -1 &&
        (pos - skidmarks[static_cast<std::size_t>(lastIndex)].Pos).SqrMagnitude() < MIN_SQR_DISTANCE) {
        return lastIndex;
    }

    MarkSection& cur = skidmarks[static_cast<std::size_t>(markIndex)];
    // Lifted along the surface normal, which keeps the strip from lying in the same plane as the
    // ground.
    cur.Pos = pos + normal * GROUND_OFFSET;
    cur.Normal = normal;
    cur.Intensity = static_cast<std::uint8_t>(intensity * 255.0f);
    cur.LastIndex = lastIndex;

    if (lastIndex != -1) {
        MarkSection& last = skidmarks[static_cast<std::size_t>(lastIndex)];
        // The sideways direction, square to both travel and normal. Travel along +z on ground with
        // normal +y gives -x, so at width 0.35 the edges lie 0.175 to each side, with Posl at the
        // -x edge.
        const engine::Vector3 across = engine::Vector3::Cross(cur.Pos - last.Pos, normal).Normalized();
        const engine::Vector3 half = across * (MARK_WIDTH * 0.5f);
        cur.Posl = cur.Pos + half;
        cur.Posr = cur.Pos - half;
        cur.Tangent = engine::Vector4(across.x, across.y, across.z, 1.0f);
        // The first section of a mark has no direction of its own until the second one arrives.
        if (last.LastIndex == -1) {
            last.Tangent = cur.Tangent;
            last.Posl = last.Pos + half;
            last.Posr = last.Pos - half;
        }
    }

    UpdateSkidmarksMesh(markIndex);
    const int written = markIndex;
    // After slot 31 comes slot 0, so new sections overwrite the oldest ones.
    markIndex = (markIndex + 1) % MAX_MARKS;
    return written;
}

void Skidmarks::UpdateSkidmarksMesh(int slot) {
    const MarkSection& cur = skidmarks[static_cast<std::size_t>(slot)];
    // A first section has nothing behind it to join, so it writes no quad.
    if (cur.LastIndex == -1) return;
    const MarkSection& last = skidmarks[static_cast<std::size_t>(cur.LastIndex)];
    // Each slot owns 4 vertices and 6 indices: slot 2 has vertices 8 to 11 and indices 12 to 17.
    const auto v = static_cast<std::size_t>(slot) * 4;
    const auto t = static_cast<std::size_t>(slot) * 6;

    vertices[v + 0] = last.Posl;
    vertices[v + 1] = last.Posr;
    vertices[v + 2] = cur.Posl;
    vertices[v + 3] = cur.Posr;

    normals[v + 0] = last.Normal;
    normals[v + 1] = last.Normal;
    normals[v + 2] = cur.Normal;
    normals[v + 3] = cur.Normal;

    tangents[v + 0] = last.Tangent;
    tangents[v + 1] = last.Tangent;
    tangents[v + 2] = cur.Tangent;
    tangents[v + 3] = cur.Tangent;

    // Intensity goes into alpha alone, so the strip blends from the previous section's strength to
    // this one's.
    colors[v + 0] = engine::Color32(0, 0, 0, last.Intensity);
    colors[v + 1] = engine::Color32(0, 0, 0, last.Intensity);
    colors[v + 2] = engine::Color32(0, 0, 0, cur.Intensity);
    colors[v + 3] = engine::Color32(0, 0, 0, cur.Intensity);

    uvs[v + 0] = engine::Vector2(0.0f, 0.0f);
    uvs[v + 1] = engine::Vector2(1.0f, 0.0f);
    uvs[v + 2] = engine::Vector2(0.0f, 1.0f);
    uvs[v + 3] = engine::Vector2(1.0f, 1.0f);

    const int first = slot * 4;
    // Two triangles, 0-2-1 and 2-3-1, share the edge between vertices 1 and 2 and wind the same
    // way.
    triangles[t + 0] = first;
    triangles[t + 1] = first + 2;
    triangles[t + 2] = first + 1;
    triangles[t + 3] = first + 2;
    triangles[t + 4] = first + 3;
    triangles[t + 5] = first + 1;

    updated = true;
}

void Skidmarks::ResetSkidmarks() {
    // Zeroed quads have no area and so draw nothing. The sections and markIndex stay, so a slot
    // number still held by a tyre remains valid for its next section.
    vertices.fill({});
    normals.fill({});
    tangents.fill({});
    colors.fill({});
    uvs.fill({});
    triangles.fill(0);
    updated = true;
}

void Skidmarks::LateUpdate() {
    if (!updated) return;
    updated = false;
    FillMesh();
}

void Skidmarks::FillMesh() {
    if (!mesh_) return;
    // The mesh keeps its own copies of the arrays (it has no tangent channel),
    // copied into the room it already has.
    mesh_->CopyVertices(vertices);
    mesh_->CopyNormals(normals);
    mesh_->CopyTriangles(triangles);
    mesh_->CopyColors(colors);
    mesh_->CopyUv(uvs);
    // Setting the vertices recomputes the bounds, so the fixed ones go back on each time.
    mesh_->SetBounds(engine::Bounds(engine::Vector3::zero(), engine::Vector3(kBoundsSize, kBoundsSize, kBoundsSize)));
    haveSetBounds = true;
}
