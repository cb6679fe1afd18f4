#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/graphics/Material.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Mesh.h"

namespace engine {
template <class T>
class Fields;
}  // namespace engine

/// Dark strips under skidding tyres: a ring of sections and one mesh that
/// draws a quad from each section back to the previous one of the same tyre.
/// All storage is fixed; a new section touches only its own quad and the mesh
/// is refilled at most once per frame.
class Skidmarks : public engine::Behaviour {
public:
    /// One point of a tyre's mark.
    struct MarkSection {
        engine::Vector3 Pos;
        engine::Vector3 Normal;
        /// (across direction, 1)
        engine::Vector4 Tangent;
        engine::Vector3 Posl;
        engine::Vector3 Posr;
        std::uint8_t Intensity = 0;
        /// Slot of the previous section of the same tyre, -1 for none.
        int LastIndex = 0;
    };

    static constexpr int MAX_MARKS = 32;
    static constexpr float GROUND_OFFSET = 0.02f;
    static constexpr float MIN_DISTANCE = 1.0f;
    static constexpr float MIN_SQR_DISTANCE = MIN_DISTANCE * MIN_DISTANCE;
    static constexpr int kVertexCount = MAX_MARKS * 4;
    static constexpr int kIndexCount = MAX_MARKS * 6;

    static void Describe(engine::Fields<Skidmarks>& f);

    /// Set when created, cleared when destroyed.
    static Skidmarks* Instance;

    /// Drawn with vertex alpha; a plain dark blended material is made when none is set.
    engine::AssetRef<engine::Material> skidmarksMaterial;
    bool ReceiveShadows = true;
    /// Width of the next sections; each car writes its wheel width here.
    float MARK_WIDTH = 0.35f;

    /// Adds a section at `pos` after `lastIndex` (-1 starts a new mark).
    /// Returns the slot that now ends this tyre's mark: the new slot,
    /// `lastIndex` itself when `pos` is within a metre of it, or -1 when
    /// nothing is laid (negative intensity).
    int AddSkidMark(engine::Vector3 pos, engine::Vector3 normal, float intensity, int lastIndex);
    /// Clears what is drawn at the end of the frame; the ring keeps its sections.
    void ResetSkidmarks();
    void SetWidth(float width) { MARK_WIDTH = width; }

    int MarkIndex() const { return markIndex; }
    const MarkSection& Section(int slot) const { return skidmarks[static_cast<std::size_t>(slot)]; }
    std::span<const engine::Vector3> Vertices() const { return vertices; }
    std::span<const engine::Vector3> Normals() const { return normals; }
    std::span<const engine::Vector4> Tangents() const { return tangents; }
    std::span<const engine::Color32> Colors() const { return colors; }
    std::span<const engine::Vector2> Uvs() const { return uvs; }
    std::span<const int> Triangles() const { return triangles; }
    /// The drawn mesh; made on the first frame.
    const std::shared_ptr<engine::Mesh>& MarksMesh() const { return mesh_; }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void UpdateSkidmarksMesh(int slot);
    void FillMesh();

    int markIndex = 0;
    std::array<MarkSection, MAX_MARKS> skidmarks{};
    std::array<engine::Vector3, kVertexCount> vertices{};
    std::array<engine::Vector3, kVertexCount> normals{};
    std::array<engine::Vector4, kVertexCount> tangents{};
    std::array<engine::Color32, kVertexCount> colors{};
    std::array<engine::Vector2, kVertexCount> uvs{};
    std::array<int, kIndexCount> triangles{};
    bool updated = false;
    bool haveSetBounds = false;
    std::shared_ptr<engine::Mesh> mesh_;
};
