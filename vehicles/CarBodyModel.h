#pragma once

#include <memory>
#include <vector>

#include "engine/graphics/PrimitiveType.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class AnimatorController;
class Material;
class Mesh;
class Transform;
}  // namespace engine

/// The visible car, made of built-in shapes when the car is created: under
/// its own object (the car's visible body) a chassis, a glazed cabin with
/// roof and pillars and lamps, and the driver as its own figure; under each tyre a tyre, a rim and
/// spokes, so they turn with the tyre. Dimensions are the car's, in its own
/// axes (z forward, y up, origin on the car object). The shapes of each
/// piece are merged into one mesh coloured per vertex, so a car costs a
/// draw for its body, one for its glass, one for its driver and one per tyre.
class CarBodyModel : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CarBodyModel>& f);

    engine::Color bodyColor{0.8f, 0.1f, 0.1f};
    engine::Color trimColor{0.15f, 0.15f, 0.17f};
    engine::Color tyreColor{0.08f, 0.08f, 0.09f};
    engine::Color rimColor{0.75f, 0.76f, 0.8f};
    engine::Color driverColor{0.2f, 0.35f, 0.8f};
    float length = 4.5f;
    float width = 1.9f;
    float height = 1.35f;
    float chassisBottom = 0.1f;
    float chassisHeight = 0.6f;
    float cabinLength = 2.0f;
    /// Cabin centre along the car, forward positive.
    float cabinOffset = -0.2f;
    /// No cabin: the driver sits on top (bikes).
    bool openTop = false;
    /// Side profile of the lower body, pairs (z, top y) from tail to nose in
    /// the car's axes; empty draws a plain box chassis and cabin instead.
    std::vector<float> profile;
    /// The glasshouse outline over the lower body, pairs (z, y) from the rear
    /// window's foot over the roof to the windscreen's foot.
    std::vector<float> roofLine;
    /// The node the driver's jolt follows (a DriverJolt on the car's body); none leaves the driver still.
    engine::Ref<engine::Transform> driverJolt;
    /// Arch radius over the tyre radius.
    float archScale = 1.05f;
    std::vector<engine::Ref<engine::Transform>> Tyres;
    /// One per tyre; tyres without one use the last.
    std::vector<float> TyreRadii;
    float tyreWidth = 0.3f;

    /// Name of the object holding the body's shapes, and of each tyre's shapes.
    static constexpr const char* kPartsName = "BodyShapes";
    static constexpr const char* kTyreShapeName = "TyreShapes";
    /// The driver figure under the body's shapes.
    static constexpr const char* kDriverName = "Driver";

    /// Shapes added to one mesh, each placed, scaled and coloured. Its arrays keep their room after Finish,
    /// which hands the mesh copies of their size: a merger kept from car to car grows only once.
    class MeshMerger {
    public:
        /// The mergers the builds share; the body and the glass are built together.
        enum class Use { Body, Glass, Driver, Tyre, Count };
        /// That use's shared merger, emptied.
        static MeshMerger& Kept(Use use);
        /// A flat face through four corners, turned to face `outward`.
        void AddQuad(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
                     const engine::Vector3& d, const engine::Vector3& outward, const engine::Color& color);
        void Add(engine::PrimitiveType type, const engine::Vector3& position, const engine::Vector3& scale,
                 const engine::Color& color, const engine::Quaternion& rotation = engine::Quaternion::identity());
        std::shared_ptr<engine::Mesh> Finish();

    private:
        std::vector<engine::Vector3> vertices_;
        std::vector<engine::Vector3> normals_;
        std::vector<engine::Vector2> uv_;
        std::vector<engine::Color> colors_;
        std::vector<int> triangles_;
    };

    /// Builds the shapes once; a copy that already has them keeps them.
    void Build();

protected:
    void Awake() override;

private:
    static std::shared_ptr<engine::Material> MakeMaterial(const engine::Color& color, bool transparent);
    /// A child of `parent` drawing `mesh`.
    static engine::GameObject& AddPiece(engine::Transform& parent, const char* name, std::shared_ptr<engine::Mesh> mesh,
                                        const std::shared_ptr<engine::Material>& material);
    void BuildBody(engine::Transform& parts);
    /// The lofted body from the profile: lower body with wheel arches, glass and roof.
    void BuildProfiledBody(MeshMerger& body, MeshMerger& glass) const;
    /// Tyre centres (z, y) and radii in the body's axes.
    struct Arch {
        float z, y, radius;
    };
    std::vector<Arch> Arches() const;
    float RoofHeightAt(float z) const;
    static engine::Color GlassTint();
    static std::shared_ptr<const engine::AnimatorController> DriverController();
    void BuildTyre(engine::Transform& tyre, float radius);

    std::shared_ptr<engine::Material> painted_;
    std::shared_ptr<engine::Material> plain_;
};
