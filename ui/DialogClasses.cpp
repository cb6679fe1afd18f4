#include "ui/DialogClasses.h"

#include "engine/scene/ClassRegistry.h"
#include "ui/AnimatedInfoUIText.h"
#include "ui/AutoRotate.h"
#include "ui/BackStack.h"
#include "ui/BackStackNavigator.h"
#include "ui/BasicDialog.h"
#include "ui/ButtonActiveAndInactiveController.h"
#include "ui/ButtonController.h"
#include "ui/CoinsAnimDialog.h"
#include "ui/DialogDemo.h"
#include "ui/DialogHostLoader.h"
#include "ui/DialogMgr.h"
#include "ui/FadeOut.h"
#include "ui/FlexibleTextData.h"
#include "ui/FlexibleUIText.h"
#include "ui/FlexibleUiData.h"
#include "ui/InfoDialogUI.h"
#include "ui/PfRes.h"
#include "ui/RandomizeContents.h"
#include "ui/RectPosXToScreenSafeArea.h"
#include "ui/SafeAreaCanvas.h"
#include "ui/SafeAreaHandler.h"
#include "ui/ScaleBasedOnAspectRatio.h"
#include "ui/ScrollRectFocus.h"
#include "ui/SpriteRes.h"
#include "ui/ToastMgr.h"
#include "ui/UIHelper.h"
#include "ui/UiWindow.h"
#include "ui/VisualizeAnimationEndStateInEditor.h"

namespace Common {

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
    ClassRegistry::Register<EmailVerification::ButtonController>("EmailVerification.ButtonController");
    ClassRegistry::Register<VisualizeAnimationEndStateInEditor>("VisualizeAnimationEndStateInEditor");
}

}  // namespace Common
