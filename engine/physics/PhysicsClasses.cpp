/*
 * Ties each physics type to a text name in ClassRegistry, one independent call per type, with no
 * state kept here.
 */
#include "engine/physics/PhysicsClasses.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ClassRegistry.h"

namespace engine {

void PhysicsClasses::Register() {
    // The name is a literal, not derived from the type: renaming a C++ class leaves it as is,
    // while editing the string breaks data that uses the old one.
    ClassRegistry::Register<Collider>("Collider");
    ClassRegistry::Register<BoxCollider>("BoxCollider");
    ClassRegistry::Register<SphereCollider>("SphereCollider");
    ClassRegistry::Register<CapsuleCollider>("CapsuleCollider");
    ClassRegistry::Register<MeshCollider>("MeshCollider");
    ClassRegistry::Register<Rigidbody>("Rigidbody");
    ClassRegistry::Register<HingeJoint>("HingeJoint");
    ClassRegistry::Register<ConstantForce>("ConstantForce");
    // Colliders point to this one through sharedMaterial; one without it takes a
    // default-constructed material's values.
    ClassRegistry::Register<PhysicMaterial>("PhysicMaterial");
}

}  // namespace engine
