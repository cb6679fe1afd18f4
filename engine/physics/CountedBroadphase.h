#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <cstdint>

namespace engine {

/// Bullet's tree broadphase, counting the calls that can change its trees (a proxy made or
/// taken out, a box set, the pairs' update that also rebalances the trees): a query that kept
/// the leaves of an earlier walk knows by the count whether they still stand.
class CountedBroadphase final : public btDbvtBroadphase {
public:
    std::uint64_t Changes() const { return changes_; }

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void resetPool(btDispatcher* dispatcher) override;

private:
    std::uint64_t changes_ = 0;
};

}  // namespace engine
