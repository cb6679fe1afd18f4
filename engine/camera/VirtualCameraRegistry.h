#pragma once

#include <cstdint>

#include "engine/scene/ComponentList.h"

namespace engine {

class VirtualCamera;

/// A world's enabled virtual cameras, in the order they were enabled, and
/// the count of enables that orders them for the director. Owned by its
/// world, made on first use.
class VirtualCameraRegistry {
public:
    /// Cameras go on and off during play (the endless level's extra cameras, zones):
    /// their list has room for a few more than a level uses at once from the start.
    VirtualCameraRegistry() { cameras.Reserve(ReservedCameras); }

    static constexpr int ReservedCameras = 32;

    ComponentList<VirtualCamera> cameras;

    std::uint64_t NextEnableOrder() { return ++enables_; }

private:
    std::uint64_t enables_ = 0;
};

}  // namespace engine
