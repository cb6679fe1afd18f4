#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {

/// How engine systems deliver their messages to behaviours (contacts from
/// physics, for instance) without making the callbacks public.
class BehaviourMessages {
public:
    static void TriggerEnter(Behaviour& b, Collider& other) { b.OnTriggerEnter(other); }
    static void TriggerStay(Behaviour& b, Collider& other) { b.OnTriggerStay(other); }
    static void TriggerExit(Behaviour& b, Collider& other) { b.OnTriggerExit(other); }
    static void CollisionEnter(Behaviour& b, const Collision& c) { b.OnCollisionEnter(c); }
    static void CollisionStay(Behaviour& b, const Collision& c) { b.OnCollisionStay(c); }
    static void CollisionExit(Behaviour& b, const Collision& c) { b.OnCollisionExit(c); }
    /// Whether the behaviour's class has been seen to keep the default (empty) stay message.
    static bool LacksTriggerStay(const Behaviour& b) { return b.noTriggerStay_; }
    static bool LacksCollisionStay(const Behaviour& b) { return b.noCollisionStay_; }
};

}  // namespace engine
