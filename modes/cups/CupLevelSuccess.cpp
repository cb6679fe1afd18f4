/*
 * Runs the cup's results panel as timed stages measured against timeSinceStart. OnGameSuccessStart
 * resets the state and fills the rows in finishing order; StepWithClock then counts the totals up,
 * starts the reveal animations and refills the rows one by one in order of total points. The two
 * Solved counters say how many rows each stage has done and thus which comes next. Outside a cup
 * active_ stays false and the frame step does nothing.
 */
#include "modes/cups/CupLevelSuccess.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "core/SoundController.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "modes/cups/CupDriverInfoUI.h"
#include "services/MyAndroid.h"
#include "ui/LevelSuccessStarHandler.h"

void CupLevelSuccess::Describe(engine::Fields<CupLevelSuccess>& f) {
    f.Base<LevelSuccess>();
    f("cupDataHandler", &CupLevelSuccess::cupDataHandler);
    f("cupDriverInfoUIs", &CupLevelSuccess::cupDriverInfoUIs);
    f("wholeCupVictoryParent", &CupLevelSuccess::wholeCupVictoryParent);
}

namespace {
int CurrentRound() { return GameManager::Instance ? GameManager::Instance->CurrentCupLevelIndex : 0; }
}  // namespace

CupDataHandlerSO* CupLevelSuccess::Handler() const {
    // The game manager's asset holds the running cup; the panel's own names the same file.
    if (GameManager::Instance && GameManager::Instance->cupDataHandler)
        return GameManager::Instance->cupDataHandler.Get();
    return cupDataHandler.Get();
}

// Gives null for an index outside the list as well as for an unset row, so callers need only one
// check.
CupDriverInfoUI* CupLevelSuccess::Row(int index) const {
    return index >= 0 && index < static_cast<int>(cupDriverInfoUIs.size())
               ? cupDriverInfoUIs[static_cast<std::size_t>(index)].Get()
               : nullptr;
}

std::vector<DriverInfo> CupLevelSuccess::RowsByRound(int driverId, int untilRound) const {
    // The max turns an untilRound below -1 into an empty list; cast directly, the negative size
    // would become a huge one.
    std::vector<DriverInfo> rows(static_cast<std::size_t>(std::max(untilRound + 1, 0)));
    const CupDataHandlerSO* cups = Handler();
    if (!cups) return rows;
    for (int r = 0; r <= untilRound; ++r) {
        const CupRoundResult* round = cups->currentCupResults.GetRound(r);
        const DriverInfo* row = round ? round->FindDriver(driverId) : nullptr;
        // A round without a result keeps its default entry, so the index into rows remains the
        // round number.
        if (row) rows[static_cast<std::size_t>(r)] = *row;
    }
    return rows;
}

