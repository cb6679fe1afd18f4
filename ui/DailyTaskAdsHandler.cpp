/*
 * Plays a video ad before a re-roll of one daily task or of the whole set, and passes the re-roll
 * to DailyTaskUI from the callback given to PlayVideoAd. A single re-roll carries its row from
 * request to callback in a field, while a re-roll of the set needs no state.
 */
#include "ui/DailyTaskAdsHandler.h"

#include "core/MyLog.h"
#include "core/SoundController.h"
#include "engine/scene/Fields.h"
#include "services/MyAndroid.h"
#include "ui/DailyTaskUI.h"

void DailyTaskAdsHandler::Describe(engine::Fields<DailyTaskAdsHandler>& f) {
    f.Method("Btn_RerollAll", &DailyTaskAdsHandler::Btn_RerollAll);
}

void DailyTaskAdsHandler::OnDailyTaskSingleRerollAdAgreedUpon(int row) {
    // The callback reads this field when it runs, so the row has to be stored before the ad
    // starts. A row outside the set leaves the kind below unchanged, and RerollSingleTask ignores
    // it.
    dailyTaskRowBeingRerolled = row;
    if (const DailyTaskUI* tasks = DailyTaskUI::Instance;
        tasks && row >= 0 && row < static_cast<int>(tasks->usedDailyTasks.size()))
        dailyTaskTypeBeingRerolled = tasks->usedDailyTasks[static_cast<std::size_t>(row)].TaskType;
    Common::MyAndroid::PlayVideoAd("OnDailyTaskSingleRerollAdAgreedUpon", [this] {
        MyLog::Info("[OnDailyTaskSingleRerollAdAgreedUpon] 成功!");
        DailyTaskSingleRerollAdSuccessfullyWatched();
        Common::MyAndroid::Report("video_refresh_task");
    });
}

void DailyTaskAdsHandler::DailyTaskSingleRerollAdSuccessfullyWatched() {
    if (DailyTaskUI::Instance) DailyTaskUI::Instance->RerollSingleTask(dailyTaskRowBeingRerolled);
}

void DailyTaskAdsHandler::Btn_RerollAll() {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
    OnAllDailyTasksRerollAdAgreedUpon();
}

void DailyTaskAdsHandler::OnAllDailyTasksRerollAdAgreedUpon() {
    Common::MyAndroid::PlayVideoAd("OnAllDailyTasksRerollAdAgreedUpon", [this] {
        MyLog::Info("[OnAllDailyTasksRerollAdAgreedUpon] 成功!");
        AllDailyTasksRerollAdSuccessfullyWatched();
    });
}

void DailyTaskAdsHandler::AllDailyTasksRerollAdSuccessfullyWatched() {
    if (DailyTaskUI::Instance) DailyTaskUI::Instance->ForceReRollNewTasks();
}
