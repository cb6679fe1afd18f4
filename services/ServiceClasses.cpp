/*
 * Ties component types to the name strings they are registered under, one call per type.
 */
#include "services/ServiceClasses.h"

#include "engine/scene/ClassRegistry.h"
#include "services/BetaDialog.h"
#include "services/BtnBetaChecker.h"
#include "services/DonotDestroy.h"
#include "services/EndlessRank.h"
#include "services/EndlessRankItemUI.h"
#include "services/EndlessRankManager.h"
#include "services/LeaderBoardSingleLineUI.h"
#include "services/LeaderBoardTab.h"
#include "services/LeaderBoardUI.h"
#include "services/LoginRetryDialog.h"

void ServiceClasses::Register() {
    using engine::ClassRegistry;
    // The string is given by hand and leaves out the namespace: Common::DonotDestroy is known as
    // plain "DonotDestroy". Renaming a C++ class therefore leaves its registered name as it was,
    // and data that uses the name depends on that string.
    ClassRegistry::Register<Common::DonotDestroy>("DonotDestroy");
    ClassRegistry::Register<Common::LoginRetryDialog>("LoginRetryDialog");
    ClassRegistry::Register<Common::BetaDialog>("BetaDialog");
    ClassRegistry::Register<Common::BtnBetaChecker>("BtnBetaChecker");
    ClassRegistry::Register<Common::EndlessRank>("EndlessRank");
    ClassRegistry::Register<Common::EndlessRankItemUI>("EndlessRankItemUI");
    ClassRegistry::Register<Common::EndlessRankManager>("EndlessRankManager");
    // These three types are declared outside Common, which their registered names do not show.
    ClassRegistry::Register<LeaderBoardSingleLineUI>("LeaderBoardSingleLineUI");
    ClassRegistry::Register<LeaderBoardTab>("LeaderBoardTab");
    ClassRegistry::Register<LeaderBoardUI>("LeaderBoardUI");
}
