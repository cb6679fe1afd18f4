/*
 * Fills the ClassRegistry with this group of classes in one call, each under a string equal to its
 * C++ name. The class headers are included because Register is instantiated with the types
 * themselves.
 */
#include "core/ToolClasses.h"

#include "core/BoolVariable.h"
#include "core/ColorSO.h"
#include "core/DEBUG_PrintItemList.h"
#include "core/DebugLogger.h"
#include "core/DebugParticleViewer.h"
#include "core/EditorScreenShots.h"
#include "core/Exit.h"
#include "core/FloatVariable.h"
#include "core/HiddenDebugButton.h"
#include "core/IdentifiableAsset.h"
#include "core/InternetChecker.h"
#include "core/PlayerDataManager.h"
#include "core/ScreenShots.h"
#include "core/ShowOnMainMenu.h"
#include "core/TakeCarPhoto.h"
#include "core/ToggleFpsVisibility.h"
#include "core/UnlockLevelsDebug.h"
#include "engine/scene/ClassRegistry.h"

// Has to run before anything looks these classes up by name. A new class of this group needs its
// own line here and its header above.
void ToolClasses::Register() {
    using engine::ClassRegistry;
    // The string is the key, not the C++ type, so a class can be renamed in code while its string
    // stays; changing the string breaks whatever still uses the old name.
    ClassRegistry::Register<PlayerDataManager>("PlayerDataManager");
    ClassRegistry::Register<InternetChecker>("InternetChecker");
    ClassRegistry::Register<TakeCarPhoto>("TakeCarPhoto");
    ClassRegistry::Register<DebugLogger>("DebugLogger");
    ClassRegistry::Register<HiddenDebugButton>("HiddenDebugButton");
    ClassRegistry::Register<UnlockLevelsDebug>("UnlockLevelsDebug");
    ClassRegistry::Register<DebugParticleViewer>("DebugParticleViewer");
    ClassRegistry::Register<ToggleFpsVisibility>("ToggleFpsVisibility");
    ClassRegistry::Register<ScreenShots>("ScreenShots");
    ClassRegistry::Register<EditorScreenShots>("EditorScreenShots");
    ClassRegistry::Register<Exit>("Exit");
    ClassRegistry::Register<DEBUG_PrintItemList>("DEBUG_PrintItemList");
    ClassRegistry::Register<ShowOnMainMenu>("ShowOnMainMenu");
    ClassRegistry::Register<FloatVariable>("FloatVariable");
    ClassRegistry::Register<BoolVariable>("BoolVariable");
    ClassRegistry::Register<ColorSO>("ColorSO");
    ClassRegistry::Register<IdentifiableAsset>("IdentifiableAsset");
}
