/*
 * Fills the endless page of the main menu with titles, trick descriptions and statistics. Start
 * builds the parts that stay, the titles and one description row per trick, and then calls
 * UpdateStats for the numbers. Later refreshes come from OnEnable and from the main menu's switch
 * action, which is subscribed to while the page is enabled. UpdateStats reads the best scores from
 * the profile and the other records from the local store, and it also resets a daily best that has
 * expired.
 */
#include "modes/endless/EndlessMainMenu.h"

#include "core/LocalDataManager.h"
#include "core/MainMenuHub.h"
#include "core/MyTimeUtils.h"
#include "core/PlayfabDataManager.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modes/endless/EndlessChallengeMainMenuDescriptionUI.h"
#include "modes/endless/EndlessText.h"

void EndlessMainMenu::Describe(engine::Fields<EndlessMainMenu>& f) {
    f("endlessChallengeDataSO", &EndlessMainMenu::endlessChallengeDataSO);
    f("titleTexts", &EndlessMainMenu::titleTexts);
    f("bestScoreText", &EndlessMainMenu::bestScoreText);
    f("bestScoreTodayText", &EndlessMainMenu::bestScoreTodayText);
    f("furthestDistanceAmountText", &EndlessMainMenu::furthestDistanceAmountText);
    f("challengePartsAmountText", &EndlessMainMenu::challengePartsAmountText);
    f("bestMultiplierText", &EndlessMainMenu::bestMultiplierText);
    f("flipsAmountText", &EndlessMainMenu::flipsAmountText);
    f("frontFlipsAmountText", &EndlessMainMenu::frontFlipsAmountText);
    f("backFlipsAmountText", &EndlessMainMenu::backFlipsAmountText);
    f("doubleFlipsAmountText", &EndlessMainMenu::doubleFlipsAmountText);
    f("tripleFlipsAmountText", &EndlessMainMenu::tripleFlipsAmountText);
    f("completedChallengesAmountText", &EndlessMainMenu::completedChallengesAmountText);
    f("failedChallengesAmountText", &EndlessMainMenu::failedChallengesAmountText);
    f("distanceDrivenCumulative", &EndlessMainMenu::distanceDrivenCumulative);
    f("challengeDescriptionTemplate", &EndlessMainMenu::challengeDescriptionTemplate);
    f("challengeDescriptionsParent", &EndlessMainMenu::challengeDescriptionsParent);
    f("DEBUG_deleteStatsButtonGO", &EndlessMainMenu::DEBUG_deleteStatsButtonGO);
    f.Method("DEBUG_DeleteAllEndlessModeStats", &EndlessMainMenu::DEBUG_DeleteAllEndlessModeStats);
}

namespace {
// An unset text reference is skipped, so a page laid out without some of the labels still works.
void Set(const engine::Ref<engine::Text>& ref, const std::string& s) {
    if (engine::Text* t = ref.Get()) t->text = s;
}
}  // namespace

// The flag goes up first; from here on OnEnable refreshes the numbers itself.
void EndlessMainMenu::Start() {
    started_ = true;
    if (engine::GameObject* debug = DEBUG_deleteStatsButtonGO.Get()) debug->SetActive(false);
    CreateChallengeDescriptions();
    const EndlessChallengeDataSO* data = endlessChallengeDataSO.Get();
    // Every title gets the same text, the level number and the name with a space between them, or
    // an empty string without the data asset.
    for (const auto& t : titleTexts)
        Set(t, data ? data->endlessGameModeLevelNumber + " " + data->endlessGameModeName : std::string());
    UpdateStats();
}

// An enable that comes before Start only subscribes, as Start does the first refresh itself.
void EndlessMainMenu::OnEnable() {
    switch_ = MainMenuHub::MainMenuSwitchAction.Add([this] { OnEndlessModeUiOpened(); });
    if (started_) UpdateStats();
}

// Dropping the subscription matters because its callback holds a bare this pointer.
void EndlessMainMenu::OnDisable() { switch_ = {}; }