void CupLevelSuccess::OnGameSuccessStart() {
    const GameManager* game = GameManager::Instance;
    // Stored before the early return, so a panel last used for a cup also stops stepping when the
    // next game is not one.
    active_ = game && game->IsCup;
    if (!active_) return;
    LevelSuccess::OnGameSuccessStart();
    if (engine::GameObject* victory = wholeCupVictoryParent.Get()) victory->SetActive(false);
    if (levelSuccessStarHandler) levelSuccessStarHandler->gameObject().SetActive(false);
    cupTotalPointsFunctionsSolved = 0;
    cupTotalPointsAnimationsSolved = 0;
    doubleCheckTotalPoints = false;
    cupPassReported = false;
    pointSoundsPlayed = 0;
    soundCounter = 0;
    currentShownRoundPoints = {};
    currentShownTotalPoints = {};
    totalPointGoals = {};
    totalPointCountLerps = {};

    const CupDataHandlerSO* cups = Handler();
    const int round = CurrentRound();
    const int rounds = cups ? cups->GetCupLevelAmount(game->SelectedCupIndex) : 0;
    // Rounds count from 0: in a cup of 4, round 3 gives 4 >= 4 and is the last. Without cup data
    // rounds is 0, so the cup counts as finished.
    wholeCupIsFinished = round + 1 >= rounds;
    // A place nobody took shows an empty row.
    for (int k = 0; k < static_cast<int>(cupDriverInfoUIs.size()); ++k)
        if (CupDriverInfoUI* row = Row(k)) row->gameObject().SetActive(false);
    if (cups) {
        for (const int id : cups->GetAllDriverIdsInRound(round)) {
            if (id < 0) continue;
            const std::vector<DriverInfo> rows = RowsByRound(id, round);
            const DriverInfo& r = rows[static_cast<std::size_t>(round)];
            // Positions count from 1, so the winner goes to row 0. Positions outside 1 to 4 are
            // skipped because the counting arrays below hold four entries.
            const int k = r.driverPositionInRound - 1;
            if (k < 0 || k >= 4) continue;
            if (CupDriverInfoUI* row = Row(k)) {
                row->gameObject().SetActive(true);
                row->SetDriverInfoUI(rows, false);
            }
            const auto i = static_cast<std::size_t>(k);
            totalPointGoals[i] = r.cumulativePointsGainedInCupUntilThisRound;
            // The count starts at the total before this round: 24 points overall with 6 gained
            // here runs from 18 to 24.
            currentShownTotalPoints[i] = r.cumulativePointsGainedInCupUntilThisRound - r.pointsGainedInRound;
            currentShownRoundPoints[i] = r.pointsGainedInRound;
        }
    }
    const CupDataSO* cup = cups ? cups->GetCupData(game->SelectedCupIndex) : nullptr;
    if (engine::Text* title = TitleText.Get()) {
        // The round is shown counted from 1, so round 1 of 4 reads 2/4. A finished cup whose data
        // is not found shows the suffix without a name.
        title->text = wholeCupIsFinished ? (cup ? cup->CupName : std::string()) + " 最终成绩"
                                         : std::to_string(round + 1) + "/" + std::to_string(rounds) + " 赛程结果";
    }
}

void CupLevelSuccess::Step(float dt) { StepWithClock(dt, engine::Time::UnscaledDeltaTime()); }

void CupLevelSuccess::StepWithClock(float dt, float unscaledDt) {
    if (!active_) return;
    LevelSuccess::Step(dt);
    // Counting stops once the first row has been refilled. The counters are indexed by finishing
    // position but the refilled rows by total points, so counting on would write one driver's
    // total into another's row.
    if (timeSinceStart >= timeBeforeTotalPointCounterStarts && cupTotalPointsFunctionsSolved == 0)
        UpdatePointCounters(dt, unscaledDt);
    // Row k's animation is due at 3 + 0.14 × k seconds, so the fourth starts at 3.42 s. One call
    // starts at most one, and after a long frame the remaining rows catch up over the next calls.
    if (cupTotalPointsAnimationsSolved < 4 &&
        timeSinceStart >= timeBeforeTotalPointPositionsShown + totalPointsRevealTimeBetweenPositions *
                                                                   static_cast<float>(cupTotalPointsAnimationsSolved)) {
        StartCupTotalPointsAnimation(cupTotalPointsAnimationsSolved);
        ++cupTotalPointsAnimationsSolved;
    }
    // Each row is refilled 0.18 s after its animation is due, that is at 3.18, 3.32, 3.46 and 3.60
    // s. The leader's total is written again after the fourth.
    if (cupTotalPointsFunctionsSolved < 4 &&
        timeSinceStart >=
            timeBeforeTotalPointPositionsShown + totalPointsRevealAnimationDelay +
                totalPointsRevealTimeBetweenPositions * static_cast<float>(cupTotalPointsFunctionsSolved)) {
        ShowCupTotalPoints(cupTotalPointsFunctionsSolved);
        ++cupTotalPointsFunctionsSolved;
        if (cupTotalPointsFunctionsSolved == 4) SetLeaderTotal();
    }
    // Writes the leader's total once more at 6 s, well after the last refill is due; the flag
    // limits this to one time per result.
    if (!doubleCheckTotalPoints && timeSinceStart >= 6.0f) {
        doubleCheckTotalPoints = true;
        SetLeaderTotal();
    }
}

