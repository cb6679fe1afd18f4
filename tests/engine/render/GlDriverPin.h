#pragma once

namespace engine::test {

/// Keeps the GL driver libraries that are loaded now loaded until exit.
/// Closing the window unloads them, and what they allocated once for the
/// whole process then looks leaked to the leak checker.
class GlDriverPin {
public:
    static void PinLoaded();
};

}  // namespace engine::test
