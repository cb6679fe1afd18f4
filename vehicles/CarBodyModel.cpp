/*
 * Builds a car's visible shape in code from a handful of sizes, colours and outline numbers. Awake
 * calls Build, which makes one parts object with the body, glass and driver pieces, then gives
 * each tyre transform a wheel shape. The shapes are first gathered in a MeshMerger, which joins
 * many boxes, quads and round forms into one mesh, and AddPiece hangs the finished mesh on a new
 * child object. The body is either a plain box with a cabin or, when an outline is given, slices
 * cut along it with arches over the tyres. Tyres must already stand in place when this runs,
 * because the arches are read from their positions.
 */
#include "vehicles/CarBodyModel.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/PrimitiveMeshes.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "vehicles/DriverAnimations.h"

using engine::Color;
using engine::Material;
using engine::PrimitiveType;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// profile and roofLine are flat lists of pairs, z then y, sorted from tail to nose; the code that
// reads them relies on that order. TyreRadii runs in step with Tyres.
void CarBodyModel::Describe(engine::Fields<CarBodyModel>& f) {
    f("bodyColor", &CarBodyModel::bodyColor);
    f("trimColor", &CarBodyModel::trimColor);
    f("tyreColor", &CarBodyModel::tyreColor);
    f("rimColor", &CarBodyModel::rimColor);
    f("driverColor", &CarBodyModel::driverColor);
    f("length", &CarBodyModel::length);
    f("width", &CarBodyModel::width);
    f("height", &CarBodyModel::height);
    f("chassisBottom", &CarBodyModel::chassisBottom);
    f("chassisHeight", &CarBodyModel::chassisHeight);
    f("cabinLength", &CarBodyModel::cabinLength);
    f("cabinOffset", &CarBodyModel::cabinOffset);
    f("openTop", &CarBodyModel::openTop);
    f("profile", &CarBodyModel::profile);
    f("roofLine", &CarBodyModel::roofLine);
    f("archScale", &CarBodyModel::archScale);
    f("driverJolt", &CarBodyModel::driverJolt);
    f("Tyres", &CarBodyModel::Tyres);
    f("TyreRadii", &CarBodyModel::TyreRadii);
    f("tyreWidth", &CarBodyModel::tyreWidth);
}

void CarBodyModel::Awake() { Build(); }

// Can be called again without doubling anything, since the parts and each tyre shape are found by
// name first. For the same reason a changed size does not show while the old parts are still
// there.
void CarBodyModel::Build() {
    // Instances copy whatever their template already holds.
    if (!transform().Find(kPartsName)) {
        engine::GameObject* parts = engine::GameObject::Create(kPartsName, gameObject().GetScene());
        // Must come before BuildBody, as AddPiece hands the parent's layer on to each piece.
        parts->SetLayer(gameObject().Layer());
        parts->transform().SetParent(&transform(), false);
        BuildBody(parts->transform());
    }
    for (std::size_t i = 0; i < Tyres.size(); ++i) {
        Transform* tyre = Tyres[i].Get();
        if (!tyre || tyre->Find(kTyreShapeName)) continue;
        // A short list repeats its last radius: with 0.3 and 0.4 for four tyres, the radii are
        // 0.3, 0.4, 0.4 and 0.4.
        const float radius = TyreRadii.empty() ? 0.35f : TyreRadii[std::min(i, TyreRadii.size() - 1)];
        BuildTyre(*tyre, radius);
    }
}

std::shared_ptr<Material> CarBodyModel::MakeMaterial(const Color& color, bool transparent) {
    auto m = std::make_shared<Material>();
    m->name = transparent ? "CarGlass" : "CarPaint";
    m->color = color;
    m->transparent = transparent;
    // The glass mesh carries its own tint and the lamps, as vertex colours.
    m->vertexColors = true;
    // The profiled body is a shell of single quads, so its inner faces must be drawn too where one
    // looks in through the glass.
    m->doubleSided = true;
    return m;
}

