// The persistent host-services object: its first run, the back key, the
// return to the foreground, the interstitial rule and the data wipe.
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/OptionsHelper.h"
#include "engine/input/Input.h"
#include "engine/io/PreferencesStore.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/LogCapture.h"
#include "services/DonotDestroy.h"
#include "services/HostTestSupport.h"
#include "ui/ToastMgr.h"

namespace {

using Common::DonotDestroy;
using hosttest::HostFixture;

class DonotDestroyTest : public ::testing::Test, public HostFixture {
protected:
    // One frame sees the key down and the next sees it up, so a later call is a new press and not
    // a key still held.
    void PressBack() {
        engine::Input::BeginFrame();
        engine::Input::SetKey(engine::KeyCode::Escape, true);
        Frames(1);
        engine::Input::BeginFrame();
        engine::Input::SetKey(engine::KeyCode::Escape, false);
        Frames(1);
    }
};

TEST_F(DonotDestroyTest, FirstRunRegistersAndReadsTheAdvertSettingsOnce) {
    // The host is attached before the services object is made, because the calls under test happen
    // while that object wakes and first runs.
    auto host = AttachHost();
    // The numbers all differ, so a value read into the wrong field shows. The keys must match the
    // method names as the code spells them, "passLvelCpAdsDelayTime" included, since the fake host
    // looks its replies up by name.
    host->replies = {
        {"isInExam", true}, {"gameRefreshCPAds", 2}, {"nextLevelCPAds", 3},           {"nextLevelCPAdsStart", 4},
        {"iconAds", 5},     {"cpAdsToggle", 6},      {"gameOverCpAdsDelayTime", 700}, {"passLvelCpAdsDelayTime", 800}};
    DonotDestroy& services = MakeServices();
    EXPECT_EQ(DonotDestroy::Instance, &services);
    // More than one frame, so that a setting read again on each frame would lengthen the list of
    // calls.
    Frames(3);
    // The whole list is compared, which fixes the order as well as the count. "iconAds()" is
    // absent although a reply of 5 was ready for it, and that is why m_IconAds stays 0 below.
    EXPECT_EQ(host->calls,
              (std::vector<std::string>{"setHostInfo(HostServices,OnAndroidMsg)", "initAds()", "isInExam()",
                                        "gameRefreshCPAds()", "nextLevelCPAds()", "nextLevelCPAdsStart()",
                                        "cpAdsToggle()", "gameOverCpAdsDelayTime()", "passLvelCpAdsDelayTime()"}));
    EXPECT_TRUE(services.m_IsInExam);
    EXPECT_EQ(services.m_GameRefreshCPAds, 2);
    EXPECT_EQ(services.m_NextLevelCPAds, 3);
    EXPECT_EQ(services.m_NextLevelCPAdsStart, 4);
    EXPECT_EQ(services.m_IconAds, 0);  // icon adverts are off in this game
    EXPECT_EQ(services.m_CpAdsToggle, 6);
    EXPECT_EQ(services.m_GameOverCpAdsDelayTime, 700);
    EXPECT_EQ(services.m_PassLvelCpAdsDelayTime, 800);
}

TEST_F(DonotDestroyTest, WithoutAHostTheSettingsAreTheFixedOnes) {
    // The 9 is set before the object wakes, to show that the fixed value 1 replaces whatever the
    // field held.
    DonotDestroy& services = MakeServices([](DonotDestroy& d) { d.m_CpAdsToggle = 9; });
    Frames(2);
    EXPECT_FALSE(services.m_IsInExam);
    EXPECT_EQ(services.m_NextLevelCPAds, 0);
    EXPECT_EQ(services.m_CpAdsToggle, 1);
    EXPECT_EQ(services.m_GameOverCpAdsDelayTime, 400);
    EXPECT_EQ(services.m_PassLvelCpAdsDelayTime, 600);
}

TEST_F(DonotDestroyTest, ASecondCopyRemovesItselfAndTheFirstStays) {
    DonotDestroy& first = MakeServices();
    engine::GameObject* copy = world->CreateObject("HostServices2");
    // The copy sits on an active object of its own; after one frame the first instance must be the
    // only one the world finds.
    copy->AddComponent<DonotDestroy>();
    Frames(1);
    EXPECT_EQ(DonotDestroy::Instance, &first);
    EXPECT_EQ(world->FindObjectOfType<DonotDestroy>(), &first);
    EXPECT_EQ(first.gameObject().GetScene(), world->PersistentScene());
}

TEST_F(DonotDestroyTest, WillShowInterAdEveryNthPassedLevelFromTheStart) {
    DonotDestroy& services = MakeServices();
    Frames(1);
    services.m_NextLevelCPAds = 3;
    services.m_NextLevelCPAdsStart = 2;
    // With a start of 2 and an interval of 3, levels 2, 3 and 4 make up the first group, so an
    // advert is due at 4 and then at 7 and 10. Counts below the start are never due: 1 would fit
    // the same spacing of three, yet gives false.
    const struct {
        int passed;
        bool due;
    } cases[] = {{0, false}, {1, false}, {2, false}, {3, false}, {4, true},
                 {5, false}, {7, true},  {10, true}, {11, false}};
    for (const auto& c : cases) {
        // WillShowInterAd() takes the number of passed levels from the stored options, so each
        // case writes it there first.
        OptionsHelper::SetPassedLevelCount(c.passed);
        EXPECT_EQ(services.WillShowInterAd(), c.due) << c.passed;
    }
    // An interval of zero turns the rule off, even at 4 passed levels, which was due above.
    services.m_NextLevelCPAds = 0;
    OptionsHelper::SetPassedLevelCount(4);
    EXPECT_FALSE(services.WillShowInterAd());
}

TEST_F(DonotDestroyTest, TheBackKeyReachesTheHostOnlyOnTheMainMenu) {
    auto host = AttachHost();
    MakeServices();
    Frames(1);
    // Drops the calls of the first run, so that only those caused by the key are compared.
    host->calls.clear();
    PressBack();  // no game manager yet
    EXPECT_EQ(host->calls, std::vector<std::string>{});

    engine::GameObject* manager = world->CreateObject("GameManager");
    manager->AddComponent<GameManager>();
    // The instance is expected at once, without a frame, because the component was added to an
    // active object.
    ASSERT_NE(GameManager::Instance, nullptr);
    const struct {
        bool mainMenu;
        std::vector<std::string> calls;
    } cases[] = {{true, {"xxBackPressed()"}}, {false, {}}};
    for (const auto& c : cases) {
        // The same manager serves both cases; the menu flag alone decides whether the key is
        // passed on.
        GameManager::Instance->IsMainMenuOpen = c.mainMenu;
        host->calls.clear();
        PressBack();
        EXPECT_EQ(host->calls, c.calls) << c.mainMenu;
    }
}

TEST_F(DonotDestroyTest, ReturningToTheForegroundChecksTheResumeAdvert) {
    auto host = AttachHost();
    MakeServices();
    Frames(1);
    host->calls.clear();
    engine::Application::ReportPause(true);
    // Going to the background sends nothing. The advert check belongs to the return and is made
    // inside ReportPause(false), as no frame runs in between.
    EXPECT_EQ(host->calls, std::vector<std::string>{});
    engine::Application::ReportPause(false);
    EXPECT_EQ(host->calls, std::vector<std::string>{"checkResumeAd()"});
}

TEST_F(DonotDestroyTest, ClearDataWipesThePreferencesAndTheSaveFile) {
    // The pass with `false` is the control: it shows that a new session by itself keeps the
    // preferences and the save file.
    for (const bool clear : {false, true}) {
        SCOPED_TRACE(clear);
        // Both stores are filled before the new session starts, because the wipe happens while the
        // services object wakes. The data folder belongs to the fixture and so outlasts the
        // session.
        engine::PreferencesStore::Current().SetString("LoginUserId", "p-1");
        engine::PreferencesStore::Current().Save();
        std::ofstream(data / "data.dat") << "save";
        engine::LogCapture log;
        NewSession();
        // The flag has to be set by the configure step, before the object wakes; set afterwards,
        // it would come too late for the checks, which run without a frame.
        MakeServices([&](DonotDestroy& d) { d.m_ClearData = clear; });
        EXPECT_EQ(engine::PreferencesStore::Current().HasKey("LoginUserId"), !clear);
        EXPECT_EQ(std::filesystem::exists(data / "data.dat"), !clear);
        EXPECT_EQ(log.Contains("清除本地数据成功....."), clear);
    }
}

TEST_F(DonotDestroyTest, TheToastHostsStartNoticeFollowsShowEightTip) {
    for (const bool show : {true, false}) {
        SCOPED_TRACE(show);
        // FirstInited is static and true after the first pass, yet the second pass expects false,
        // so each new start must set it afresh.
        NewSession();
        MakeServices([&](DonotDestroy& d) { d.m_ShowEightTip = show; });
        engine::GameObject* notice = world->CreateObject("Notice");
        engine::GameObject* holder = world->CreateObject("Toasts");
        // The holder is inactive while the notice is assigned, so ToastMgr wakes with its field
        // already filled.
        holder->SetActive(false);
        holder->AddComponent<Common::ToastMgr>()->m_ObjJkyxzg = notice;
        holder->SetActive(true);
        Frames(1);
        EXPECT_EQ(notice->ActiveSelf(), show);
        EXPECT_EQ(Common::ToastMgr::FirstInited, show);
    }
}

TEST_F(DonotDestroyTest, TheDataFoldersFollowThePersistentDataPath) {
    // Both functions are static and need no services object, so none is made here.
    EXPECT_EQ(DonotDestroy::FolerPath(), data.Path().string());
    EXPECT_EQ(DonotDestroy::DriverFolder(), (data.Path() / "Drives").string());
}

}  // namespace