// The star display is switched off in OnGameSuccessStart, so a star calls for nothing here.
void CupLevelSuccess::OnStarAppears(int) {}

void CupLevelSuccess::SetLeaderTotal() {
    const CupDataHandlerSO* cups = Handler();
    if (!cups) return;
    const std::vector<DriverInfo> standings = cups->GetDriverInfosInRoundSortedByTotalPoints();
    if (standings.empty() || standings.front().IsEmpty()) return;
    if (CupDriverInfoUI* row = Row(0)) row->UpdatePoints(standings.front().cumulativePointsGainedInCupUntilThisRound);
}

void CupLevelSuccess::StartCupTotalPointsAnimation(int index) {
    if (CupDriverInfoUI* row = Row(index)) row->StartTotalPointsRevealAnimation();
}

void CupLevelSuccess::UpdatePointCounters(float dt, float unscaledDt) {
    // The sound timer runs on dt but the counting on unscaledDt: with dt at 0 the totals still
    // climb while the timer stands still.
    soundCounter += dt;
    for (std::size_t i = 0; i < 4; ++i) {
        if (currentShownTotalPoints[i] == totalPointGoals[i]) continue;
        // The blend factor grows by 0.2 × (i + 1) per second, so it would take row 0 five seconds
        // to reach 1 and row 3 only 1.25. Since each blend starts from the number already shown,
        // the totals close in on their goals sooner than that.
        totalPointCountLerps[i] =
            std::min(1.0f, totalPointCountLerps[i] + unscaledDt * static_cast<float>(i + 1) * 0.2f);
        // All rows share this timer, and resetting it here means one tick sound at most per call,
        // however many totals are moving.
        if (soundCounter > 0.1f) {
            if (SoundController::Instance) SoundController::Instance->PlayPointGainSound();
            ++pointSoundsPlayed;
            soundCounter = 0;
        }
        const float shown = static_cast<float>(currentShownTotalPoints[i]);
        const float goal = static_cast<float>(totalPointGoals[i]);
        currentShownTotalPoints[i] = static_cast<int>(std::lround(shown + (goal - shown) * totalPointCountLerps[i]));
        // A total less than 5 short of its goal jumps to it: with a goal of 24, 20 becomes 24 but
        // 19 counts on. Near the goal the blended step can round to nothing and hold the number
        // still. Reaching the goal exactly is also what ends this row's counting.
        if (currentShownTotalPoints[i] > totalPointGoals[i] - 5) currentShownTotalPoints[i] = totalPointGoals[i];
        if (CupDriverInfoUI* row = Row(static_cast<int>(i))) row->UpdatePoints(currentShownTotalPoints[i]);
    }
}

void CupLevelSuccess::ShowCupTotalPoints(int index) {
    const CupDataHandlerSO* cups = Handler();
    const GameManager* game = GameManager::Instance;
    if (!cups || !game) return;
    const std::vector<DriverInfo> standings = cups->GetDriverInfosInRoundSortedByTotalPoints();
    // With fewer drivers than rows the row is left as it was. This return also ensures that
    // standings has a first entry for the leader test below.
    if (index < 0 || index >= static_cast<int>(standings.size())) return;
    const DriverInfo& d = standings[static_cast<std::size_t>(index)];
    if (CupDriverInfoUI* row = Row(index)) {
        row->gameObject().SetActive(!d.IsEmpty());
        // From here the row stands for a place by total points, no longer a finishing position, so
        // all its texts are filled anew, with this round's points in the total.
        if (!d.IsEmpty()) row->SetDriverInfoUI(RowsByRound(d.driverID, CurrentRound()), true);
    }
    // The leader test runs with every revealed row; the pass is reported once per finished cup.
    if (wholeCupIsFinished && standings.front().isPlayer) {
        if (engine::GameObject* victory = wholeCupVictoryParent.Get()) victory->SetActive(true);
        if (!cupPassReported) {
            cupPassReported = true;
            // Cups are numbered from 1 in the report, so index 0 is sent as cups_pass_1.
            Common::MyAndroid::Report("cups_pass_" + std::to_string(game->SelectedCupIndex + 1));
        }
    }
}
