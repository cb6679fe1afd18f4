/*
 * Fills one driver's row from a list with one entry per round, taking the current round from the
 * game manager. While counting, the total leaves out this round's points, so that UpdatePoints can
 * raise it step by step; once finished, it is the full sum. Widgets that are not set are skipped.
 */
#include "modes/cups/CupDriverInfoUI.h"

#include <string>

#include "core/GameManager.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

void CupDriverInfoUI::Describe(engine::Fields<CupDriverInfoUI>& f) {
    f("activeRoundTextColorSO", &CupDriverInfoUI::activeRoundTextColorSO);
    f("inactiveRoundTextColorSO", &CupDriverInfoUI::inactiveRoundTextColorSO);
    f("pointsTotalText", &CupDriverInfoUI::pointsTotalText);
    f("driverNameText", &CupDriverInfoUI::driverNameText);
    f("pointsFromRounds", &CupDriverInfoUI::pointsFromRounds);
    f("disqualifiedParent", &CupDriverInfoUI::disqualifiedParent);
    f("visibleIfIsPlayer", &CupDriverInfoUI::visibleIfIsPlayer);
    f("visibleIfINotPlayer", &CupDriverInfoUI::visibleIfINotPlayer);
    f("totalPointsRevealAnimation", &CupDriverInfoUI::totalPointsRevealAnimation);
}

namespace {
void SetText(engine::Text* t, const std::string& s) {
    if (t && t->text != s) t->text = s;
}
}  // namespace

void CupDriverInfoUI::SetDriverInfoUI(const std::vector<DriverInfo>& rows, bool finished) {
    const int current = GameManager::Instance ? GameManager::Instance->CurrentCupLevelIndex : 0;
    // Stands in when the current round lies outside the list, so r can be read below without
    // further checks.
    static const DriverInfo none;
    const DriverInfo& r =
        current >= 0 && current < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(current)] : none;
    SetText(driverNameText.Get(), r.driverName);
    const engine::Color active = activeRoundTextColorSO ? activeRoundTextColorSO->color : engine::Color::white();
    const engine::Color inactive = inactiveRoundTextColorSO ? inactiveRoundTextColorSO->color : engine::Color::white();
    int sum = 0;
    for (std::size_t j = 0; j < pointsFromRounds.size(); ++j) {
        engine::Text* column = pointsFromRounds[j].Get();
        // A column shows points only up to the current round and where the driver has a row;
        // otherwise it is blanked and adds nothing to the sum.
        const bool played = static_cast<int>(j) <= current && j < rows.size() && !rows[j].IsEmpty();
        if (!played) {
            SetText(column, "");
            if (column) column->color = inactive;
            continue;
        }
        SetText(column, "+" + std::to_string(rows[j].pointsGainedInRound));
        if (column) column->color = static_cast<int>(j) == current ? active : inactive;
        sum += rows[j].pointsGainedInRound;
    }
    // With 10, 8 and 6 points and the third round current, the sum is 24: counting mode shows 18,
    // finished mode 24. An empty current row was never added, so nothing is taken off for it.
    SetText(pointsTotalText.Get(), std::to_string(finished ? sum : sum - (r.IsEmpty() ? 0 : r.pointsGainedInRound)));
    if (engine::GameObject* mark = disqualifiedParent.Get()) mark->SetActive(!finished && r.isDisqualified);
    for (const auto& o : visibleIfIsPlayer)
        if (o) o->SetActive(r.isPlayer);
    for (const auto& o : visibleIfINotPlayer)
        if (o) o->SetActive(!r.isPlayer);
    allowTotalPointsUpdate = !finished;
}

void CupDriverInfoUI::UpdatePoints(int newTotalPoints) {
    SetText(pointsTotalText.Get(), std::to_string(newTotalPoints));
}

void CupDriverInfoUI::StartTotalPointsRevealAnimation() {
    if (engine::LegacyAnimation* a = totalPointsRevealAnimation.Get()) a->Play();
}
