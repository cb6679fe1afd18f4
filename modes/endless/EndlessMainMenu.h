/*
 * Declares the menu page that shows endless records and trick descriptions. The public references
 * are registered in Describe and point at the labels to fill, while the private pair tracks the
 * menu subscription and whether Start has run. UpdateStats may be called repeatedly, but
 * CreateChallengeDescriptions adds rows each time.
 */
#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/runtime/Subscription.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "modes/endless/EndlessChallengeDataSO.h"

namespace engine {
// Forward declarations are enough here, as the header only names these types in references and Ref
// handles.
template <class T>
class Fields;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

/// The endless page of the main menu: the records, the all-time statistics
/// and a description of every trick that can be drawn.
class EndlessMainMenu : public engine::Behaviour {
public:
    static void Describe(engine::Fields<EndlessMainMenu>& f);

    // Source of the title text, the trick names and the list of rows; without it no rows are made.
    engine::AssetRef<EndlessChallengeDataSO> endlessChallengeDataSO;
    std::vector<engine::Ref<engine::Text>> titleTexts;
    engine::Ref<engine::Text> bestScoreText;
    engine::Ref<engine::Text> bestScoreTodayText;
    engine::Ref<engine::Text> furthestDistanceAmountText;
    engine::Ref<engine::Text> challengePartsAmountText;
    engine::Ref<engine::Text> bestMultiplierText;
    engine::Ref<engine::Text> flipsAmountText;
    engine::Ref<engine::Text> frontFlipsAmountText;
    engine::Ref<engine::Text> backFlipsAmountText;
    engine::Ref<engine::Text> doubleFlipsAmountText;
    engine::Ref<engine::Text> tripleFlipsAmountText;
    engine::Ref<engine::Text> completedChallengesAmountText;
    engine::Ref<engine::Text> failedChallengesAmountText;
    engine::Ref<engine::Text> distanceDrivenCumulative;
    // Copied once for each row and not filled in itself.
    engine::Ref<engine::GameObject> challengeDescriptionTemplate;
    engine::Ref<engine::RectTransform> challengeDescriptionsParent;
    engine::Ref<engine::GameObject> DEBUG_deleteStatsButtonGO;
    /// Description rows made.
    int descriptionRows = 0;

    void UpdateStats();
    void CreateChallengeDescriptions();
    void CreateSingleChallengeDesciption(const EndlessChallengeIconSliderDataSO& entry, engine::Vector2 position);
    void OnEndlessModeUiOpened() { UpdateStats(); }
    void SetLeaderBoardState() {}
    void DEBUG_DeleteAllEndlessModeStats() {}

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Held from OnEnable to OnDisable, so a disabled page is not refreshed by menu switches.
    engine::Subscription switch_;
    // Keeps an OnEnable that precedes Start from refreshing the numbers twice.
    bool started_ = false;
};
