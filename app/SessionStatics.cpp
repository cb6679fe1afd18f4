/*
 * Puts the statics that one game run changes back to their starting values and lists the
 * single-instance pointers expected to be null by then. In a debug build Reset first walks that
 * list; it then calls the reset functions of the engine and after them those of the game. The two
 * lists do different work: Reset calls code that changes state, while SingleInstances only reads
 * pointers. Nothing here takes a lock or keeps state of its own, so the caller must make sure that
 * no object or thread of the ended session still uses these statics.
 */
#include "app/SessionStatics.h"

#include <cassert>

#include "core/AssetReferenceManager.h"
#include "core/AudioClipListSO.h"
#include "core/BackStack.h"
#include "core/CarDataManager.h"
#include "core/CarPartInfo.h"
#include "core/CountryCodeLookup.h"
#include "core/DebugLogger.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/IDailyTasks.h"
#include "core/IHttpTransport.h"
#include "core/IRenderCapture.h"
#include "core/InternetChecker.h"
#include "core/ItemDataManager.h"
#include "core/LevelDataManager.h"
#include "core/LoadingScreenUI.h"
#include "core/LocalDataManager.h"
#include "core/MainMenuHub.h"
#include "core/MusicController.h"
#include "core/MyDebugComp.h"
#include "core/MyTimeUtils.h"
#include "core/PictureListSO.h"
#include "core/PlayerDataManager.h"
#include "core/PlayfabDataManager.h"
#include "core/PlayfabManager.h"
#include "core/QuestManager.h"
#include "core/SceneController.h"
#include "core/SoundController.h"
#include "core/TakeCarPhoto.h"
#include "core/VersionText.h"
#include "engine/audio/AudioListener.h"
#include "engine/graphics/QualitySettings.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/input/Input.h"
#include "engine/io/DeviceIdentity.h"
#include "engine/io/PreferencesStore.h"
#include "engine/math/Random.h"
#include "engine/runtime/Application.h"
#include "engine/ui/UiScreen.h"
#include "garage/DebugCanvas.h"
#include "garage/GarageUI.h"
#include "garage/MainMenuUI.h"
#include "garage/MyMainMenuHandle.h"
#include "garage/StoreUI.h"
#include "garage/TestDrive.h"
#include "garage/TestDriveSpotLightHandler.h"
#include "level/CameraController.h"
#include "level/IEndlessLives.h"
#include "level/IEndlessRun.h"
#include "level/LevelController.h"
#include "level/LevelPath.h"
#include "level/LightManager.h"
#include "level/MenuEnvironment.h"
#include "level/SkyboxManager.h"
#include "level_objects/IPedalHints.h"
#include "level_objects/ObjectPool.h"
#include "level_objects/SecretCollectibleManager.h"
#include "modes/endless/EndlessAnalyticsManager.h"
#include "modes/endless/EndlessCamera.h"
#include "modes/endless/EndlessChallengeManager.h"
#include "modes/endless/EndlessChallengeUiHandler.h"
#include "modes/endless/EndlessDeathBox.h"
#include "modes/endless/EndlessGasManager.h"
#include "modes/endless/EndlessNewLife.h"
#include "modes/endless/EndlessPointManager.h"
#include "modes/endless/EndlessRandom.h"
#include "modes/endless/EndlessRoadCreator.h"
#include "modes/endless/EndlessStatsManager.h"
#include "modes/endless/IEndlessSpecialParts.h"
#include "modes/endless/InfiniteBackground.h"
#include "modes/endless/SpecialLevelPartsHandler.h"
#include "modes/events/EventManager.h"
#include "modes/events/EventMenuUI.h"
#include "services/DonotDestroy.h"
#include "services/EndlessRankManager.h"
#include "services/EventRankManager.h"
#include "services/LeaderBoardUI.h"
#include "services/MyAndroid.h"
#include "services/NetChecker.h"
#include "ui/DailyTaskAdsHandler.h"
#include "ui/DailyTaskUI.h"
#include "ui/DialogMgr.h"
#include "ui/GameUI.h"
#include "ui/ITestDriveOffer.h"
#include "ui/IUpgradeTutorial.h"
#include "ui/PfRes.h"
#include "ui/ScrollHider.h"
#include "ui/SpriteRes.h"
#include "ui/ToastMgr.h"
#include "vehicles/AiCarBahaviour.h"
#include "vehicles/IGhostProgressBar.h"
#include "vehicles/InputController.h"
#include "vehicles/Skidmarks.h"
#include "vehicles/TrackDataManager.h"

