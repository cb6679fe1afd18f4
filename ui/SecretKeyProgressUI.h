#pragma once

#include <map>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class Slider;
class Text;
}  // namespace engine

class SecretKeyNextCarRewardUI;
class SecretKeyRewardSettingsSO;
class SecretKeyRewardUI;

/// The key progress window of the secret-key dialog. Each opening pays the
/// key milestones passed since the last showing (all of them, also those past
/// the bar's end) and animates the bar from the old total to the new one,
/// with a marker per milestone within the bar.
class SecretKeyProgressUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<SecretKeyProgressUI>& f);

    engine::AssetRef<SecretKeyRewardSettingsSO> secretKeyRewardSettingsSO;
    engine::Ref<SecretKeyNextCarRewardUI> secretKeyUiNextCarRewardWindow;
    engine::Ref<engine::Slider> progressSlider;
    engine::Ref<engine::GameObject> sliderLeftSideGradientParent;
    std::vector<engine::Ref<SecretKeyRewardUI>> secretKeyRewardUIs;
    engine::Ref<engine::Text> currentKeyAmountText;
    engine::Ref<engine::Text> currentVsMaxKeyAmountText;
    engine::Ref<engine::Text> subTitleText;
    engine::Ref<engine::Text> sliderStartingPointKeyAmountText;
    engine::AnimationCurve sliderAnimationCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float waitForSecondsBeforeMovingSlider = 0.4f;
    int visibleStepsOnSlider = 25;
    int visibleStepsOnLeftSideOfCurrentKeyAmount = 0;
    int secretRewardUiPoolIndex = 0;
    int previouslySeenKeyAmount = 0;
    int goalKeyAmount = 0;
    int maxKeyAmount = 0;
    bool countInProgress = false;
    float secondsUntilProgressCounted = 1;
    float progressCounter = 0;
    float waitAtStartCounter = 0;
    int progressCounterWholeNumberProcessed = -1;
    /// The markers not yet animated, by key total.
    std::map<int, SecretKeyRewardUI*> KeyAmountSecretKeyRewardUiPairs;

    /// The window's range on the bar, from the last setup.
    int windowStart = 0;
    int windowEnd = 0;

    SecretKeyRewardUI* GetNextPooledSecretRewardUI();
    bool AnimateRewardIfAvailableAtKeyAmount(int keyAmount);
    /// The set-up of an opening (also run when the window becomes active).
    void SetUp();

protected:
    void OnEnable() override { SetUp(); }
    void Update() override;

private:
    void ShowCount(int shown);
};
