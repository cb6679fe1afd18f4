#include "vehicles/CarBodyModel.h"

#include <algorithm>

#include "engine/graphics/Material.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/PrimitiveMeshes.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using engine::Color;
using engine::Material;
using engine::PrimitiveType;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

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
    f("Tyres", &CarBodyModel::Tyres);
    f("TyreRadii", &CarBodyModel::TyreRadii);
    f("tyreWidth", &CarBodyModel::tyreWidth);
}

void CarBodyModel::Awake() { Build(); }

void CarBodyModel::Build() {
    // Instances copy whatever their template already holds.
    if (!transform().Find(kPartsName)) {
        engine::GameObject* parts = engine::GameObject::Create(kPartsName, gameObject().GetScene());
        parts->SetLayer(gameObject().Layer());
        parts->transform().SetParent(&transform(), false);
        BuildBody(parts->transform());
    }
    for (std::size_t i = 0; i < Tyres.size(); ++i) {
        Transform* tyre = Tyres[i].Get();
        if (!tyre || tyre->Find(kTyreShapeName)) continue;
        const float radius = TyreRadii.empty() ? 0.35f : TyreRadii[std::min(i, TyreRadii.size() - 1)];
        BuildTyre(*tyre, radius);
    }
}

std::shared_ptr<Material> CarBodyModel::MakeMaterial(const Color& color, bool transparent) {
    auto m = std::make_shared<Material>();
    m->name = transparent ? "CarGlass" : "CarPaint";
    m->color = color;
    m->transparent = transparent;
    m->vertexColors = !transparent;
    return m;
}

void CarBodyModel::MeshMerger::Add(PrimitiveType type, const Vector3& position, const Vector3& scale,
                                   const Color& color, const Quaternion& rotation) {
    const std::shared_ptr<engine::Mesh>& shape = engine::PrimitiveMeshes::Get(type);
    if (!shape) return;
    const int first = static_cast<int>(vertices_.size());
    const auto& v = shape->Vertices();
    const auto& n = shape->Normals();
    for (std::size_t i = 0; i < v.size(); ++i) {
        vertices_.push_back(position + rotation * Vector3::Scale(v[i], scale));
        // Normals scale by the inverse, so squashed shapes still shade right.
        const auto inverse = [](float f) { return f != 0.0f ? 1.0f / f : 1.0f; };
        const Vector3 bent{n[i].x * inverse(scale.x), n[i].y * inverse(scale.y), n[i].z * inverse(scale.z)};
        normals_.push_back((rotation * bent).Normalized());
        colors_.push_back(color);
    }
    uv_.insert(uv_.end(), shape->Uv().begin(), shape->Uv().end());
    for (const int index : shape->Triangles()) triangles_.push_back(first + index);
}

