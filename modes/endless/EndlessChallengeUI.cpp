/*
 * Draws one challenge as a HUD row: a name, and one icon slider per trick. SetUpNewChallenge
 * assigns the slots and then calls UpdateEndlessChallengeUI for the progress texts, which in turn
 * calls SetIsCompleted for the done state; later refreshes enter at the second step. UpdateSlider
 * is a separate path for the bars alone. The row also announces biome changes, with texts from the
 * data asset that the manager holds.
 */
#include "modes/endless/EndlessChallengeUI.h"

#include <string>

#include "core/Helpers.h"
#include "core/SoundController.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modes/endless/EndlessChallengeIconSlider.h"
#include "modes/endless/EndlessChallengeManager.h"
#include "modes/endless/SpecialLevelPartsHandler.h"
#include "modes/endless/challenge.h"
#include "ui/GameUI.h"
#include "vehicles/CarController.h"

void EndlessChallengeUI::Describe(engine::Fields<EndlessChallengeUI>& f) {
    f("challengeNameText", &EndlessChallengeUI::challengeNameText);
    f("iconSliders", &EndlessChallengeUI::iconSliders);
}

namespace {
const EndlessChallengeDataSO* Data() {
    const EndlessChallengeManager* m = EndlessChallengeManager::Instance;
    return m ? m->endlessChallengeDataSO.Get() : nullptr;
}
}  // namespace

void EndlessChallengeUI::Start() {
    if (SpecialLevelPartsHandler* parts = SpecialLevelPartsHandler::Instance)
        biome_ = parts->OnBiomeChange.Add([this] { OnBiomeChange(); });
    // Called for its side effect: the heading is built now rather than at the first biome change.
    BiomeTitle();
}

const std::string& EndlessChallengeUI::BiomeTitle() {
    // Built once and then reused. If the data is not there yet, the string stays empty and the
    // next call tries again.
    if (biomeTitle_.empty())
        if (const EndlessChallengeDataSO* data = Data())
            biomeTitle_ = "新 " + data->endlessBiomeGenericName + " 已到达:";
    return biomeTitle_;
}

void EndlessChallengeUI::OnBiomeChange() {
    const EndlessChallengeDataSO* data = Data();
    const SpecialLevelPartsHandler* parts = SpecialLevelPartsHandler::Instance;
    GameUI* ui = GameUI::Instance;
    if (!data || !parts || !ui) return;
    // A negative index turns into a huge unsigned one, so the single upper bound test below covers
    // both ends.
    const auto b = static_cast<std::size_t>(parts->currBiomeInt);
    // A named string lets the choice below yield a reference, so the biome name is not copied.
    static const std::string none;
    ui->ShowInGameAnimatedMessage(BiomeTitle(), b < data->EndlessBiomeNames.size() ? data->EndlessBiomeNames[b] : none);
}

void EndlessChallengeUI::SetUpNewChallenge(const challenge& c) {
    const EndlessChallengeDataSO* data = Data();
    float nameX = 85;
    int shown = 0;
    for (std::size_t j = 0; j < iconSliders.size(); ++j) {
        EndlessChallengeIconSlider* slot = iconSliders[j].Get();
        if (!slot) continue;
        // Slots beyond the challenge's tricks are switched off, since an earlier challenge may
        // have used more of them.
        const bool use = j < c.tricks.size();
        slot->gameObject().SetActive(use);
        if (!use) continue;
        const EndlessTrick& t = c.tricks[j];
        slot->SetUpForNewChallenge(data ? data->GetEndlessChallengeIconSliderDataArrayByChallengeType(t.type) : nullptr,
                                   data);
        if (t.type == challengeType::holdAngle) slot->SetIconRotation(t.aimedAngle);
        // The name moves right to make room for each icon after the first: x is 85 with one icon,
        // 235 with two and 385 with three.
        if (shown++ > 0) nameX += 150;
    }
    if (engine::Text* name = challengeNameText.Get()) {
        // A combo has one fixed name, a single trick takes the name of its kind, and without
        // tricks or data the name is empty.
        name->text = c.tricks.size() > 1         ? std::string("连击挑战")
                     : data && !c.tricks.empty() ? data->GetNameByChallengeType(c.tricks[0].type)
                                                 : std::string();
        if (auto* rt = name->gameObject().GetComponent<engine::RectTransform>()) rt->anchoredPosition.x = nameX;
        // SetIsCompleted hides the name of a finished challenge, so it has to be shown again here.
        name->gameObject().SetActive(true);
    }
    UpdateEndlessChallengeUI(c);
}

