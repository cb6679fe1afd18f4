#pragma once

#include <string>
#include <vector>

namespace engine {

/// The renderer's quality presets, chosen by index (0 is the lowest; the
/// highest is current until changed). A
/// level scales how far levels of detail reach (lodBias) and may turn
/// effects off; the game reads the level to skip costly extras itself.
class QualitySettings {
public:
    struct Level {
        std::string name;
        /// Levels of detail switch as if objects were this much larger.
        float lodBias = 1.0f;
        /// Directional lights that ask for it cast shadows from shadow casters.
        bool shadows = false;
    };

    /// The presets, lowest first; never empty.
    static const std::vector<Level>& Levels();
    static int GetQualityLevel();
    /// Clamped to the presets.
    static void SetQualityLevel(int index);
    static float LodBias();
    /// The current level draws shadows.
    static bool Shadows();
    /// Back to the highest level, as before the player picks.
    static void Reset();

private:
    static int& Current();
};

}  // namespace engine
