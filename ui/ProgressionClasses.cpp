/*
 * Enters the progression classes into the engine's class registry, each under a text name.
 * Register is one flat run of calls that covers settings and task objects as well as UI
 * components, and it keeps no state of its own. The full headers are included because the
 * registration template is instantiated with each type.
 */
#include "ui/ProgressionClasses.h"

#include "engine/scene/ClassRegistry.h"
#include "ui/DailySettingsSO.h"
#include "ui/DailySingleTaskUI.h"
#include "ui/DailyTaskAdsHandler.h"
#include "ui/DailyTaskButton.h"
#include "ui/DailyTaskSO.h"
#include "ui/DailyTaskUI.h"
#include "ui/ExperienceLevelUpUI.h"
#include "ui/LevelUpUI.h"
#include "ui/RewardReceived.h"
#include "ui/SecretKeyAmountChecker.h"
#include "ui/SecretKeyNextCarRewardUI.h"
#include "ui/SecretKeyProgressUI.h"
#include "ui/SecretKeyRewardCheck.h"
#include "ui/SecretKeyRewardSettingsSO.h"
#include "ui/SecretKeyRewardUI.h"
#include "ui/SingleRewardItem.h"
#include "ui/TaskCompletedNotification.h"

void ProgressionClasses::Register() {
    using engine::ClassRegistry;
    // Each string equals its class name, but nothing ties the two together: renaming a class
    // leaves the registered name as it was. A new progression class needs both its include above
    // and a line here.
    ClassRegistry::Register<DailySettingsSO>("DailySettingsSO");
    ClassRegistry::Register<DailyTaskSO>("DailyTaskSO");
    ClassRegistry::Register<DailyTaskUI>("DailyTaskUI");
    ClassRegistry::Register<DailySingleTaskUI>("DailySingleTaskUI");
    ClassRegistry::Register<DailyTaskAdsHandler>("DailyTaskAdsHandler");
    ClassRegistry::Register<DailyTaskButton>("DailyTaskButton");
    ClassRegistry::Register<TaskCompletedNotification>("TaskCompletedNotification");
    ClassRegistry::Register<ExperienceLevelUpUI>("ExperienceLevelUpUI");
    ClassRegistry::Register<RewardReceived>("RewardReceived");
    ClassRegistry::Register<LevelUpUI>("LevelUpUI");
    ClassRegistry::Register<SecretKeyRewardSettingsSO>("SecretKeyRewardSettingsSO");
    ClassRegistry::Register<SecretKeyProgressUI>("SecretKeyProgressUI");
    ClassRegistry::Register<SecretKeyRewardUI>("SecretKeyRewardUI");
    ClassRegistry::Register<SecretKeyNextCarRewardUI>("SecretKeyNextCarRewardUI");
    ClassRegistry::Register<SecretKeyRewardCheck>("SecretKeyRewardCheck");
    ClassRegistry::Register<SecretKeyAmountChecker>("SecretKeyAmountChecker");
    ClassRegistry::Register<SingleRewardItem>("SingleRewardItem");
}
