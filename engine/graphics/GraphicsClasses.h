#pragma once

namespace engine {

/// Registers the graphics classes that data files may name.
class GraphicsClasses {
public:
    static void Register();
};

}  // namespace engine
