#pragma once

namespace engine {

/// Registers the classes of the user interface that data files may name.
class UiClasses {
public:
    static void Register();
};

}  // namespace engine