// Corners must run round the edge, since the quad is split along a to c. Each quad gets four
// vertices of its own with one flat normal, so edges between neighbours stay sharp. The outward
// vector needs no unit length, but it must point away from the car: it sets both the shading and
// the winding.
void CarBodyModel::MeshMerger::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                                       const Vector3& outward, const Color& color) {
    const int first = static_cast<int>(vertices_.size());
    const Vector3 n = outward.Normalized();
    for (const Vector3& v : {a, b, c, d}) {
        vertices_.push_back(v);
        normals_.push_back(n);
        colors_.push_back(color);
        // Keeps the uv list as long as the vertex list, though these faces carry no texture
        // position.
        uv_.emplace_back(0.0f, 0.0f);
    }
    // For a = (0,0,0), b = (1,0,0), c = (1,0,1) the cross product is (0,-1,0). With outward
    // pointing up the dot product is -1, so the reversed order is used.
    const bool facing = Vector3::Dot(Vector3::Cross(b - a, c - a), outward) >= 0;
    const int order[6] = {0, 1, 2, 0, 2, 3};
    const int reversed[6] = {0, 2, 1, 0, 3, 2};
    for (const int i : facing ? order : reversed) triangles_.push_back(first + i);
}

void CarBodyModel::MeshMerger::Add(PrimitiveType type, const Vector3& position, const Vector3& scale,
                                   const Color& color, const Quaternion& rotation) {
    const std::shared_ptr<engine::Mesh>& shape = engine::PrimitiveMeshes::Get(type);
    if (!shape) return;
    // Taken before any vertex is added: the shape's own indices start at 0 and are shifted by this
    // much to point at its copy here.
    const int first = static_cast<int>(vertices_.size());
    const auto& v = shape->Vertices();
    const auto& n = shape->Normals();
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The shape is scaled about its own origin, then turned, then moved, so scale is along the
        // shape's axes and not the car's.
        vertices_.push_back(position + rotation * Vector3::Scale(v[i], scale));
        // Normals scale by the inverse, so squashed shapes still shade right.
        const auto inverse = [](float f) { return f != 0.0f ? 1.0f / f : 1.0f; };
        // Example: with scale (2, 0.1, 2), a normal of (0.6, 0.8, 0) becomes (0.3, 8, 0) and,
        // normalized, points almost straight up, as it should on a flattened shape. A zero scale
        // leaves its component unchanged instead of dividing by zero.
        const Vector3 bent{n[i].x * inverse(scale.x), n[i].y * inverse(scale.y), n[i].z * inverse(scale.z)};
        normals_.push_back((rotation * bent).Normalized());
        colors_.push_back(color);
    }
    uv_.insert(uv_.end(), shape->Uv().begin(), shape->Uv().end());
    for (const int index : shape->Triangles()) triangles_.push_back(first + index);
}

// The buffers are static, one per use, and shared by every car. Asking for a use wipes what it
// held, so finish a mesh before requesting the same use again. Body and glass can be filled side
// by side because they are different uses. Two cars must not be built at the same time on
// different threads.
CarBodyModel::MeshMerger& CarBodyModel::MeshMerger::Kept(Use use) {
    static MeshMerger kept[static_cast<int>(Use::Count)];
    MeshMerger& m = kept[static_cast<int>(use)];
    m.vertices_.clear();
    m.normals_.clear();
    m.uv_.clear();
    m.colors_.clear();
    m.triangles_.clear();
    return m;
}

std::shared_ptr<engine::Mesh> CarBodyModel::MeshMerger::Finish() {
    auto mesh = std::make_shared<engine::Mesh>();
    // Each list is copied into the mesh, so the next Kept call can clear the buffers without
    // touching meshes already handed out.
    mesh->SetVertices({vertices_.begin(), vertices_.end()});
    mesh->SetNormals({normals_.begin(), normals_.end()});
    mesh->SetUv({uv_.begin(), uv_.end()});
    mesh->SetColors({colors_.begin(), colors_.end()});
    mesh->SetTriangles({triangles_.begin(), triangles_.end()});
    return mesh;
}

// Adds a new child each time without looking for an old one; the name checks in Build are what
// prevent doubles. The material is shared with the caller, not copied.
engine::GameObject& CarBodyModel::AddPiece(Transform& parent, const char* name, std::shared_ptr<engine::Mesh> mesh,
                                           const std::shared_ptr<Material>& material) {
    engine::GameObject* go = engine::GameObject::Create(name, parent.gameObject().GetScene());
    go->SetLayer(parent.gameObject().Layer());
    go->transform().SetParent(&parent, false);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>()->sharedMaterials.emplace_back(material);
    return *go;
}

