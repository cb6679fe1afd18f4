/*
 * Fills the engine's class registry with the types that files refer to by name, in one call
 * without arguments or a result. Engine lists come first, then the lists the game's subsystems
 * keep for themselves, then single classes registered here directly. The only other state it
 * touches is a function pointer in GameData, set before any registration. A class that is in
 * neither a subsystem list nor the direct entries gets no name from this call.
 */
#include "app/GameClasses.h"

#include "core/AssetReferenceManager.h"
#include "core/BackStack.h"
#include "core/BoolVariable.h"
#include "core/CarDataManager.h"
#include "core/CarPartInfo.h"
#include "core/CarPartInfoAsset.h"
#include "core/CarPartStorageSO.h"
#include "core/CarUiIconHandler.h"
#include "core/CarUpgradeSettingsSO.h"
#include "core/CarUpgradeStorage.h"
#include "core/CupDataHandlerSO.h"
#include "core/CupDataSO.h"
#include "core/FirebaseCommon.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/ItemDataManager.h"
#include "core/LevelDataManager.h"
#include "core/LoadingScreenTipsHandler.h"
#include "core/LoadingScreenUI.h"
#include "core/LocalDataManager.h"
#include "core/MusicController.h"
#include "core/PictureListSO.h"
#include "core/PlayfabDataManager.h"
#include "core/PlayfabManager.h"
#include "core/QuestManager.h"
#include "core/SceneController.h"
#include "core/SoundClasses.h"
#include "core/TipsAsset.h"
#include "core/ToolClasses.h"
#include "core/VersionText.h"
#include "engine/anim/AnimationClasses.h"
#include "engine/audio/AudioClasses.h"
#include "engine/camera/CameraClasses.h"
#include "engine/graphics/GraphicsClasses.h"
#include "engine/particles/ParticleClasses.h"
#include "engine/physics/PhysicsClasses.h"
#include "engine/scene/ClassRegistry.h"
#include "engine/ui/UiClasses.h"
#include "garage/GarageClasses.h"
#include "garage/GarageUI.h"
#include "garage/MainMenuUI.h"
#include "garage/Shop.h"
#include "level/CameraRigClasses.h"
#include "level/LevelClasses.h"
#include "level/LevelController.h"
#include "level/MenuEnvironment.h"
#include "level/RampClasses.h"
#include "level/SkyboxManager.h"
#include "level_objects/EffectClasses.h"
#include "level_objects/LevelObjectClasses.h"
#include "modes/cups/CupClasses.h"
#include "modes/endless/EndlessClasses.h"
#include "modes/events/EventClasses.h"
#include "services/EventRankManager.h"
#include "services/NetChecker.h"
#include "services/ServiceClasses.h"
#include "ui/DialogClasses.h"
#include "ui/GameUiClasses.h"
#include "ui/LevelMapClasses.h"
#include "ui/ProgressionClasses.h"
#include "vehicles/CarController.h"
#include "vehicles/CarTemplateCheck.h"
#include "vehicles/VehicleClasses.h"

