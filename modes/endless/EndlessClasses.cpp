#include "modes/endless/EndlessClasses.h"

#include "engine/scene/ClassRegistry.h"
#include "modes/endless/BackgroundPart.h"
#include "modes/endless/EndlessCamera.h"
#include "modes/endless/EndlessDeathBox.h"
#include "modes/endless/EndlessGasManager.h"
#include "modes/endless/EndlessGasPickUp.h"
#include "modes/endless/EndlessJump.h"
#include "modes/endless/EndlessNewLife.h"
#include "modes/endless/EndlessPlank.h"
#include "modes/endless/EndlessRoadCreator.h"
#include "modes/endless/EndlessRoadGapManager.h"
#include "modes/endless/EndlessSupportHandler.h"
#include "modes/endless/EndlessSupportPiece.h"
#include "modes/endless/FlameWheel.h"
#include "modes/endless/InfiniteBackground.h"
#include "modes/endless/NewEndlessCoin.h"

void EndlessClasses::Register() {
    using engine::ClassRegistry;
    ClassRegistry::Register<EndlessRoadCreator>("EndlessRoadCreator");
    ClassRegistry::Register<EndlessRoadGapManager>("EndlessRoadGapManager");
    ClassRegistry::Register<EndlessPlank>("EndlessPlank");
    ClassRegistry::Register<EndlessSupportHandler>("EndlessSupportHandler");
    ClassRegistry::Register<EndlessSupportPiece>("EndlessSupportPiece");
    ClassRegistry::Register<EndlessDeathBox>("EndlessDeathBox");
    ClassRegistry::Register<FlameWheel>("FlameWheel");
    ClassRegistry::Register<EndlessJump>("EndlessJump");
    ClassRegistry::Register<EndlessGasManager>("EndlessGasManager");
    ClassRegistry::Register<EndlessGasPickUp>("EndlessGasPickUp");
    ClassRegistry::Register<NewEndlessCoin>("NewEndlessCoin");
    ClassRegistry::Register<EndlessCamera>("EndlessCamera");
    ClassRegistry::Register<InfiniteBackground>("InfiniteBackground");
    ClassRegistry::Register<BackgroundPart>("BackgroundPart");
    ClassRegistry::Register<EndlessNewLife>("EndlessNewLife");
}