void CarBodyModel::BuildBody(Transform& parts) {
    // The paint is the body material's colour over white paint areas, so a
    // paint job is one material swap.
    if (!painted_) painted_ = MakeMaterial(bodyColor, false);
    if (!plain_) plain_ = MakeMaterial(Color::white(), false);
    const Color paint = Color::white();
    const Color skin(0.93f, 0.74f, 0.6f);
    const Color headlamp(1.0f, 0.95f, 0.7f);
    const Color taillamp(0.9f, 0.1f, 0.08f);
    MeshMerger& body = MeshMerger::Kept(MeshMerger::Use::Body);
    MeshMerger& glass = MeshMerger::Kept(MeshMerger::Use::Glass);

    const float chassisTop = chassisBottom + chassisHeight;
    // With height 1.4 and chassisHeight 0.6 the cabin is 0.75 high; a very low car still gets 0.2.
    const float cabinHeight = std::max(0.2f, height - chassisHeight - 0.05f);
    // Four numbers are two outline points, the least that can span a slice.
    const bool profiled = profile.size() >= 4;
    if (profiled) {
        BuildProfiledBody(body, glass);
    } else {
        body.Add(PrimitiveType::Cube, {0, chassisBottom + chassisHeight * 0.5f, 0}, {width, chassisHeight, length},
                 paint);
    }
    // Bumpers and lamps stick out a little so they read from the side.
    const float bumperY = chassisBottom + chassisHeight * 0.2f;
    for (const float end : {1.0f, -1.0f}) {
        body.Add(PrimitiveType::Cube, {0, bumperY, end * (length * 0.5f + 0.04f)},
                 {width * 1.02f, chassisHeight * 0.22f, 0.12f}, trimColor);
        // Lamps normally go into the glass mesh, whose material is white, so the paint colour does
        // not tint them. An open top gets no glass piece, so there they join the body.
        const Vector3 lampAt{0, chassisBottom + chassisHeight * 0.65f, end * (length * 0.5f + 0.01f)};
        const Vector3 lampSize{width * 0.9f, chassisHeight * 0.18f, 0.06f};
        (openTop ? body : glass).Add(PrimitiveType::Cube, lampAt, lampSize, end > 0 ? headlamp : taillamp);
    }

    const float seatZ = cabinOffset - cabinLength * 0.08f;
    if (!openTop && !profiled) {
        const float cabinY = chassisTop + cabinHeight * 0.5f;
        // The slab is 0.08 thick and centred 0.04 below the cabin's height, so its top lies
        // exactly at chassisTop + cabinHeight, the height used as roofY further down. The glass
        // ends at the slab's middle.
        body.Add(PrimitiveType::Cube, {0, chassisTop + cabinHeight - 0.04f, cabinOffset},
                 {width * 0.88f, 0.08f, cabinLength * 0.84f}, paint);
        // Corner posts only, so the driver shows from behind and ahead too.
        const float pillar = std::min(0.14f, cabinLength * 0.08f);
        // Each post is centred on the side face of the glass, 0.42 of the width out, and set in
        // from the cabin's end by its own depth. For a cabin 2 long that is 0.86 from the middle.
        for (const float end : {1.0f, -1.0f})
            for (const float side : {1.0f, -1.0f})
                body.Add(PrimitiveType::Cube,
                         {side * width * 0.42f, cabinY, cabinOffset + end * (cabinLength * 0.5f - pillar)},
                         {0.07f, cabinHeight, pillar}, trimColor);
        // The glass stops short of the roof's top so the two never fight.
        glass.Add(PrimitiveType::Cube, {0, chassisTop + cabinHeight * 0.5f - 0.02f, cabinOffset},
                  {width * 0.84f, cabinHeight - 0.04f, cabinLength * 0.94f}, GlassTint());
    }
    if (openTop) {
        // Steering column and handlebar ahead of the rider.
        const float columnZ = length * 0.36f;
        body.Add(PrimitiveType::Cube, {0, chassisTop + 0.25f, columnZ}, {0.06f, 0.5f, 0.06f}, trimColor);
        // The column is 0.5 tall and centred 0.25 above the chassis, so this bar lies across its
        // upper end.
        body.Add(PrimitiveType::Cube, {0, chassisTop + 0.5f, columnZ}, {width * 0.9f, 0.05f, 0.05f}, trimColor);
    }
    AddPiece(parts, "Body", body.Finish(), painted_);
    if (!openTop) AddPiece(parts, "Glass", glass.Finish(), MakeMaterial(Color::white(), true));

    // The driver is a piece of its own, pivoted at the seat, so it can lean.
    const float headSize = 0.26f;
    // An open top seats the rider on the chassis; otherwise the seat sinks a quarter of the
    // chassis height into it.
    const float seatY = openTop ? chassisTop : chassisTop - chassisHeight * 0.25f;
    const float roofY = profiled && roofLine.size() >= 4 ? RoofHeightAt(seatZ) : chassisTop + cabinHeight;
    // Under a roof the head is lowered to keep 0.1 clear above it. With seatY 0.65 and roofY 1.3
    // the cap is 1.3 - 0.1 - 0.13 = 1.07, below the free height of 1.27, and the torso shrinks to
    // about 0.3 to match.
    const float headY = openTop ? seatY + 0.62f : std::min(seatY + 0.62f, roofY - 0.1f - headSize * 0.5f);
    const float torsoHeight = std::max(0.2f, headY - headSize * 0.45f - seatY);
    MeshMerger& driver = MeshMerger::Kept(MeshMerger::Use::Driver);
    driver.Add(PrimitiveType::Capsule, {0, torsoHeight * 0.5f, 0}, {0.36f, torsoHeight * 0.5f, 0.3f}, driverColor);
    driver.Add(PrimitiveType::Sphere, {0, headY - seatY, 0.03f}, Vector3::one() * headSize, skin);
    // Slightly wider but set higher and further back than the skin-coloured sphere, so the face
    // stays visible in front.
    driver.Add(PrimitiveType::Sphere, {0, headY - seatY + headSize * 0.15f, -0.01f},
               {headSize * 1.04f, headSize * 0.8f, headSize * 1.04f}, driverColor);
    engine::GameObject& figure = AddPiece(parts, kDriverName, driver.Finish(), plain_);
    // The driver's mesh was built with the seat as its origin, which is why seatY was subtracted
    // above; this puts it back in place.
    figure.transform().SetLocalPosition({0, seatY, seatZ});
    if (!figure.GetComponent<engine::Animator>())
        figure.AddComponent<engine::Animator>()->SetController(DriverController());
    auto* animations = figure.GetComponent<DriverAnimations>();
    if (!animations) animations = figure.AddComponent<DriverAnimations>();
    animations->physicsReferenceObject = driverJolt;
}

