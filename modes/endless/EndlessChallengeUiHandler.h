/*
 * Declares the HUD component that other code reaches through a static pointer. Waking sets that
 * pointer and destruction clears it, so a caller has to expect null outside that span. The object
 * references are filled through Describe, and the update methods write to whatever those
 * references hold.
 */
#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class challenge;
struct EndlessTrick;
class EndlessChallengeUI;
namespace engine {
template <class T>
class Fields;
class Slider;
class Text;
}  // namespace engine

/// The endless HUD: score, multiplier, mission number, the set's timer and
/// its mission rows.
class EndlessChallengeUiHandler : public engine::Behaviour {
public:
    static void Describe(engine::Fields<EndlessChallengeUiHandler>& f);
    static EndlessChallengeUiHandler* Instance;

    // Position matters: row i shows mission i of the list given to SetUpForNewChallenges, and the
    // index taken by UpdateChallenge and UpdateSlider means the same row.
    std::vector<engine::Ref<EndlessChallengeUI>> endlessChallengeUIs;
    engine::Ref<engine::Slider> timerSlider;
    engine::Ref<engine::Text> timerTimeText;
    engine::Ref<engine::Text> pointMultiplierText;
    engine::Ref<engine::Text> pointsAmountText;
    engine::Ref<engine::Text> stuntsDoneAmountText;
    engine::Ref<engine::Text> missionNumberText;
    /// Times each appear and done animation was played (the HUD has no clips of its own).
    int appearAnimations = 0;
    int doneAnimations = 0;

    void ResetChallengeUIsForNewChallenges();
    void SetUpForNewChallenges(const std::vector<challenge>& challenges);
    void UpdateStuntsDoneAmount(int amount, int totalAmount);
    void UpdateMissionNumber(int number);
    void UpdateChallengeTimer(float timeLeft, float timeAtBeginning);
    void UpdateSlider(const EndlessTrick& trick, int index);
    void UpdateChallenge(const challenge& c, int index);
    void ChallengesAppearAnimation() { ++appearAnimations; }
    void ChallengesDoneAnimation() { ++doneAnimations; }
    void UpdatePointMultiplier(float multiplier);
    void UpdatePoints(int pointsTotal);

protected:
    void Awake() override { Instance = this; }
    void Start() override;
    void OnDestroy() override {
        // Clears the pointer only if it is still this object, so destroying an older HUD does not
        // cut off one that woke later.
        if (Instance == this) Instance = nullptr;
    }

private:
    // Null when the index is out of range or the row's reference is empty.
    EndlessChallengeUI* Row(int index) const;
};