// Both stores are needed: if either is missing, all the labels keep their old text and the daily
// best is not touched.
void EndlessMainMenu::UpdateStats() {
    LocalDataManager* store = LocalDataManager::Instance;
    PlayfabDataManager* profile = PlayfabDataManager::Instance;
    if (!store || !profile) return;
    ::PlayerData& data = profile->PlayerData;
    Set(bestScoreText, EndlessText::N0(data.endlessBestScore));
    // Today's best of a day that is over is no best of today.
    if (!Common::MyTimeUtils::IsToday(data.endlessTodayBestScoreTime)) {
        data.endlessTodayBestScoreTime = Common::MyTimeUtils::Now();
        data.endlessTodayBestScore = 0;
    }
    Set(bestScoreTodayText, EndlessText::N0(data.endlessTodayBestScore));
    Set(furthestDistanceAmountText, EndlessText::N0(store->EndlessFurthestDistanceEver()) + "m");
    Set(challengePartsAmountText, EndlessText::N0(store->EndlessHighestAmountOfChallengePartsCompleted()));
    Set(bestMultiplierText, EndlessText::Plain(store->EndlessPointsBestPointMultiplerEver()) + "X");
    Set(flipsAmountText, EndlessText::N0(store->EndlessFlipsAlltime()));
    Set(frontFlipsAmountText, EndlessText::N0(store->EndlessFrontFlipsAlltime()));
    Set(backFlipsAmountText, EndlessText::N0(store->EndlessBackFlipsAlltime()));
    Set(doubleFlipsAmountText, EndlessText::N0(store->EndlessDoubleFlipsAlltime()));
    Set(tripleFlipsAmountText, EndlessText::N0(store->EndlessTripleFlipsAlltime()));
    Set(completedChallengesAmountText, EndlessText::N0(store->EndlessChallengesCompletedAlltime()));
    Set(failedChallengesAmountText, EndlessText::N0(store->EndlessChallengesFailedAlltime()));
    Set(distanceDrivenCumulative, EndlessText::N0(store->EndlessDistancedrivenAllTime()) + "m");
}

// Earlier rows are not removed, so a second call would lay a new set over the first. That is why
// it is called from Start and not from the refresh.
void EndlessMainMenu::CreateChallengeDescriptions() {
    const EndlessChallengeDataSO* data = endlessChallengeDataSO.Get();
    if (!data) return;
    int i = 0;
    // Rows go downwards in steps of 50: y is 0, -50, -100 and so on. The entries are dereferenced
    // unchecked, so the list must hold no nulls.
    for (const EndlessChallengeIconSliderDataSO* entry : data->GetAllUniqueIconSliderDataSOsInUse())
        CreateSingleChallengeDesciption(*entry, {0, -50.f * static_cast<float>(i++)});
}

void EndlessMainMenu::CreateSingleChallengeDesciption(const EndlessChallengeIconSliderDataSO& entry,
                                                      engine::Vector2 position) {
    engine::GameObject* row = challengeDescriptionTemplate.Get();
    engine::RectTransform* parent = challengeDescriptionsParent.Get();
    if (!row || !parent) return;
    engine::GameObject* copy = engine::World::Current().Instantiate(*row, &parent->transform());
    if (!copy) return;
    // The template may be kept inactive in the scene, and its copy has to show either way.
    copy->SetActive(true);
    // Position and scale are set after the copy is under its parent, since both are relative to
    // it.
    if (auto* rt = copy->GetComponent<engine::RectTransform>()) {
        rt->anchoredPosition = position;
        rt->transform().SetLocalScale({1, 1, 1});
    }
    // The caller has already checked the asset, but this method is public and may be called
    // without it; the row then starts with the colon.
    const EndlessChallengeDataSO* data = endlessChallengeDataSO.Get();
    if (auto* ui = copy->GetComponent<EndlessChallengeMainMenuDescriptionUI>())
        ui->SetUI(
            entry.iconSprite.Shared(),
            (data ? data->GetNameByChallengeType(entry.challengeType_) : std::string()) + ": " + entry.iconDescription);
    // Counts the copies really made: a call that returned early adds nothing, while a copy without
    // the description component still counts.
    descriptionRows += 1;
}