std::shared_ptr<const engine::AnimatorController> CarBodyModel::DriverController() {
    // One seated state; the lean and the jolt are the floats the driver feeds.
    auto controller = std::make_shared<engine::AnimatorController>();
    // Must be the same text as the name of the state added below.
    controller->defaultState = "Seated";
    for (const char* name :
         {DriverAnimations::LeanParameter, DriverAnimations::BumpXParameter, DriverAnimations::BumpYParameter}) {
        // The names come from DriverAnimations' own constants, so the parameters declared here and
        // those it uses cannot drift apart.
        engine::AnimatorParameter p;
        p.name = name;
        p.type = "float";
        controller->parameters.push_back(p);
    }
    engine::AnimatorState seated;
    seated.name = "Seated";
    controller->states.push_back(seated);
    return controller;
}

Color CarBodyModel::GlassTint() { return Color(0.62f, 0.8f, 0.9f, 0.28f); }

namespace {
/// Linear through pairs (z, y) sorted by z; the ends hold outside.
float Along(const std::vector<float>& pairs, float z) {
    // An odd number left at the end is ignored. For the pairs (-2, 0.6), (0, 0.9), (2, 0.7), z = 1
    // lies halfway along the last stretch and gives 0.8, while z = 5 gives 0.7.
    const std::size_t n = pairs.size() / 2;
    if (n == 0) return 0;
    if (z <= pairs[0]) return pairs[1];
    for (std::size_t i = 1; i < n; ++i) {
        const float z0 = pairs[2 * (i - 1)], z1 = pairs[2 * i];
        if (z <= z1) {
            // In a sorted list z is already past z0 here, so the stretch has a length; the check
            // guards the division if the list is out of order.
            const float t = z1 > z0 ? (z - z0) / (z1 - z0) : 1.0f;
            return pairs[2 * (i - 1) + 1] + (pairs[2 * i + 1] - pairs[2 * (i - 1) + 1]) * t;
        }
    }
    return pairs[2 * n - 1];
}
}  // namespace

float CarBodyModel::RoofHeightAt(float z) const { return Along(roofLine, z); }

