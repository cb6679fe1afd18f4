#pragma once

/// The experience rules shared by the rewards and the experience bars.
class ExperienceHelpers {
public:
    static constexpr float experiencePerLevelFinish = 80;
    static constexpr float experiencePerLevelFinishedForTheFirstTime = 320;
    static constexpr float experiencePerLevelFinishedForTheFirstTimeWithThreeStars = 400;
    static constexpr float experiencePerCupFirstPlace = 300;
    static constexpr float experiencePerEndlessLevelDistancePoint = 0.3f;
    static constexpr float experiencePerCoinUsed = 0.2f;
    static constexpr float experiencePerGemUsed = 20;
    static constexpr float experienceLimitPerCurrencyTransaction = 3500;
    static constexpr float experiencePerHiddenKeyFound = 300;
    static constexpr float experienceNeededPerLevel = 3500;
    static constexpr float experiencePerUpgradeLevelGained = 200;

    /// 1 below one level's worth of experience, else floor((3500 + exp) / 3500).
    static int GetLevelByExperience(float exp);
    /// 0 below level 2, else 3500 × (level − 1).
    static float GetExperienceNeededForLevel(int level);
    /// The reached share of the current level, 0 inclusive to 1 exclusive.
    static float GetExperienceSliderValue(float exp);
};
