/*
 * Shows the endless run's state on screen: callers hand over finished numbers, and this code turns
 * them into text, slider values and mission rows. It does no scoring or timing itself. All text
 * goes through one helper that skips an empty reference and leaves an unchanged string alone.
 * Updates for a single mission are addressed by index and reach the row through a checked lookup,
 * so an index without a row is dropped quietly. A new set of missions is laid over the rows in
 * order.
 */
#include "modes/endless/EndlessChallengeUiHandler.h"

#include <string>

#include "core/Helpers.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "modes/endless/EndlessChallengeUI.h"
#include "modes/endless/EndlessText.h"
#include "modes/endless/challenge.h"

EndlessChallengeUiHandler* EndlessChallengeUiHandler::Instance = nullptr;

void EndlessChallengeUiHandler::Describe(engine::Fields<EndlessChallengeUiHandler>& f) {
    f("endlessChallengeUIs", &EndlessChallengeUiHandler::endlessChallengeUIs);
    f("timerSlider", &EndlessChallengeUiHandler::timerSlider);
    f("timerTimeText", &EndlessChallengeUiHandler::timerTimeText);
    f("pointMultiplierText", &EndlessChallengeUiHandler::pointMultiplierText);
    f("pointsAmountText", &EndlessChallengeUiHandler::pointsAmountText);
    f("stuntsDoneAmountText", &EndlessChallengeUiHandler::stuntsDoneAmountText);
    f("missionNumberText", &EndlessChallengeUiHandler::missionNumberText);
}

namespace {
// Texts change only when their content does: the HUD refreshes every frame.
void SetText(const engine::Ref<engine::Text>& ref, const std::string& s) {
    engine::Text* t = ref.Get();
    if (t && t->text != s) t->text = s;
}
}  // namespace

void EndlessChallengeUiHandler::Start() {
    // The slider holds the fraction of time left, so 1 shows a full timer until the first
    // UpdateChallengeTimer.
    if (engine::Slider* s = timerSlider.Get()) s->value = 1;
}

EndlessChallengeUI* EndlessChallengeUiHandler::Row(int index) const {
    // The index is tested while still signed, as a negative one cast to size_t would become a huge
    // number. Callers need just one null check, for a bad index and an empty reference alike.
    if (index < 0 || index >= static_cast<int>(endlessChallengeUIs.size())) return nullptr;
    return endlessChallengeUIs[static_cast<std::size_t>(index)].Get();
}

void EndlessChallengeUiHandler::ResetChallengeUIsForNewChallenges() {
    for (const auto& r : endlessChallengeUIs)
        if (EndlessChallengeUI* row = r.Get()) row->wasCompleted = false;
}

void EndlessChallengeUiHandler::SetUpForNewChallenges(const std::vector<challenge>& challenges) {
    // The rows set the loop's length, not the missions: with three rows and two missions the third
    // row is hidden, and with four missions the fourth has no row.
    for (std::size_t i = 0; i < endlessChallengeUIs.size(); ++i) {
        EndlessChallengeUI* row = endlessChallengeUIs[i].Get();
        if (!row) continue;
        const bool used = i < challenges.size();
        // Set both ways, so a row hidden for a short set comes back for a longer one.
        row->gameObject().SetActive(used);
        if (used) row->SetUpNewChallenge(challenges[i]);
    }
}

void EndlessChallengeUiHandler::UpdateStuntsDoneAmount(int amount, int totalAmount) {
    SetText(stuntsDoneAmountText, std::to_string(amount) + "/" + std::to_string(totalAmount));
}

void EndlessChallengeUiHandler::UpdateMissionNumber(int number) { SetText(missionNumberText, EndlessText::N0(number)); }

void EndlessChallengeUiHandler::UpdateChallengeTimer(float timeLeft, float timeAtBeginning) {
    // With 15 of 60 seconds left the slider stands at 0.25. A starting time of zero or less gives
    // 0 instead of a division by zero.
    if (engine::Slider* s = timerSlider.Get()) s->value = timeAtBeginning > 0 ? timeLeft / timeAtBeginning : 0;
    SetText(timerTimeText, Helpers::FormatRaceTime(timeLeft, 2));
}

void EndlessChallengeUiHandler::UpdateSlider(const EndlessTrick& trick, int index) {
    if (!trick.usesSlider) return;
    if (EndlessChallengeUI* row = Row(index)) row->UpdateSlider(trick);
}

void EndlessChallengeUiHandler::UpdateChallenge(const challenge& c, int index) {
    if (EndlessChallengeUI* row = Row(index)) row->UpdateEndlessChallengeUI(c);
}

void EndlessChallengeUiHandler::UpdatePointMultiplier(float multiplier) {
    SetText(pointMultiplierText, EndlessText::Plain(multiplier) + "X");
}

void EndlessChallengeUiHandler::UpdatePoints(int pointsTotal) {
    SetText(pointsAmountText, EndlessText::N0(pointsTotal));
}