std::vector<CarBodyModel::Arch> CarBodyModel::Arches() const {
    std::vector<Arch> arches;
    for (std::size_t i = 0; i < Tyres.size(); ++i) {
        const Transform* tyre = Tyres[i].Get();
        if (!tyre) continue;
        // Taken in the car's own space, so the arches do not depend on where the car stands or how
        // it is turned.
        const Vector3 p = transform().InverseTransformPoint(tyre->Position());
        const float radius = TyreRadii.empty() ? 0.35f : TyreRadii[std::min(i, TyreRadii.size() - 1)];
        // Left and right tyres share one arch.
        bool seen = false;
        for (const Arch& a : arches) seen = seen || std::abs(a.z - p.z) < 0.05f;
        // The first tyre at a given z sets the arch's height and radius; a later one within 0.05
        // adds nothing.
        if (!seen) arches.push_back({p.z, p.y, radius * archScale});
    }
    return arches;
}

// Cuts the car into slices between neighbouring stations and gives each a top, an underside and
// two sides, then closes both ends and adds the glasshouse. Heights between outline points come
// from Along, so extra stations refine the arches without changing the outline.
void CarBodyModel::BuildProfiledBody(MeshMerger& body, MeshMerger& glass) const {
    const Color paint = Color::white();
    const std::vector<Arch> arches = Arches();
    // Stations along the car: the profile's own, and enough over each arch to round it.
    std::vector<float> stations;
    for (std::size_t i = 0; i + 1 < profile.size(); i += 2) stations.push_back(profile[i]);
    for (const Arch& a : arches)
        for (int k = 0; k <= 8; ++k)
            stations.push_back(a.z - a.radius + a.radius * 2.0f * static_cast<float>(k) / 8.0f);
    // The arch stations were added after the outline's, so the list has to be sorted before the
    // pass below can drop near-duplicates and anything beyond the tail or nose.
    std::sort(stations.begin(), stations.end());
    const float tail = profile.front();
    const float nose = profile[profile.size() - 2];
    std::vector<float> zs;
    for (const float z : stations)
        if (z >= tail && z <= nose && (zs.empty() || z - zs.back() > 0.01f)) zs.push_back(z);
    // Inside an arch the bottom follows the upper half of a circle round the tyre. With centre
    // height 0.35 and radius 0.4 it reaches 0.75 over the middle and 0.35 + 0.32 = 0.67 at 0.24 to
    // either side. The strict test keeps the root's argument above zero.
    const auto bottomAt = [&](float z) {
        float b = chassisBottom;
        for (const Arch& a : arches) {
            const float dz = z - a.z;
            if (std::abs(dz) < a.radius) b = std::max(b, a.y + std::sqrt(a.radius * a.radius - dz * dz));
        }
        return b;
    };
    // Keeps at least 0.1 of body above an arch, so the sides never turn inside out: an arch at
    // 0.75 under an outline of 0.7 lifts the top to 0.85.
    const auto topAt = [&](float z) { return std::max(Along(profile, z), bottomAt(z) + 0.1f); };
    const float w = width * 0.5f;
    for (std::size_t i = 0; i + 1 < zs.size(); ++i) {
        const float z0 = zs[i], z1 = zs[i + 1];
        const float t0 = topAt(z0), t1 = topAt(z1), b0 = bottomAt(z0), b1 = bottomAt(z1);
        // At right angles to the slice's slope: a rise of 0.1 over 0.5 gives (0, 0.5, -0.1),
        // leaning back toward the tail. AddQuad normalizes it.
        Vector3 up = Vector3::Cross(Vector3(0, t1 - t0, z1 - z0), Vector3::right());
        if (up.y < 0) up = up * -1.0f;
        body.AddQuad({-w, t0, z0}, {w, t0, z0}, {w, t1, z1}, {-w, t1, z1}, up, paint);
        body.AddQuad({-w, b0, z0}, {w, b0, z0}, {w, b1, z1}, {-w, b1, z1}, Vector3::down(), trimColor);
        for (const float side : {-1.0f, 1.0f})
            body.AddQuad({side * w, b0, z0}, {side * w, t0, z0}, {side * w, t1, z1}, {side * w, b1, z1},
                         Vector3::right() * side, paint);
    }
    if (!zs.empty()) {
        for (const float z : {zs.front(), zs.back()}) {
            const float t = topAt(z), b = bottomAt(z);
            // The sign of z tells nose from tail, so the outline has to reach to both sides of the
            // car's origin.
            body.AddQuad({-w, b, z}, {w, b, z}, {w, t, z}, {-w, t, z}, Vector3::forward() * (z > 0 ? 1.0f : -1.0f),
                         paint);
        }
    }
    if (openTop || roofLine.size() < 4) return;
    // The glasshouse: glass from the lower body up to the roof line, a painted roof over its top.
    const float gw = w * 0.86f;
    const std::size_t n = roofLine.size() / 2;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const float z0 = roofLine[2 * i], z1 = roofLine[2 * i + 2];
        const float r0 = roofLine[2 * i + 1], r1 = roofLine[2 * i + 3];
        // The glass starts 0.02 below the outline so that no gap shows where the two meet.
        const float f0 = Along(profile, z0) - 0.02f, f1 = Along(profile, z1) - 0.02f;
        const Vector3 slope(0, r1 - r0, z1 - z0);
        Vector3 up = Vector3::Cross(slope, Vector3::right());
        if (up.y < 0) up = up * -1.0f;
        glass.AddQuad({-gw, r0, z0}, {gw, r0, z0}, {gw, r1, z1}, {-gw, r1, z1}, up, GlassTint());
        for (const float side : {-1.0f, 1.0f})
            glass.AddQuad({side * gw, f0, z0}, {side * gw, r0, z0}, {side * gw, r1, z1}, {side * gw, f1, z1},
                          Vector3::right() * side, GlassTint());
        // The roof panel spans the outline between the two windows.
        if (i > 0 && i + 2 < n) {
            // Reached only for inner stretches: with four roof points that is the middle one,
            // while the first and last stay bare glass. The panel is a little wider than the glass
            // and 0.05 above it, and its side strips hang down past the glass edge to hide the
            // seam.
            const float rw = gw * 1.04f;
            body.AddQuad({-rw, r0 + 0.05f, z0}, {rw, r0 + 0.05f, z0}, {rw, r1 + 0.05f, z1}, {-rw, r1 + 0.05f, z1}, up,
                         paint);
            for (const float side : {-1.0f, 1.0f})
                body.AddQuad({side * rw, r0 - 0.03f, z0}, {side * rw, r0 + 0.05f, z0}, {side * rw, r1 + 0.05f, z1},
                             {side * rw, r1 - 0.03f, z1}, Vector3::right() * side, paint);
        }
    }
    // Painted pillars where the roof meets the windscreen and the rear window.
    for (const std::size_t i : {std::size_t{1}, n - 2}) {
        // The end points are left out, as the roof meets the body there. With four roof points the
        // second and third qualify, with two points none does.
        if (i == 0 || i + 1 >= n) continue;
        const float z = roofLine[2 * i];
        const float top = roofLine[2 * i + 1];
        const float foot = Along(profile, z);
        if (top - foot < 0.05f) continue;
        // One box spans the car, a touch wider than the glass (0.87 against 0.86 of the width), so
        // it shows on both sides.
        body.Add(PrimitiveType::Cube, {0, (top + foot) * 0.5f, z}, {width * 0.87f, top - foot, 0.12f}, paint);
    }
}

