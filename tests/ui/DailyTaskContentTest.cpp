// The authored daily-task lists: one asset per kind in each list, the plain
// key kind beside the level-key kind, only kinds the game reports, enough
// kinds for every roll and re-roll, and texts whose marks fit their kind.
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/GameSession.h"
#include "engine/data/AssetDatabase.h"
#include "support/TestSession.h"
#include "ui/DailySettingsSO.h"

namespace {

using T = DailyTaskType;

bool Has(const std::string& text, const char* mark) { return text.find(mark) != std::string::npos; }

TEST(DailyTaskContent, TheListsOfferEnoughReportedKindsWithFittingTexts) {
    app::GameSession session{test_support::TestSession{}};
    std::string error;
    const auto settings = session.Assets()->Load<DailySettingsSO>("settings/daily/DailySettings", error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->BaseCoinPrize, 100);
    EXPECT_EQ(settings->RandomizationInterval(), std::chrono::hours(24));
    const std::set<T> unreported = {T::CollectTotalStars, T::PlayLevelWithoutDying, T::CollectAllCoinsInALevel};
    std::set<T> offered;
    for (const auto difficulty : {DailyTaskDifficulty::Easy, DailyTaskDifficulty::Medium, DailyTaskDifficulty::Hard}) {
        SCOPED_TRACE(static_cast<int>(difficulty));
        std::map<T, int> count;
        for (const auto& ref : settings->ListFor(difficulty)) {
            const DailyTaskSO* task = ref.Get();
            ASSERT_NE(task, nullptr);
            ++count[task->OwnTaskType];
            offered.insert(task->OwnTaskType);
            EXPECT_EQ(unreported.count(task->OwnTaskType), 0u) << static_cast<int>(task->OwnTaskType);
            EXPECT_GT(task->AmountFor(difficulty), 0);
            EXPECT_GT(task->CoinPrizeModifier, 0);
            const std::string& d = task->Description;
            switch (task->OwnTaskType) {
                case T::SpeedRunSpecificLevel:
                case T::CollectSecretKeyFromSpecificLevel:
                    EXPECT_TRUE(Has(d, "!!!") && Has(d, ";;;")) << d;
                    break;
                case T::CompleteSpecificLevel:
                case T::CompleteSpecificLevelThreeStars:
                case T::DieSpecificWay:
                    EXPECT_TRUE(Has(d, "!!!") && !Has(d, ";;;")) << d;
                    break;
                default:
                    EXPECT_TRUE(Has(d, "!!!") && !Has(d, ";;;")) << d;
                    break;
            }
            // The notification text of the kind is built from this list's one asset.
            EXPECT_FALSE(
                settings->GetDescriptionForATask(task->OwnTaskType, difficulty, 0, "-1", 3, true, false).empty());
        }
        for (const auto& [kind, n] : count) EXPECT_EQ(n, 1) << "kind " << static_cast<int>(kind);
        if (count.count(T::CollectSecretKeyFromSpecificLevel)) {
            EXPECT_EQ(count.count(T::CollectSecretKeys), 1u);
        }
        // The worst case: both key kinds, the bonus level, the mode and the specific levels left out, then the
        // set's three kinds (and both key kinds again) taken out by a re-roll: something must remain.
        int usable = 0;
        for (const auto& [kind, n] : count) {
            if (kind != T::CollectSecretKeys && kind != T::CollectSecretKeyFromSpecificLevel &&
                kind != T::CompleteBonusLevel && kind != T::PlayGameMode && kind != T::CompleteSpecificLevel &&
                kind != T::CompleteSpecificLevelThreeStars)
                ++usable;
        }
        EXPECT_GE(usable, 3 + 1 + 2) << "enough for the roll's earlier slots and a re-roll";
    }
    // Every kind something reports can be drawn in some list.
    for (int k = 0; k < kDailyTaskTypeCount; ++k) {
        const T kind = static_cast<T>(k);
        if (!unreported.count(kind)) {
            EXPECT_EQ(offered.count(kind), 1u) << "kind " << k << " is never offered";
        }
    }
}

}  // namespace