void EndlessChallengeUI::UpdateEndlessChallengeUI(const challenge& c) {
    for (std::size_t i = 0; i < c.tricks.size() && i < iconSliders.size(); ++i) {
        EndlessChallengeIconSlider* slot = iconSliders[i].Get();
        if (!slot) continue;
        const EndlessTrick& t = c.tricks[i];
        if (t.isTimeChallenge) {
            slot->UpdateAmountOrTimeText(Helpers::FormatRaceTime(t.currTime, 1) + "/" +
                                         Helpers::FormatRaceTime(t.goalTime, 1) + "s");
        } else if (t.isFlipChallenge || t.isFlameWheelChallenge) {
            slot->UpdateAmountOrTimeText(std::to_string(t.currCount) + "/" + std::to_string(t.goalCount));
        } else if (t.isDistanceChallenge) {
            // The cast cuts off the fraction, so 499.9 of 500 still reads 499 and the full figure
            // does not appear early.
            slot->UpdateAmountOrTimeText(std::to_string(static_cast<int>(t.currDistance)) + "/" +
                                         std::to_string(static_cast<int>(t.goalDistance)) + "m");
        }
    }
    SetIsCompleted(c);
}

void EndlessChallengeUI::SetIsCompleted(const challenge& c) {
    for (std::size_t i = 0; i < c.tricks.size() && i < iconSliders.size(); ++i)
        if (EndlessChallengeIconSlider* slot = iconSliders[i].Get()) slot->SetIsComplete(c.tricks[i].completed);
    const bool done = c.IsChallengeDone();
    // The name should be visible exactly while the challenge is open. Equal values mean it is in
    // the wrong state, and only then is it switched.
    if (engine::Text* name = challengeNameText.Get(); name && name->gameObject().ActiveSelf() == done)
        name->gameObject().SetActive(!done);
    // Refreshes can repeat for a challenge that is already done; the flag limits the message and
    // the sound to the first of them.
    if (done && !wasCompleted) {
        const EndlessChallengeDataSO* data = Data();
        if (GameUI* ui = GameUI::Instance)
            ui->ShowText(data ? data->endlessChallengePartCompletedString : std::string());
        if (SoundController::Instance) SoundController::Instance->PlayEndlessChallengePartCompletedSound();
        wasCompleted = true;
        partCompletedShown += 1;
    }
}

void EndlessChallengeUI::UpdateSlider(const EndlessTrick& t) {
    // A finished trick no longer moves the bars.
    if (t.completed || !t.usesSlider) return;
    float v = 0;
    const EndlessChallengeManager* m = EndlessChallengeManager::Instance;
    switch (t.type) {
        case challengeType::wheelie:
        case challengeType::airtime:
        case challengeType::stayGrounded:
        case challengeType::holdAngle:
            v = t.goalTime > 0 ? t.currTime / t.goalTime : 0;
            break;
        case challengeType::speed: {
            const CarController* car = m ? m->playerCar() : nullptr;
            const float speed = car ? car->Velocity().Magnitude() : 0.f;
            // Shows the current speed, not the time held: at a required speed of 30, driving at 30
            // gives 0.5 and 60 gives 1.
            v = m ? speed / (2 * m->GetSpeedChallengeSpeed()) : 0.f;
            break;
        }
        case challengeType::distance:
            v = t.goalDistance > 0 ? t.currDistance / t.goalDistance : 0;
            break;
        default:
            // Converted before dividing, because 1 / 3 in integers would be 0 and the bar would
            // stay empty until the goal.
            v = t.goalCount > 0 ? static_cast<float>(t.currCount) / static_cast<float>(t.goalCount) : 0;
            break;
    }
    for (const auto& ref : iconSliders)
        if (EndlessChallengeIconSlider* slot = ref.Get()) slot->UpdateSlider(v);
}