namespace app {

// Works by delegation: the classes know their own starting values, and this body only fixes the
// order of the calls. The objects of the session must be gone first, because they clear their
// instance pointers as they are destroyed and no line here nulls one for them. WindowCapture, for
// example, fills its slot when constructed and empties it in its destructor; if it still lived
// now, the check below would stop a debug build. A class that gains a static which a run changes
// needs a call here, or the next session in the same process starts with the old value.
void SessionStatics::Reset() {
#ifndef NDEBUG
    // Runs ahead of the resets so that the pointers are seen as the destroyed world left them. A
    // null pointer makes the condition true and the loop goes on; the first non-null one aborts
    // the process, before the preferences below get their chance to save. The assert text does not
    // say which class it was, so look at `name` in a debugger. With NDEBUG defined the whole loop
    // is gone: the list is not built, and a leftover instance goes unnoticed here.
    for (const auto& [name, instance] : SingleInstances()) assert(!instance && "a single instance outlived its world");
#endif
    // The engine. The preferences go first: a store still holding changes saves them.
    engine::PreferencesStore::Reset();
    // The preferences have had their save by now, so a reset from here on that changed a
    // preference would miss it.
    engine::DeviceIdentity::Reset();
    engine::Application::Reset();
    engine::Input::Reset();
    engine::Random::Reset();
    engine::RenderSettings::Reset();
    engine::QualitySettings::Reset();
    engine::UiScreen::Reset();
    engine::AudioListener::Reset();
    // The game.
    InputController::ResetStatics();
    // The engine statics are already back at their start, so a game reset must not count on input,
    // random or render state of the ended session.
    AiCarBahaviour::ResetStatics();
    AudioClipListSO::ResetStatics();
    Common::MyAndroid::ResetStatics();
    // DonotDestroy, NetChecker, ToastMgr, TestDrive, GarageUI and SecretCollectibleManager stand
    // in both lists. A null instance pointer says nothing about the other statics of a class, so
    // passing the check does not replace the reset call.
    Common::DonotDestroy::ResetStatics();
    Common::NetChecker::ResetStatics();
    Common::MyDebugComp::ResetStatics();
    Common::ToastMgr::ResetStatics();
    ScrollHider::ResetStatics();
    TestDrive::ResetStatics();
    GarageUI::ResetStatics();
    EndlessRandom::ResetStatics();
    MainMenuHub::ResetStatics();
    PictureListSO::ResetStatics();
    Common::DebugCanvas::ResetStatics();
    CountryCodeLookup::ResetStatics();
    SecretCollectibleManager::ResetStatics();
    Common::MyTimeUtils::ResetStatics();
}

// Builds a new vector on each call, so the result is a snapshot: it does not follow later changes,
// and a pointer in it dangles once its object is destroyed. The names are string literals and stay
// valid. The pointers have lost their type, so use them only to compare with null or to print. An
// entry such as IHttpTransport or IEndlessRun carries the name of the interface, which tells that
// the slot is filled but not by which class. Empty slots stay in the list as null.
std::vector<std::pair<const char*, const void*>> SessionStatics::SingleInstances() {
    // A new single instance needs its header included above and a pair here; if it is left out,
    // the check in Reset passes without looking at it. The order matters only in that the check
    // stops at the first pointer that is not null.
    return {
        {"AssetReferenceManager", AssetReferenceManager::Instance},
        {"CarDataManager", CarDataManager::Instance},
        {"CarPartInfo", CarPartInfo::Instance},
        {"GameData", GameData::Instance},
        {"GameManager", GameManager::Instance},
        {"ItemDataManager", ItemDataManager::Instance},
        {"LevelDataManager", LevelDataManager::Instance},
        {"LoadingScreenUI", LoadingScreenUI::Instance},
        {"LocalDataManager", LocalDataManager::Instance},
        {"MusicController", MusicController::Instance},
        {"PlayfabDataManager", PlayfabDataManager::Instance},
        {"PlayfabManager", PlayfabManager::Instance},
        {"QuestManager", QuestManager::Instance},
        {"SceneController", SceneController::Instance},
        {"SoundController", SoundController::Instance},
        {"TrackDataManager", TrackDataManager::Instance},
        {"Skidmarks", Skidmarks::Instance},
        {"LevelController", LevelController::Instance},
        {"LevelPath", LevelPath::Instance},
        {"CameraController", CameraController::Instance},
        {"MenuEnvironment", MenuEnvironment::Instance},
        {"SkyboxManager", SkyboxManager::Instance},
        {"LightManager", LightManager::Instance},
        {"ObjectPool", ObjectPool::Instance},
        {"SecretCollectibleManager", SecretCollectibleManager::Instance},
        {"IPedalHints", IPedalHints::Instance},
        {"DonotDestroy", Common::DonotDestroy::Instance},
        {"EventRankManager", Common::EventRankManager::Instance},
        {"NetChecker", Common::NetChecker::Instance},
        {"EndlessRankManager", Common::EndlessRankManager::Instance},
        {"LeaderBoardUI", LeaderBoardUI::Instance},
        {"GameUI", GameUI::Instance},
        {"BackStack", BackStack::Instance},
        {"DialogMgr", Common::DialogMgr::instance},
        {"PfRes", Common::PfRes::Instance},
        {"SpriteRes", Common::SpriteRes::Instance},
        {"ToastMgr", Common::ToastMgr::instance},
        {"MainMenuUI", MainMenuUI::Instance},
        {"GarageUI", GarageUI::Instance},
        {"TestDrive", TestDrive::Instance},
        {"TestDriveSpotLightHandler", TestDriveSpotLightHandler::Instance},
        {"IUpgradeTutorial", IUpgradeTutorial::Instance},
        {"ITestDriveOffer", ITestDriveOffer::Instance},
        {"MyMainMenuHandle", Common::MyMainMenuHandle::Instance},
        {"StoreUI", StoreUI::Instance},
        {"VersionText", VersionText::Instance},
        {"EventManager", EventManager::Instance},
        {"EventMenuUI", EventMenuUI::Instance},
        {"EndlessRoadCreator", EndlessRoadCreator::Instance},
        {"EndlessDeathBox", EndlessDeathBox::Instance},
        {"EndlessGasManager", EndlessGasManager::Instance},
        {"EndlessCamera", EndlessCamera::Instance},
        {"EndlessNewLife", EndlessNewLife::Instance},
        {"InfiniteBackground", InfiniteBackground::Instance},
        {"IEndlessSpecialParts", IEndlessSpecialParts::Instance},
        {"SpecialLevelPartsHandler", SpecialLevelPartsHandler::Instance},
        {"EndlessChallengeManager", EndlessChallengeManager::Instance},
        {"EndlessChallengeUiHandler", EndlessChallengeUiHandler::Instance},
        {"EndlessPointManager", EndlessPointManager::Instance},
        {"IEndlessRun", IEndlessRun::Instance},
        {"IEndlessLives", IEndlessLives::Instance},
        {"EndlessStatsManager", EndlessStatsManager::Instance},
        {"EndlessAnalyticsManager", EndlessAnalyticsManager::Instance},
        {"PlayerDataManager", PlayerDataManager::Instance},
        {"InternetChecker", InternetChecker::Instance},
        {"TakeCarPhoto", TakeCarPhoto::Instance},
        {"DebugLogger", DebugLogger::Instance},
        {"IHttpTransport", IHttpTransport::Instance},
        {"IRenderCapture", IRenderCapture::Instance},
        {"IGhostProgressBar", IGhostProgressBar::Instance},
        {"IDailyTasks", IDailyTasks::Instance},
        {"DailyTaskUI", DailyTaskUI::Instance},
        {"DailyTaskAdsHandler", DailyTaskAdsHandler::Instance},
    };
}

}  // namespace app
