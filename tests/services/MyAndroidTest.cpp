// The host bridge: its results without a usable host, the calls it makes
// when one is attached, and the rewarded-video flow.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/CarPartStorageSO.h"
#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "core/OptionsHelper.h"
#include "core/PlayfabDataManager.h"
#include "engine/runtime/LogCapture.h"
#include "engine/ui/UiScreen.h"
#include "services/HostTestSupport.h"
#include "services/MyAndroid.h"

namespace {

using Common::DonotDestroy;
using Common::MyAndroid;
using hosttest::HostFixture;

// The three ways to be without a usable host. NoActivity has a services object but no host
// attached, HostIgnored has both but sets m_IgnoreAndroid, and NoServicesObject has a host
// attached but no services object.
enum class NoHost { NoActivity, HostIgnored, NoServicesObject };

// One parameter of the suite. The name becomes the suffix of the test name, so it must be unique
// and made of letters and digits.
struct NoHostCase {
    const char* name;
    NoHost situation;
};

// Runs each test body once per situation, so the fallback results are shown to be the same
// whichever part of the bridge is absent.
class MyAndroidOffHost : public ::testing::TestWithParam<NoHostCase>, public HostFixture {
protected:
    void SetUp() override {
        const NoHost situation = GetParam().situation;
        // Without this object there is no m_IgnoreAndroid flag to read, so the bridge has to cope
        // with its absence as well as with the flag being set.
        if (situation != NoHost::NoServicesObject) {
            MakeServices([&](DonotDestroy& d) { d.m_IgnoreAndroid = situation == NoHost::HostIgnored; });
        }
        // A host that must never be reached.
        if (situation != NoHost::NoActivity) AttachHost();
    }
    // In the NoActivity situation `host` is null. An empty list stands in for it, so the same
    // assertion serves all three situations.
    std::vector<std::string> HostCalls() const { return host ? host->calls : std::vector<std::string>{}; }
};

// Calls the whole bridge in one situation and checks that the getters give fixed values while the
// host records nothing. The lambdas turn each result into text so that strings, numbers and bools
// fit one table; a bool shows as "0" or "1".
TEST_P(MyAndroidOffHost, EveryOperationHasItsFixedResult) {
    const struct {
        const char* what;
        std::function<std::string()> result;
        std::string expected;
    } cases[] = {
        {"GetPlayerId", [] { return MyAndroid::GetPlayerId(); }, ""},
        {"GetPlayerName", [] { return MyAndroid::GetPlayerName(); }, "玩家"},
        {"IsInExam", [] { return std::to_string(MyAndroid::IsInExam()); }, "0"},
        {"GameRefreshCPAds", [] { return std::to_string(MyAndroid::GameRefreshCPAds()); }, "0"},
        {"NextLevelCPAds", [] { return std::to_string(MyAndroid::NextLevelCPAds()); }, "0"},
        {"NextLevelCPAdsStart", [] { return std::to_string(MyAndroid::NextLevelCPAdsStart()); }, "0"},
        {"IconAds", [] { return std::to_string(MyAndroid::IconAds()); }, "0"},
        {"CpAdsToggle", [] { return std::to_string(MyAndroid::CpAdsToggle()); }, "1"},
        {"GameOverCpAdsDelayTime", [] { return std::to_string(MyAndroid::GameOverCpAdsDelayTime()); }, "400"},
        {"PassLvelCpAdsDelayTime", [] { return std::to_string(MyAndroid::PassLvelCpAdsDelayTime()); }, "600"},
        {"GetFreeReviveCount(Medium)", [] { return std::to_string(MyAndroid::GetFreeReviveCount(Difficulty::Medium)); },
         "2"},
        {"GetFreeReviveCount(Extreme)",
         [] { return std::to_string(MyAndroid::GetFreeReviveCount(Difficulty::Extreme)); }, "5"},
        {"CanExecAndroid", [] { return std::to_string(MyAndroid::CanExecAndroid()); }, "0"},
    };
    // The operations run here, not while the table is built, and a failure is labelled with the
    // operation's name.
    for (const auto& c : cases) EXPECT_EQ(c.result(), c.expected) << c.what;

    // The operations without a result do nothing, and nothing reaches the host.
    MyAndroid::RegistAndroid("HostServices", "OnAndroidMsg");
    MyAndroid::InitAds();
    MyAndroid::ShowSingleDialogAd();
    MyAndroid::CheckResumeAd();
    MyAndroid::Report("play_level");
    MyAndroid::Report("game_start", "1-1");
    MyAndroid::LogPassLevelCount();
    MyAndroid::AndroidLog("text:");
    MyAndroid::BackPressed();
    MyAndroid::MoreGame();
    MyAndroid::ShowYinSi();
    MyAndroid::ShowFuWuXieYi();
    MyAndroid::Vibrate(100);
    MyAndroid::ShowInterVideoAd();
    MyAndroid::ShowIconAd();
    MyAndroid::HideIconAd();
    MyAndroid::ShowBanner();
    MyAndroid::HideBanner();
    MyAndroid::ShowBigNativeAd();
    MyAndroid::ShowDialogAd();
    MyAndroid::HideDialogAd();
    MyAndroid::ShowNextLevelAd();
    // The recorded calls are not cleared anywhere in this test, so this one check covers the
    // getters of the table as well as the operations above.
    EXPECT_EQ(HostCalls(), std::vector<std::string>{});
}

// Without a usable host nobody would ever answer, so the reward runs inside PlayVideoAd itself.
// The counter is checked with no frame in between, and 1 also rules out a double payment.
TEST_P(MyAndroidOffHost, ARewardedVideoPaysAtOnce) {
    int paid = 0;
    MyAndroid::PlayVideoAd("freecoin", [&] { ++paid; });
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(HostCalls(), std::vector<std::string>{});
}

// Two test bodies in three situations give six tests, with names ending in /NoActivity,
// /HostIgnored or /NoServicesObject.
INSTANTIATE_TEST_SUITE_P(Situations, MyAndroidOffHost,
                         ::testing::Values(NoHostCase{"NoActivity", NoHost::NoActivity},
                                           NoHostCase{"HostIgnored", NoHost::HostIgnored},
                                           NoHostCase{"NoServicesObject", NoHost::NoServicesObject}),
                         [](const auto& info) { return std::string(info.param.name); });

// Leaves services and host to each test, because the tests need them in different states and some
// need no host at all.
class MyAndroidTest : public ::testing::Test, public HostFixture {};

// With no host to ask, the count comes from a table of eight entries indexed by difficulty. The
// index wraps by eight in both directions: 8 and -8 land on entry 0 and give 1, while 15 and -1
// land on entry 7 and give 5.
TEST_F(MyAndroidTest, FreeRevivesPerDifficultyWithoutAHost) {
    MakeServices();
    const struct {
        int difficulty;
        int revives;
    } cases[] = {{0, 1},
                 {1, 1},
                 {2, 1},
                 {3, 2},
                 {4, 2},
                 {5, 3},
                 {6, 3},
                 {7, 5},
                 // values outside the enumeration wrap into the table instead of reading past it
                 {8, 1},
                 {15, 5},
                 {-1, 5},
                 {-8, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(MyAndroid::GetFreeReviveCount(static_cast<Difficulty>(c.difficulty)), c.revives) << c.difficulty;
    }
}

// Pairs each operation with the one host call it must make, written as method name and arguments.
// The text also pins the argument types: 250 arrives as the long 250L, and Difficulty::Hard as the
// number 5.
TEST_F(MyAndroidTest, EachOperationCallsItsHostMethod) {
    MakeServices();
    auto host = AttachHost();
    // Answers are looked up by host method name. The 9 differs from the 3 that the built-in table
    // holds for difficulty 5, so getting 9 proves that the host's answer wins.
    host->replies = {{"getPlayerId", std::string("p-42")},
                     {"getPlayerName", std::string("Ada")},
                     {"getFreeReviveCount", 9},
                     {"isInExam", false}};
    const struct {
        const char* what;
        std::function<std::string()> run;
        std::string result;
        std::string call;
    } cases[] = {
        {"RegistAndroid",
         [] {
             MyAndroid::RegistAndroid("HostServices", "OnAndroidMsg");
             return "";
         },
         "", "setHostInfo(HostServices,OnAndroidMsg)"},
        {"InitAds",
         [] {
             MyAndroid::InitAds();
             return "";
         },
         "", "initAds()"},
        {"CheckResumeAd",
         [] {
             MyAndroid::CheckResumeAd();
             return "";
         },
         "", "checkResumeAd()"},
        {"Report",
         [] {
             MyAndroid::Report("daily_task");
             return "";
         },
         "", "report(daily_task)"},
        {"Report2",
         [] {
             MyAndroid::Report("game_revive", "3-4");
             return "";
         },
         "", "report(game_revive,3-4)"},
        {"LogPassLevelCount",
         [] {
             MyAndroid::LogPassLevelCount();
             return "";
         },
         "", "logPassLevelCount()"},
        {"AndroidLog",
         [] {
             MyAndroid::AndroidLog("m_Beta:1");
             return "";
         },
         "", "log(m_Beta:1)"},
        {"BackPressed",
         [] {
             MyAndroid::BackPressed();
             return "";
         },
         "", "xxBackPressed()"},
        {"MoreGame",
         [] {
             MyAndroid::MoreGame();
             return "";
         },
         "", "moreGames()"},
        {"ShowYinSi",
         [] {
             MyAndroid::ShowYinSi();
             return "";
         },
         "", "gotoYinsiActivity()"},
        {"ShowFuWuXieYi",
         [] {
             MyAndroid::ShowFuWuXieYi();
             return "";
         },
         "", "gotoFuwuxieyiActivity()"},
        {"Vibrate",
         [] {
             MyAndroid::Vibrate(250);
             return "";
         },
         "", "vibrator(250L)"},
        {"GetPlayerId", [] { return MyAndroid::GetPlayerId(); }, "p-42", "getPlayerId()"},
        {"GetPlayerName", [] { return MyAndroid::GetPlayerName(); }, "Ada", "getPlayerName()"},
        {"GetFreeReviveCount", [] { return std::to_string(MyAndroid::GetFreeReviveCount(Difficulty::Hard)); }, "9",
         "getFreeReviveCount(5)"},
        {"PlayVideoAd",
         [] {
             MyAndroid::PlayVideoAd("试驾", [] {});
             return "";
         },
         "", "showVideoAd(试驾)"},
    };
    for (const auto& c : cases) {
        // Drops the calls of the row before and of the setup. Comparing with a list of exactly one
        // call then catches a repeated or extra call as well as a missing one.
        host->calls.clear();
        EXPECT_EQ(c.run(), c.result) << c.what;
        EXPECT_EQ(host->calls, std::vector<std::string>{c.call}) << c.what;
    }
}

// These advert operations stay off even with a host attached and in use. IconAds is given two
// sources that could make it non-zero, the field set to 1 and a host answer of 7, and must still
// return 0 without asking.
TEST_F(MyAndroidTest, DisabledAdvertKindsNeverReachTheHost) {
    MakeServices([](DonotDestroy& d) { d.m_IconAds = 1; });
    auto host = AttachHost();
    host->replies = {{"iconAds", 7}};
    EXPECT_EQ(MyAndroid::IconAds(), 0);
    MyAndroid::ShowInterVideoAd();
    MyAndroid::ShowIconAd();
    MyAndroid::HideIconAd();
    MyAndroid::ShowBanner();
    MyAndroid::HideBanner();
    MyAndroid::ShowBigNativeAd();
    MyAndroid::ShowDialogAd();
    MyAndroid::HideDialogAd();
    MyAndroid::ShowNextLevelAd();
    EXPECT_EQ(host->calls, std::vector<std::string>{});
}

// An answer is used only when it has the expected type: the number 12 is no name, and the text "3"
// is not parsed into a toggle of 3. Both fall back to the values used without a host. A throwing
// call is caught, logged as an error and replaced by the default too.
TEST_F(MyAndroidTest, AHostAnswerOfTheWrongTypeOrAFaultGivesTheDefault) {
    MakeServices();
    auto host = AttachHost();
    host->replies = {{"getPlayerName", 12}, {"cpAdsToggle", std::string("3")}};
    host->throwOn = "getPlayerId";
    engine::LogCapture log;
    EXPECT_EQ(MyAndroid::GetPlayerName(), "玩家");
    EXPECT_EQ(MyAndroid::CpAdsToggle(), 1);
    EXPECT_EQ(MyAndroid::GetPlayerId(), "");
    EXPECT_TRUE(log.Contains("getPlayerId failed: bridge fault", engine::LogLevel::Error));
}

// A report is logged even with no host attached. With two arguments the parts are joined by a
// hyphen, so "restart_level" and "1-2" become "restart_level-1-2". The capture starts after
// MakeServices, which keeps setup messages out of the count.
TEST_F(MyAndroidTest, ReportsAreLoggedAtDebugLevel) {
    MakeServices();
    engine::LogCapture log;
    MyAndroid::Report("pass_level1-2");
    MyAndroid::Report("restart_level", "1-2");
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, "Report pass_level1-2");
    EXPECT_EQ(log.Lines()[1].text, "Report restart_level-1-2");
    for (const auto& line : log.Lines()) EXPECT_EQ(line.level, engine::LogLevel::Debug);
}

// Without a host an accepted request pays at once, so `paid` shows directly which requests got
// through. The guard must still hold after 30 frames and be over after 50.
TEST_F(MyAndroidTest, VideoRequestsWithinTheGuardTimeAreDropped) {
    MakeServices();
    Frames(1);
    std::vector<int> paid;
    MyAndroid::PlayVideoAd("freegems", [&] { paid.push_back(1); });
    Frames(30);  // 0.5 s
    MyAndroid::PlayVideoAd("freegems", [&] { paid.push_back(2); });
    EXPECT_EQ(paid, std::vector<int>{1});
    // The flag is true when a request is accepted and false while the guard time runs.
    EXPECT_FALSE(DonotDestroy::PreventQuickClickBtnStatus);
    Frames(20);  // 0.83 s after the first
    EXPECT_TRUE(DonotDestroy::PreventQuickClickBtnStatus);
    // The list goes from 1 to 3: the second request was dropped together with its reward, not kept
    // for later.
    MyAndroid::PlayVideoAd("freegems", [&] { paid.push_back(3); });
    EXPECT_EQ(paid, (std::vector<int>{1, 3}));
}

// With a host the reward waits under its reason until OnAndroidMsg brings that reason back. A
// second request with the same reason replaces the waiting reward, so one answer pays "second" and
// "first" is never paid.
TEST_F(MyAndroidTest, TheHostsAnswerPaysTheLatestRewardOnce) {
    DonotDestroy& services = MakeServices();
    auto host = AttachHost();
    Frames(1);
    host->calls.clear();
    std::vector<std::string> paid;
    MyAndroid::PlayVideoAd("CheckPoint复活", [&] { paid.push_back("first"); });
    // Outlasts the guard time; otherwise the second request would be dropped and could not replace
    // the first reward.
    Frames(50);
    MyAndroid::PlayVideoAd("CheckPoint复活", [&] { paid.push_back("second"); });
    EXPECT_EQ(paid, std::vector<std::string>{});
    EXPECT_EQ(host->calls, (std::vector<std::string>{"showVideoAd(CheckPoint复活)", "showVideoAd(CheckPoint复活)"}));

    engine::LogCapture log;
    services.OnAndroidMsg("CheckPoint复活");
    EXPECT_EQ(paid, std::vector<std::string>{"second"});
    // The first answer used up the waiting reward, so the same reason is now as unknown as one
    // that was never asked for: it is logged and pays nothing.
    services.OnAndroidMsg("CheckPoint复活");
    services.OnAndroidMsg("no such reason");
    EXPECT_EQ(paid, std::vector<std::string>{"second"});
    EXPECT_TRUE(log.Contains("===> [OnAndroidMsg] unknow msg:CheckPoint复活"));
    EXPECT_TRUE(log.Contains("===> [OnAndroidMsg] unknow msg:no such reason"));
}

// The reward registers itself again under the reason that is being answered. The old entry must
// therefore be gone before the reward runs; removing it afterwards would delete the new one, and
// the second answer would leave `paid` at 1.
TEST_F(MyAndroidTest, ARewardMayAskForTheNextVideoUnderItsOwnReason) {
    DonotDestroy& services = MakeServices();
    AttachHost();
    Frames(1);
    int paid = 0;
    std::function<void()> reward = [&] {
        ++paid;
        MyAndroid::PlayVideoAd("endlessRevive", reward);
    };
    MyAndroid::PlayVideoAd("endlessRevive", reward);
    // Ends the guard time of the first request. Without it the request made inside the reward
    // would be dropped and the second answer would find nothing to pay.
    Frames(50);
    services.OnAndroidMsg("endlessRevive");
    services.OnAndroidMsg("endlessRevive");
    EXPECT_EQ(paid, 2);
}

// The advert needs a positive toggle, no exam, and a largest unlocked column of at least toggle -
// 1. With column 0 a toggle of 1 passes (0 >= 0) and 2 does not (0 < 1); 0 and -1 mean off. The
// exam flag is asked for in every case, even when the toggle already rules the advert out.
TEST_F(MyAndroidTest, TheSingleDialogAdvertFollowsTheToggleAndTheExamFlag) {
    // Without a level catalogue the largest unlocked column is 0.
    const struct {
        int toggle;
        bool inExam;
        bool shown;
    } cases[] = {{0, false, false}, {1, false, true}, {2, false, false}, {1, true, false}, {-1, false, false}};
    MakeServices();
    auto host = AttachHost();
    for (const auto& c : cases) {
        services->m_CpAdsToggle = c.toggle;
        host->replies["isInExam"] = c.inExam;
        host->calls.clear();
        MyAndroid::ShowSingleDialogAd();
        std::vector<std::string> expected{"isInExam()"};
        if (c.shown) expected.push_back("showSingleDialogAd()");
        EXPECT_EQ(host->calls, expected) << c.toggle << " " << c.inExam;
    }
}

// Varies the column while the toggle stays at 3, so the advert starts at column 2: columns 0 and 1
// show nothing, 2 and 3 do.
TEST_F(MyAndroidTest, TheSingleDialogAdvertWaitsForTheColumnBeforeTheToggle) {
    const struct {
        int columnsUnlocked;
        bool shown;
    } cases[] = {{0, false}, {1, false}, {2, true}, {3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columnsUnlocked);
        NewSession();
        engine::GameObject* data = world->CreateObject("Data");
        // Kept inactive while it is put together, so that no component starts before its siblings
        // and the car part storage are in place.
        data->SetActive(false);
        data->AddComponent<LocalDataManager>();
        data->AddComponent<PlayfabDataManager>()->carPartStorageSO.Set(std::make_shared<CarPartStorageSO>());
        auto* levels = data->AddComponent<LevelDataManager>();
        data->SetActive(true);
        // Cleared after activation, so that levels loaded while the components start do not count.
        // The four levels added below, one for each column from 0 to 3, are then the whole
        // catalogue.
        levels->CurrentLevels.clear();
        for (int column = 0; column < 4; ++column) {
            LevelData level;
            level.Index = column;
            level.GlobalOrderNumber = column;
            level.ColumnNumber = column;
            levels->CurrentLevels.push_back(level);
        }
        OptionsHelper::SetColumnsUnlocked(c.columnsUnlocked);
        // Checks the premise first: if the catalogue did not yield this column, the advert result
        // below would say nothing about the toggle.
        ASSERT_EQ(levels->GetLargestUnlockedColumnNumber(), c.columnsUnlocked);

        MakeServices([](DonotDestroy& d) { d.m_CpAdsToggle = 3; });
        auto host = AttachHost();
        MyAndroid::ShowSingleDialogAd();
        std::vector<std::string> expected{"isInExam()"};
        if (c.shown) expected.push_back("showSingleDialogAd()");
        EXPECT_EQ(host->calls, expected);
    }
}

// The odd height shows the rounding: half of 721 is taken as 360, and 360 - 60 gives 300.
TEST_F(MyAndroidTest, TranslateYIsHalfTheScreenLessTheOffset) {
    engine::UiScreen::SetSize(1280, 721);
    EXPECT_EQ(MyAndroid::TranslateY(60), 300);
}

}  // namespace
