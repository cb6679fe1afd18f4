#pragma once

namespace engine {

/// Registers the classes of the camera director that data files may name.
class CameraClasses {
public:
    static void Register();
};

}  // namespace engine