void CarBodyModel::BuildTyre(Transform& tyre, float radius) {
    // BuildBody may not have run: a copy that already holds its parts can still have tyres without
    // a shape.
    if (!plain_) plain_ = MakeMaterial(Color::white(), false);
    MeshMerger& wheel = MeshMerger::Kept(MeshMerger::Use::Tyre);
    // The cylinder's axis is y; the tyre turns about its x.
    const Quaternion axle = Quaternion::Euler(0, 0, 90);
    const float d = radius * 2.0f;
    wheel.Add(PrimitiveType::Cylinder, Vector3::zero(), {d, tyreWidth, d}, tyreColor, axle);
    wheel.Add(PrimitiveType::Cylinder, Vector3::zero(), {d * 0.58f, tyreWidth * 1.08f, d * 0.58f}, rimColor, axle);
    // Two crossed bars make the turning visible. Tyre, rim and bars use width factors of 1, 1.08
    // and 1.12, so each stands out past the one before and their faces do not coincide.
    for (const float angle : {0.0f, 90.0f})
        wheel.Add(PrimitiveType::Cube, Vector3::zero(), {tyreWidth * 1.12f, d * 0.09f, d * 0.56f}, trimColor,
                  Quaternion::Euler(angle, 0, 0));
    // This name is what Build looks for to tell that a tyre already has its shape.
    AddPiece(tyre, kTyreShapeName, wheel.Finish(), plain_);
}
