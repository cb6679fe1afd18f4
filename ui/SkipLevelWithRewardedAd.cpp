#include "ui/SkipLevelWithRewardedAd.h"

#include "core/GameManager.h"
#include "core/LevelDataManager.h"
#include "core/MyLog.h"
#include "core/OptionsHelper.h"
#include "core/SoundController.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "level_objects/ObjectPool.h"
#include "services/MyAndroid.h"
#include "ui/GameUI.h"

void SkipLevelWithRewardedAd::Describe(engine::Fields<SkipLevelWithRewardedAd>& f) {
    f("MainSkipButton", &SkipLevelWithRewardedAd::MainSkipButton);
    f.Method("OnSkipButtonPressed", &SkipLevelWithRewardedAd::OnSkipButtonPressed);
    f.Method("OnSkipButtonPressed_NoAdAvailable", &SkipLevelWithRewardedAd::OnSkipButtonPressed_NoAdAvailable);
}

bool SkipLevelWithRewardedAd::CanSkipCurrentLevel() {
    const LevelDataManager* levels = LevelDataManager::Instance;
    const GameManager* game = GameManager::Instance;
    if (!levels || !game) return false;
    const int gon = game->SelectedGlobalOrderNumber;
    const LevelData* level = levels->GetLevelData(gon);
    if (!level || level->IsBonusLevel || !levels->DoesLevelHaveNextMainLevel(gon)) return false;
    if (game->IsEndless || game->IsCup || game->IsEvent) return false;
    const int next = levels->GetNextMainLevel(gon);
    return next >= 0 && !levels->IsLevelOpen(next);
}

void SkipLevelWithRewardedAd::OnEnable() {
    engine::GameObject* button = MainSkipButton.Get();
    if (!button) return;
    button->SetActive(false);
    button->SetActive(CanSkipCurrentLevel());
}

void SkipLevelWithRewardedAd::OnSkipButtonPressed() {
    const LevelDataManager* levels = LevelDataManager::Instance;
    const LevelData* level = levels && GameManager::Instance
                                 ? levels->GetLevelData(GameManager::Instance->SelectedGlobalOrderNumber)
                                 : nullptr;
    if (!level) return;
    levelDataToSkip = *level;
    engine::Ref<SkipLevelWithRewardedAd> self(this);
    Common::MyAndroid::PlayVideoAd("跳过关卡", [self] {
        SkipLevelWithRewardedAd* skip = self.Get();
        if (!skip) return;
        MyLog::Info("[跳过关卡] 视频成功!");
        skip->PayOut();
        Common::MyAndroid::Report("skip_level");
    });
}

void SkipLevelWithRewardedAd::PayOut() {
    if (!levelDataToSkip) return;
    const int column = levelDataToSkip->ColumnNumber;
    if (OptionsHelper::ColumnsUnlocked() < column + 1) OptionsHelper::SetColumnsUnlocked(column + 1);
    // The next column must exist: the button is offered only below the last main level.
    if (const LevelDataManager* levels = LevelDataManager::Instance)
        if (const LevelData* next = levels->GetMainLevelDataByColumnNumber(column + 1))
            OptionsHelper::SetCurrentGlobalOrderNumber(next->GlobalOrderNumber);
    if (GameUI* ui = GameUI::Instance) ui->OnMenuClicked();
}

void SkipLevelWithRewardedAd::OnSkipButtonPressed_NoAdAvailable() {
    if (ObjectPool* pool = ObjectPool::Instance)
        pool->SetAnimatedUiInfoText("No ad available!", engine::Input::mousePosition(), 0.7f);
    if (SoundController* sound = SoundController::Instance) sound->PlayButtonErrorSound();
}