// A new class goes either into its subsystem's own list or into the direct entries below, with its
// header among the includes above. A new subsystem list takes effect only once its Register is
// called from here.
void GameClasses::Register() {
    // The check is declared in vehicles/ while GameData belongs to core/. It is handed over as a
    // pointer here, where both headers are included.
    GameData::CarTemplateCheck = &CarTemplateCheck::Check;
    using engine::ClassRegistry;
    // engine components the game's files place
    engine::AudioClasses::Register();
    engine::ParticleClasses::Register();
    engine::AnimationClasses::Register();
    engine::PhysicsClasses::Register();
    engine::GraphicsClasses::Register();
    engine::CameraClasses::Register();
    engine::UiClasses::Register();
    // each subsystem's own list
    VehicleClasses::Register();
    LevelClasses::Register();
    RampClasses::Register();
    // This list comes from level/ and is separate from engine::CameraClasses above, which comes
    // from engine/camera/.
    CameraRigClasses::Register();
    SoundClasses::Register();
    EffectClasses::Register();
    LevelObjectClasses::Register();
    Common::DialogClasses::Register();
    ServiceClasses::Register();
    GameUiClasses::Register();
    ProgressionClasses::Register();
    EndlessClasses::Register();
    CupClasses::Register();
    EventClasses::Register();
    LevelMapClasses::Register();
    GarageClasses::Register();
    // Like SoundClasses above, this list is declared in core/, although it is called among the
    // lists of the other folders.
    ToolClasses::Register();
    // core
    ClassRegistry::Register<GameManager>("GameManager");
    // The string is the key that files use and is independent of the C++ type name. Renaming a
    // type must leave its string alone, or files that hold the old name no longer match.
    ClassRegistry::Register<SceneController>("SceneController");
    ClassRegistry::Register<LoadingScreenUI>("LoadingScreenUI");
    ClassRegistry::Register<LoadingScreenTipsHandler>("LoadingScreenTipsHandler");
    ClassRegistry::Register<TipsAsset>("TipsAsset");
    ClassRegistry::Register<LocalDataManager>("LocalDataManager");
    ClassRegistry::Register<LevelDataManager>("LevelDataManager");
    ClassRegistry::Register<PlayfabDataManager>("PlayfabDataManager");
    ClassRegistry::Register<PlayfabManager>("PlayfabManager");
    ClassRegistry::Register<CarDataManager>("CarDataManager");
    ClassRegistry::Register<ItemDataManager>("ItemDataManager");
    ClassRegistry::Register<CarPartInfo>("CarPartInfo");
    ClassRegistry::Register<CarPartStorageSO>("CarPartStorageSO");
    // CarPartInfo and CarPartInfoAsset are two types with two keys. The compiler does not compare
    // a string with its type, so swapping such similar names would go unnoticed until a file is
    // read.
    ClassRegistry::Register<CarPartInfoAsset>("CarPartInfoAsset");
    ClassRegistry::Register<GameData>("GameData");
    ClassRegistry::Register<AssetReferenceManager>("AssetReferenceManager");
    ClassRegistry::Register<MusicController>("MusicController");
    ClassRegistry::Register<QuestManager>("QuestManager");
    ClassRegistry::Register<FirebaseCommon>("FirebaseCommon");
    ClassRegistry::Register<BoolVariable>("BoolVariable");
    ClassRegistry::Register<PictureListSO>("PictureListSO");
    ClassRegistry::Register<VersionText>("VersionText");
    // level
    ClassRegistry::Register<LevelController>("LevelController");
    ClassRegistry::Register<MenuEnvironment>("MenuEnvironment");
    ClassRegistry::Register<SkyboxManager>("SkyboxManager");
    // garage, ui, modes, services
    ClassRegistry::Register<MainMenuUI>("MainMenuUI");
    ClassRegistry::Register<GarageUI>("GarageUI");
    // The key leaves out the namespace: files say "Shop", not "Common::Shop". The two Common
    // classes at the end of this group follow the same rule.
    ClassRegistry::Register<Common::Shop>("Shop");
    // The six entries from BackStack to CupDataSO are declared in core/ headers, though they are
    // listed with this group.
    ClassRegistry::Register<BackStack>("BackStack");
    ClassRegistry::Register<CupDataHandlerSO>("CupDataHandlerSO");
    ClassRegistry::Register<CarUpgradeStorage>("CarUpgradeStorage");
    ClassRegistry::Register<CarUpgradeSettingsSO>("CarUpgradeSettingsSO");
    ClassRegistry::Register<CarUiIconHandler>("CarUiIconHandler");
    ClassRegistry::Register<CupDataSO>("CupDataSO");
    ClassRegistry::Register<Common::NetChecker>("NetChecker");
    ClassRegistry::Register<Common::EventRankManager>("EventRankManager");
}
