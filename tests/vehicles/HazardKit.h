#pragma once

// What the collision and death tests add to a car world: the shipped effect
// pool, tagged colliders and triggers, and contacts handed to a car the way
// the physics hands them over after a step.
#include <gtest/gtest.h>
#include <string>

#include "engine/data/AssetDatabase.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactPoint.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "level_objects/ObjectPool.h"
#include "vehicles/CarController.h"

namespace vehicles_test {

/// The effect pool rig as the base scene carries it.
inline ObjectPool* MakeEffectPool(engine::World& world) {
    engine::AssetDatabase* assets = engine::AssetDatabase::Of(world);
    if (!assets) return nullptr;
    std::string error;
    auto rig = assets->Load<engine::Template>("templates/effects/ObjectPool", error);
    EXPECT_TRUE(rig) << error;
    if (!rig) return nullptr;
    engine::GameObject* made = world.Instantiate(*rig);
    return made ? made->GetComponent<ObjectPool>() : nullptr;
}

/// Copies of `pool` that are showing within half a metre of `at`.
inline int ShownAt(const ObjectPool::Pool& pool, const engine::Vector3& at) {
    int n = 0;
    for (int i = 0; i < pool.Count(); ++i) {
        const engine::GameObject* copy = pool.GetObject(i);
        if (copy && copy->ActiveSelf() && engine::Vector3::Distance(copy->transform().Position(), at) < 0.5f) ++n;
    }
    return n;
}

/// A box collider on its own object with `tag` and `layer`, at `at`.
inline engine::BoxCollider& MakeBox(const std::string& tag, engine::Vector3 at = {}, bool trigger = false,
                                    int layer = 0) {
    engine::GameObject* go = engine::GameObject::Create(tag.empty() ? "Box" : tag);
    go->SetTag(tag.empty() ? "Untagged" : tag);
    go->SetLayer(layer);
    go->transform().SetPosition(at);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->isTrigger = trigger;
    return *box;
}

/// A new contact of the car with `other` at `point`.
inline void Hit(CarController& car, engine::Collider& other, engine::Vector3 point) {
    engine::ContactPoint contact;
    contact.point = point;
    contact.thisCollider = car.GetComponent<engine::BoxCollider>();
    contact.otherCollider = &other;
    engine::Collision collision;
    collision.collider = &other;
    collision.gameObject = &other.gameObject();
    collision.contacts = std::span<const engine::ContactPoint>(&contact, 1);
    car.OnCollisionEnter(collision);
}

}  // namespace vehicles_test
