#include "core/ExperienceHelpers.h"

#include <cmath>

int ExperienceHelpers::GetLevelByExperience(float exp) {
    if (exp < experienceNeededPerLevel) return 1;
    return static_cast<int>(std::floor((experienceNeededPerLevel + exp) / experienceNeededPerLevel));
}
