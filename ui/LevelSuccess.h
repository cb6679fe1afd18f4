#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Animator;
class GameObject;
class Text;
}  // namespace engine
namespace Common {
class MyBtnLayout;
}
class LevelSuccessStarHandler;

/// A results panel: a fixed timeline of three star slots of 0.6 s each while
/// the time and coin counters run, then the flip-coin bonus, the experience
/// count and at last the navigation buttons.
class LevelSuccess : public engine::Behaviour {
public:
    static void Describe(engine::Fields<LevelSuccess>& f);

    engine::Ref<LevelSuccessStarHandler> levelSuccessStarHandler;
    engine::Ref<engine::Animator> newHighScoreAnimator;
    engine::Ref<engine::Animator> threeStarPriceAnimator;
    engine::Ref<engine::Text> FlipCoinBonusAmountText;
    engine::Ref<engine::Text> TitleText;
    engine::Ref<engine::Text> TimeCounterGeneralText;
    engine::Ref<Common::MyBtnLayout> m_MyBtnLayout;

    // The timeline's constants.
    const float timePerStarToBeCounted = 0.6f;
    const float timeAfterStars_FlipCoinsCounted = 0.2f;
    const float timeAfterStars_XpAdded = 0.6f;
    const float timeAfterStars_AdAppears = 0.8f;
    const float timeAfterStars_NavigationButtonsAppear = 1.4f;

    int starAmountToAchieve = 0;
    int totalCoinsCollected = 0;
    int starsCounted = 0;
    float timeSinceStart = 0;
    bool CoinGoalAchieved = false;
    bool TimeLimitGoalAchieved = false;
    bool CountCoinsBeforeTimeLimit = false;
    bool flipCoinCountSolved = false;
    bool xpSolved = false;
    bool navigationButtonsSolved = false;
    bool highScoreSolved = false;
    bool threeStarPriceSolved = false;
    bool adAppearSolved = false;
    bool useOnlyNextButtonAnimation = false;
    bool isNewRecord = false;
    float recordTime = 0;
    int coinsCollected = 0;
    int coinsTarget = 0;
    float playerFinishTime = 0;
    float timeTarget = 0;

    engine::Ref<engine::GameObject> m_ObjBtnMenu;
    engine::Ref<engine::GameObject> m_ObjBtnReplay;
    engine::Ref<engine::GameObject> m_ObjBtnContinue;
    engine::Ref<engine::GameObject> m_ObjBtnSkip;
    engine::Ref<engine::GameObject> m_ObjBtnGemSkip;

    /// Prepares the panel for a new result.
    virtual void OnGameSuccessStart();
    /// One frame of the timeline.
    virtual void Step(float dt);
    /// A tap: the next star at once, or one second on after the stars.
    virtual void OnSkipToNextPhase();
    /// Once for each star slot 1..3, earned or not.
    virtual void OnStarAppears(int starCount);

    void ShowBtn(const std::vector<engine::GameObject*>& objects);
    float GetProgressOfSingleStarCountZeroToOne() const;
    float GetTimeProgressZeroToOne(float start, float end) const;

protected:
    void Update() override;
    /// The slot the time counts in: 1, or 2 when the coins count first.
    int TimeSlot() const { return CountCoinsBeforeTimeLimit ? 2 : 1; }
    int CoinSlot() const { return CountCoinsBeforeTimeLimit ? 1 : 2; }
    bool IsEarned(int star) const { return star <= starAmountToAchieve; }

private:
    void ShowNavigationButtons();
};
