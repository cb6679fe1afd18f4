/*
 * Shared ground for the physics tests: a world with physics attached, helpers that fill it with
 * objects, and a behaviour that records contact calls. A test derives from PhysicsTest, builds its
 * scene, calls Step to let time pass and then reads bodies, queries or a ContactLog. The log keys
 * its counts by call and object name, so names in a test should differ where the counts must be
 * told apart.
 */
#pragma once

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "engine/math/MathTestUtil.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

namespace engine::test {

/// Counts the contact calls its object receives, by kind and other object.
class ContactLog : public Behaviour {
public:
    std::map<std::string, int> counts;  // "TriggerEnter:Other" -> calls
    std::vector<Collision> collisions;  // the enter calls, contacts copied out
    std::vector<std::vector<ContactPoint>> contacts;

    int Count(const std::string& what) const {
        // Looks up without inserting, so asking for a call that never came gives 0 and leaves the
        // map as it was.
        auto it = counts.find(what);
        return it == counts.end() ? 0 : it->second;
    }

protected:
    void Note(const char* what, const Collider& other) {
        ++counts[std::string(what) + ":" + other.gameObject().Name()];
    }
    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override {
        Note("CollisionEnter", *c.collider);
        collisions.push_back(c);
        // Entry i here belongs to entry i of `collisions`. The stored collision has its own
        // contacts emptied below, so read the points from this list.
        contacts.emplace_back(c.contacts.begin(), c.contacts.end());
        collisions.back().contacts = {};
    }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay", *c.collider); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", *c.collider); }
};

/// A world with its physics; each Step is one fixed step of 0.02 s.
class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float Dt = 0.02f;

    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) world.Tick(Dt);
    }

    GameObject* Object(const std::string& name, const Vector3& position = Vector3::zero(),
                       GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        // The parent comes first because the position that follows is in world space. Set the
        // other way round, the parent's transform would shift the object away from `position`.
        if (parent) go->transform().SetParent(&parent->transform(), false);
        go->transform().SetPosition(position);
        return go;
    }

    /// A static box, `size` across, centred at `position`.
    BoxCollider* Ground(const Vector3& position = Vector3(0, -0.5f, 0), const Vector3& size = Vector3(40, 1, 40)) {
        auto* box = Object("Ground", position)->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }

    /// A body with a box collider and neither gravity nor drag.
    Rigidbody* FloatingBox(const std::string& name, const Vector3& position, float mass = 1.0f) {
        GameObject* go = Object(name, position);
        go->AddComponent<BoxCollider>();
        auto* body = go->AddComponent<Rigidbody>();
        body->mass = mass;
        // With gravity and drag off, a velocity given by a test lasts until a joint, contact or
        // force changes it, so positions can be computed as speed times time.
        body->useGravity = false;
        body->drag = 0;
        body->angularDrag = 0;
        return body;
    }

    // Must be declared before `physics`, which takes it by reference: members are built in this
    // order and destroyed in reverse, so the world outlives its physics.
    World world;
    PhysicsWorld physics{world};
};

}  // namespace engine::test
