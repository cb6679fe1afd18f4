/*
 * Turns an experience total into a level and a bar position, at a constant cost per level.
 */
#include "core/ExperienceHelpers.h"

#include <cmath>

int ExperienceHelpers::GetLevelByExperience(float exp) {
    if (exp < experienceNeededPerLevel) return 1;
    return static_cast<int>(std::floor((experienceNeededPerLevel + exp) / experienceNeededPerLevel));
}

float ExperienceHelpers::GetExperienceNeededForLevel(int level) {
    if (level < 2) return 0;
    return experienceNeededPerLevel * static_cast<float>(level - 1);
}

float ExperienceHelpers::GetExperienceSliderValue(float exp) {
    const int level = GetLevelByExperience(exp);
    const float from = GetExperienceNeededForLevel(level);
    const float to = GetExperienceNeededForLevel(level + 1);
    // For 4375 experience the level is 2, from is 3500 and to is 7000, so the bar shows 875 / 3500
    // = 0.25.
    return (exp - from) / (to - from);
}