std::shared_ptr<engine::Mesh> CarBodyModel::MeshMerger::Finish() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(std::move(vertices_));
    mesh->SetNormals(std::move(normals_));
    mesh->SetUv(std::move(uv_));
    mesh->SetColors(std::move(colors_));
    mesh->SetTriangles(std::move(triangles_));
    return mesh;
}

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
    if (!painted_) painted_ = MakeMaterial(Color::white(), false);
    const Color skin(0.93f, 0.74f, 0.6f);
    const Color headlamp(1.0f, 0.95f, 0.7f);
    const Color taillamp(0.9f, 0.1f, 0.08f);
    MeshMerger body;

    const float chassisTop = chassisBottom + chassisHeight;
    const float cabinHeight = std::max(0.2f, height - chassisHeight - 0.05f);
    body.Add(PrimitiveType::Cube, {0, chassisBottom + chassisHeight * 0.5f, 0}, {width, chassisHeight, length},
             bodyColor);
    // Bumpers and lamps stick out a little so they read from the side.
    const float bumperY = chassisBottom + chassisHeight * 0.2f;
    for (const float end : {1.0f, -1.0f}) {
        body.Add(PrimitiveType::Cube, {0, bumperY, end * (length * 0.5f + 0.04f)},
                 {width * 1.02f, chassisHeight * 0.22f, 0.12f}, trimColor);
        body.Add(PrimitiveType::Cube, {0, chassisBottom + chassisHeight * 0.65f, end * (length * 0.5f + 0.01f)},
                 {width * 0.9f, chassisHeight * 0.18f, 0.06f}, end > 0 ? headlamp : taillamp);
    }

    const float seatZ = cabinOffset - cabinLength * 0.08f;
    if (!openTop) {
        const float cabinY = chassisTop + cabinHeight * 0.5f;
        body.Add(PrimitiveType::Cube, {0, chassisTop + cabinHeight - 0.04f, cabinOffset},
                 {width * 0.88f, 0.08f, cabinLength * 0.84f}, bodyColor);
        // Corner posts only, so the driver shows from behind and ahead too.
        const float pillar = std::min(0.14f, cabinLength * 0.08f);
        for (const float end : {1.0f, -1.0f})
            for (const float side : {1.0f, -1.0f})
                body.Add(PrimitiveType::Cube,
                         {side * width * 0.42f, cabinY, cabinOffset + end * (cabinLength * 0.5f - pillar)},
                         {0.07f, cabinHeight, pillar}, trimColor);
    }
    if (openTop) {
        // Steering column and handlebar ahead of the rider.
        const float columnZ = length * 0.36f;
        body.Add(PrimitiveType::Cube, {0, chassisTop + 0.25f, columnZ}, {0.06f, 0.5f, 0.06f}, trimColor);
        body.Add(PrimitiveType::Cube, {0, chassisTop + 0.5f, columnZ}, {width * 0.9f, 0.05f, 0.05f}, trimColor);
    }
    // The driver: seated in the cabin, or on top of an open body.
    const float headSize = 0.26f;
    const float seatY = openTop ? chassisTop : chassisTop - chassisHeight * 0.25f;
    const float headY =
        openTop ? seatY + 0.62f : std::min(seatY + 0.62f, chassisTop + cabinHeight - 0.1f - headSize * 0.5f);
    const float torsoHeight = std::max(0.2f, headY - headSize * 0.45f - seatY);
    body.Add(PrimitiveType::Capsule, {0, seatY + torsoHeight * 0.5f, seatZ}, {0.36f, torsoHeight * 0.5f, 0.3f},
             driverColor);
    body.Add(PrimitiveType::Sphere, {0, headY, seatZ + 0.03f}, Vector3::one() * headSize, skin);
    body.Add(PrimitiveType::Sphere, {0, headY + headSize * 0.15f, seatZ - 0.01f},
             {headSize * 1.04f, headSize * 0.8f, headSize * 1.04f}, driverColor);
    AddPiece(parts, "Body", body.Finish(), painted_);

    if (!openTop) {
        // The glass stops short of the roof's top so the two never fight.
        MeshMerger glass;
        glass.Add(PrimitiveType::Cube, {0, chassisTop + cabinHeight * 0.5f - 0.02f, cabinOffset},
                  {width * 0.84f, cabinHeight - 0.04f, cabinLength * 0.94f}, Color::white());
        AddPiece(parts, "Glass", glass.Finish(), MakeMaterial(Color(0.55f, 0.75f, 0.85f, 0.35f), true));
    }
}

void CarBodyModel::BuildTyre(Transform& tyre, float radius) {
    if (!painted_) painted_ = MakeMaterial(Color::white(), false);
    MeshMerger wheel;
    // The cylinder's axis is y; the tyre turns about its x.
    const Quaternion axle = Quaternion::Euler(0, 0, 90);
    const float d = radius * 2.0f;
    wheel.Add(PrimitiveType::Cylinder, Vector3::zero(), {d, tyreWidth, d}, tyreColor, axle);
    wheel.Add(PrimitiveType::Cylinder, Vector3::zero(), {d * 0.58f, tyreWidth * 1.08f, d * 0.58f}, rimColor, axle);
    for (const float angle : {0.0f, 90.0f})
        wheel.Add(PrimitiveType::Cube, Vector3::zero(), {tyreWidth * 1.12f, d * 0.09f, d * 0.56f}, trimColor,
                  Quaternion::Euler(angle, 0, 0));
    AddPiece(tyre, kTyreShapeName, wheel.Finish(), painted_);
}
