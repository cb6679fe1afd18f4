/*
 * Counts calls into the tree broadphase, then passes each on unchanged to btDbvtBroadphase. The
 * count tells of calls, not of real differences: an equal count means none of these ran in
 * between, a higher one only that the trees may have changed.
 */
#include "engine/physics/CountedBroadphase.h"

namespace engine {

btBroadphaseProxy* CountedBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                  void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                  btDispatcher* dispatcher) {
    ++changes_;
    return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                         collisionFilterMask, dispatcher);
}

void CountedBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    ++changes_;
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void CountedBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* dispatcher) {
    // Counted even when the box is the one the proxy already has.
    ++changes_;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void CountedBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // Bullet calls this in each collision pass, so the count rises every step, even with nothing
    // moving.
    ++changes_;
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void CountedBroadphase::resetPool(btDispatcher* dispatcher) {
    ++changes_;
    btDbvtBroadphase::resetPool(dispatcher);
}

}  // namespace engine
