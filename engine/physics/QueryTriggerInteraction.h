#pragma once

namespace engine {

/// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal = 0,  ///< Physics::QueriesHitTriggers() (off unless switched on)
    Ignore = 1,
    Collide = 2,
};

}  // namespace engine
