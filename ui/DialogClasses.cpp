/*
 * Ties the dialog, UI kit and results-screen classes to text names in the engine's class registry,
 * one call per class. Each entry gives the type as a template argument and its name as a string
 * literal, so the two halves are matched by hand and not derived from each other. The long include
 * list serves those calls, bringing in the header of each class that is named. The code holds no
 * state and makes no decisions: control runs straight from the first entry to the last.
 */
#include "ui/DialogClasses.h"

#include "core/BackStack.h"
#include "engine/scene/ClassRegistry.h"
#include "ui/AnimatedInfoUIText.h"
#include "ui/AutoRotate.h"
#include "ui/BackStackNavigator.h"
#include "ui/BasicDialog.h"
#include "ui/ButtonActiveAndInactiveController.h"
#include "ui/ButtonController.h"
#include "ui/CoinsAndTimeLimitLevelSuccess.h"
#include "ui/CoinsAnimDialog.h"
#include "ui/DialogDemo.h"
#include "ui/DialogHostLoader.h"
#include "ui/DialogMgr.h"
#include "ui/FadeOut.h"
#include "ui/FailDialog.h"
#include "ui/FlexibleTextData.h"
#include "ui/FlexibleUIText.h"
#include "ui/FlexibleUiData.h"
#include "ui/GameSuccessUI.h"
#include "ui/GameSuccessUIButtons.h"
#include "ui/GameSuccessUILoader.h"
#include "ui/InfoDialogUI.h"
#include "ui/LevelSuccess.h"
#include "ui/LevelSuccessStarHandler.h"
#include "ui/MyBtnLayout.h"
#include "ui/PauseDialog.h"
#include "ui/PfRes.h"
#include "ui/RacingLevelSuccess.h"
#include "ui/RandomizeContents.h"
#include "ui/RectPosXToScreenSafeArea.h"
#include "ui/ReviveDialog1.h"
#include "ui/SafeAreaCanvas.h"
#include "ui/SafeAreaHandler.h"
#include "ui/ScaleBasedOnAspectRatio.h"
#include "ui/ScrollRectFocus.h"
#include "ui/SecretKeyDialog.h"
#include "ui/SettingCanvas.h"
#include "ui/SpriteRes.h"
#include "ui/StarUI.h"
#include "ui/ToastMgr.h"
#include "ui/TrainRacingLevelSuccess.h"
#include "ui/TutorialDialog.h"
#include "ui/TutorialUpgradeComp.h"
#include "ui/UIHelper.h"
#include "ui/UiWindow.h"
#include "ui/VisualizeAnimationEndStateInEditor.h"

namespace Common {

// Adds the whole group in one pass, with no condition around any entry and no result checked. The
// strings are independent of the C++ identifiers: renaming a class with its template argument
// still compiles and leaves the registered name as it was, so anything that relies on the text
// must be considered separately.
void DialogClasses::Register() {
    using engine::ClassRegistry;
    // the dialog host and its dialogs
    ClassRegistry::Register<DialogMgr>("DialogMgr");
    ClassRegistry::Register<PfRes>("PfRes");
    ClassRegistry::Register<SpriteRes>("SpriteRes");
    ClassRegistry::Register<ToastMgr>("ToastMgr");
    ClassRegistry::Register<CoinsAnimDialog>("CoinsAnimDialog");
    ClassRegistry::Register<BasicDialog>("BasicDialog");
    ClassRegistry::Register<AutoRotate>("AutoRotate");
    ClassRegistry::Register<DialogHostLoader>("DialogHostLoader");
    ClassRegistry::Register<DialogDemo>("DialogDemo");
    // the UI kit
    ClassRegistry::Register<BackStack>("BackStack");
    ClassRegistry::Register<BackStackNavigator>("BackStackNavigator");
    // Capitals differ between neighbours, "UiWindow" here and "UIHelper" below. The compiler
    // checks the spelling of the type but not of the string, so a slip in the string would build
    // without complaint.
    ClassRegistry::Register<UiWindow>("UiWindow");
    ClassRegistry::Register<UIHelper>("UIHelper");
    ClassRegistry::Register<ScrollRectFocus>("ScrollRectFocus");
    ClassRegistry::Register<ScaleBasedOnAspectRatio>("ScaleBasedOnAspectRatio");
    ClassRegistry::Register<SafeAreaHandler>("SafeAreaHandler");
    ClassRegistry::Register<SafeAreaCanvas>("SafeAreaCanvas");
    ClassRegistry::Register<RectPosXToScreenSafeArea>("RectPosXToScreenSafeArea");
    ClassRegistry::Register<FlexibleUIText>("FlexibleUIText");
    ClassRegistry::Register<FlexibleUiData>("FlexibleUiData");
    ClassRegistry::Register<FlexibleTextData>("FlexibleTextData");
    ClassRegistry::Register<FadeOut>("FadeOut");
    ClassRegistry::Register<AnimatedInfoUIText>("AnimatedInfoUIText");
    ClassRegistry::Register<InfoDialogUI>("InfoDialogUI");
    ClassRegistry::Register<RandomizeContents>("RandomizeContents");
    ClassRegistry::Register<ButtonActiveAndInactiveController>("ButtonActiveAndInactiveController");
    // The one entry with a qualified name. The string joins the namespace and class with a dot
    // where C++ uses "::", so this class is registered as "EmailVerification.ButtonController" and
    // not as plain "ButtonController".
    ClassRegistry::Register<EmailVerification::ButtonController>("EmailVerification.ButtonController");
    // No preprocessor guard surrounds this entry, so the class has to exist in each build that
    // compiles this function, whatever its name suggests.
    ClassRegistry::Register<VisualizeAnimationEndStateInEditor>("VisualizeAnimationEndStateInEditor");
    // the results screen and the in-level dialogs
    ClassRegistry::Register<GameSuccessUI>("GameSuccessUI");
    ClassRegistry::Register<GameSuccessUIButtons>("GameSuccessUIButtons");
    ClassRegistry::Register<GameSuccessUILoader>("GameSuccessUILoader");
    // The next three names end in this same word, yet each type gets an entry of its own under its
    // full name.
    ClassRegistry::Register<LevelSuccess>("LevelSuccess");
    ClassRegistry::Register<CoinsAndTimeLimitLevelSuccess>("CoinsAndTimeLimitLevelSuccess");
    ClassRegistry::Register<TrainRacingLevelSuccess>("TrainRacingLevelSuccess");
    ClassRegistry::Register<RacingLevelSuccess>("RacingLevelSuccess");
    ClassRegistry::Register<LevelSuccessStarHandler>("LevelSuccessStarHandler");
    ClassRegistry::Register<StarUI>("StarUI");
    ClassRegistry::Register<PauseDialog>("PauseDialog");
    ClassRegistry::Register<FailDialog>("FailDialog");
    ClassRegistry::Register<ReviveDialog1>("ReviveDialog1");
    ClassRegistry::Register<SettingCanvas>("SettingCanvas");
    ClassRegistry::Register<TutorialDialog>("TutorialDialog");
    ClassRegistry::Register<TutorialUpgradeComp>("TutorialUpgradeComp");
    ClassRegistry::Register<SecretKeyDialog>("SecretKeyDialog");
    // A further class needs both its header among the includes and a line of its own here, with a
    // string not already used above.
    ClassRegistry::Register<MyBtnLayout>("MyBtnLayout");
}

}  // namespace Common
