/*
 * Ties the endless mode's component and data types to the string names they are registered under.
 * One static call runs through the whole list, and no entry uses the result of an earlier one. The
 * includes supply the type definitions, so adding a class takes both an include and a line in the
 * list. Plain types such as challenge and EndlessTrick, which the HUD receives as arguments, are
 * not registered here.
 */
#include "modes/endless/EndlessClasses.h"

#include "engine/scene/ClassRegistry.h"
#include "modes/endless/BackgroundPart.h"
#include "modes/endless/BulbArrowEndless.h"
#include "modes/endless/EndlessAnalyticsManager.h"
#include "modes/endless/EndlessCamera.h"
#include "modes/endless/EndlessChallengeDataSO.h"
#include "modes/endless/EndlessChallengeIconSlider.h"
#include "modes/endless/EndlessChallengeIconSliderDataSO.h"
#include "modes/endless/EndlessChallengeMainMenuDescriptionUI.h"
#include "modes/endless/EndlessChallengeManager.h"
#include "modes/endless/EndlessChallengeUI.h"
#include "modes/endless/EndlessChallengeUiHandler.h"
#include "modes/endless/EndlessDeathBox.h"
#include "modes/endless/EndlessGasManager.h"
#include "modes/endless/EndlessGasPickUp.h"
#include "modes/endless/EndlessJump.h"
#include "modes/endless/EndlessLevelSuccess.h"
#include "modes/endless/EndlessMainMenu.h"
#include "modes/endless/EndlessNewLife.h"
#include "modes/endless/EndlessPlank.h"
#include "modes/endless/EndlessPointManager.h"
#include "modes/endless/EndlessRoadCreator.h"
#include "modes/endless/EndlessRoadGapManager.h"
#include "modes/endless/EndlessStatsManager.h"
#include "modes/endless/EndlessSupportHandler.h"
#include "modes/endless/EndlessSupportPiece.h"
#include "modes/endless/FlameWheel.h"
#include "modes/endless/InfiniteBackground.h"
#include "modes/endless/NewEndlessCoin.h"
#include "modes/endless/ReviveDialog2.h"
#include "modes/endless/RoadSign.h"
#include "modes/endless/SpecialDoubleArrowHelper.h"
#include "modes/endless/SpecialEndlessPart.h"
#include "modes/endless/SpecialHelperArrows.h"
#include "modes/endless/SpecialLevelCinematic.h"
#include "modes/endless/SpecialLevelPartsHandler.h"
#include "modes/endless/SpecialPlank.h"
#include "modes/endless/SpecialRoadSigns.h"

// Each name is a literal that the compiler does not compare with the type beside it. Renaming a
// C++ class therefore leaves its registered name as it was, and a mistyped name still builds.
void EndlessClasses::Register() {
    using engine::ClassRegistry;
    // EndlessJump draws its take-off angle from this class's random generator, and falls back to
    // its smallest angle when there is no instance.
    ClassRegistry::Register<EndlessRoadCreator>("EndlessRoadCreator");
    ClassRegistry::Register<EndlessRoadGapManager>("EndlessRoadGapManager");
    // EndlessDeathBox borrows this class's IdleLayer as the layer it moves to while disarmed.
    ClassRegistry::Register<EndlessPlank>("EndlessPlank");
    ClassRegistry::Register<EndlessSupportHandler>("EndlessSupportHandler");
    ClassRegistry::Register<EndlessSupportPiece>("EndlessSupportPiece");
    ClassRegistry::Register<EndlessDeathBox>("EndlessDeathBox");
    // EndlessJump looks for this component on every copy it makes of its ring template and keeps
    // no reference to a copy that lacks it.
    ClassRegistry::Register<FlameWheel>("FlameWheel");
    ClassRegistry::Register<EndlessJump>("EndlessJump");
    // This class and EndlessGasPickUp work as a pair: the can asks the manager whether to show
    // itself, and the manager answers by switching the can off or by calling its SetValue.
    ClassRegistry::Register<EndlessGasManager>("EndlessGasManager");
    ClassRegistry::Register<EndlessGasPickUp>("EndlessGasPickUp");
    ClassRegistry::Register<NewEndlessCoin>("NewEndlessCoin");
    ClassRegistry::Register<EndlessCamera>("EndlessCamera");
    ClassRegistry::Register<InfiniteBackground>("InfiniteBackground");
    ClassRegistry::Register<BackgroundPart>("BackgroundPart");
    ClassRegistry::Register<EndlessNewLife>("EndlessNewLife");
    ClassRegistry::Register<BulbArrowEndless>("BulbArrowEndless");
    ClassRegistry::Register<EndlessAnalyticsManager>("EndlessAnalyticsManager");
    ClassRegistry::Register<EndlessChallengeDataSO>("EndlessChallengeDataSO");
    ClassRegistry::Register<EndlessChallengeIconSlider>("EndlessChallengeIconSlider");
    ClassRegistry::Register<EndlessChallengeIconSliderDataSO>("EndlessChallengeIconSliderDataSO");
    ClassRegistry::Register<EndlessChallengeManager>("EndlessChallengeManager");
    // The row class ends in "UI", while the HUD that owns the rows is spelled "UiHandler". The
    // difference in case is part of the registered names.
    ClassRegistry::Register<EndlessChallengeUI>("EndlessChallengeUI");
    ClassRegistry::Register<EndlessChallengeUiHandler>("EndlessChallengeUiHandler");
    ClassRegistry::Register<EndlessPointManager>("EndlessPointManager");
    ClassRegistry::Register<EndlessStatsManager>("EndlessStatsManager");
    // The one type here that lives in a namespace. Its registered name leaves out the "Common::"
    // prefix.
    ClassRegistry::Register<Common::ReviveDialog2>("ReviveDialog2");
    ClassRegistry::Register<RoadSign>("RoadSign");
    ClassRegistry::Register<SpecialDoubleArrowHelper>("SpecialDoubleArrowHelper");
    ClassRegistry::Register<SpecialEndlessPart>("SpecialEndlessPart");
    ClassRegistry::Register<SpecialHelperArrows>("SpecialHelperArrows");
    ClassRegistry::Register<SpecialLevelCinematic>("SpecialLevelCinematic");
    ClassRegistry::Register<SpecialLevelPartsHandler>("SpecialLevelPartsHandler");
    ClassRegistry::Register<SpecialPlank>("SpecialPlank");
    ClassRegistry::Register<SpecialRoadSigns>("SpecialRoadSigns");
    ClassRegistry::Register<EndlessLevelSuccess>("EndlessLevelSuccess");
    ClassRegistry::Register<EndlessChallengeMainMenuDescriptionUI>("EndlessChallengeMainMenuDescriptionUI");
    ClassRegistry::Register<EndlessMainMenu>("EndlessMainMenu");
}
