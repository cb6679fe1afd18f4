/*
 * Keeps a fixed table of presets and one process-wide index into it. Reads of the shadow and
 * detail settings go through that index, and SetQualityLevel clamps it, so it stays inside the
 * table.
 */
#include "engine/graphics/QualitySettings.h"

#include <algorithm>

namespace engine {

const std::vector<QualitySettings::Level>& QualitySettings::Levels() {
    static const std::vector<Level> levels = {{"Low", 0.5f, false}, {"Medium", 0.75f, false}, {"High", 1.0f, true}};
    return levels;
}

int& QualitySettings::Current() {
    static int current = static_cast<int>(Levels().size()) - 1;  // the highest until the player picks
    return current;
}

void QualitySettings::Reset() { Current() = static_cast<int>(Levels().size()) - 1; }

int QualitySettings::GetQualityLevel() { return Current(); }

void QualitySettings::SetQualityLevel(int index) {
    // With three presets, 7 becomes 2 and -1 becomes 0.
    Current() = std::clamp(index, 0, static_cast<int>(Levels().size()) - 1);
}

bool QualitySettings::Shadows() { return Levels()[static_cast<std::size_t>(Current())].shadows; }

float QualitySettings::LodBias() { return Levels()[static_cast<std::size_t>(Current())].lodBias; }

}  // namespace engine
