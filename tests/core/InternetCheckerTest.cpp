// The online check: without an address it ends at once without a
// connection; a TCP connect decides otherwise, with five seconds of game
// time allowed.
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "core/InternetChecker.h"
#include "engine/net/LoopbackHttpServer.h"
#include "engine/net/TcpListener.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Subscription.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "support/TestSession.h"

namespace {

// Puts a checker into a session's world and counts its event in `done`, so that the tests can show
// each check reports exactly once. Game time advances only through Frames.
class InternetCheckerTest : public ::testing::Test {
protected:
    /// A checker for `address`; its check starts as it is made.
    InternetChecker& Make(const std::string& address) {
        engine::GameObject* object = world.CreateObject("InternetChecker");
        // Inactive until the address and the subscription are in place, because activation starts
        // the check. With an empty address it ends right there, and a later subscriber would miss
        // the event.
        object->SetActive(false);
        auto* checker = object->AddComponent<InternetChecker>();
        checker->pingAddress = address;
        subscription = checker->OnInternetCheckDone.Add([this] { ++done; });
        object->SetActive(true);
        return *checker;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(engine::FrameLoop::HeadlessFrameSeconds);
    }

    // The order matters: `world` is bound to the session above it, and `subscription`, declared
    // last, is destroyed first, while `done` and the session still exist.
    app::GameSession session{test_support::TestSession{.assets = false}};
    engine::World& world = session.World();
    int done = 0;
    engine::Subscription subscription;
};

TEST_F(InternetCheckerTest, WithoutAnAddressTheCheckEndsAtOnceOffline) {
    InternetChecker& checker = Make("");
    EXPECT_TRUE(checker.IsInternetCheckDone);
    EXPECT_FALSE(checker.HasInternetConnection);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(checker.IsPinging());
    EXPECT_EQ(InternetChecker::Instance, &checker);
}

TEST_F(InternetCheckerTest, AConnectionThatOpensMeansOnline) {
    engine::test::TcpListener listener;
    InternetChecker& checker = Make(listener.Address());
    // The connection opens in real time, not game time, so frames are run until the result shows
    // up.
    ASSERT_TRUE(engine::test::PumpUntil([&] { Frames(1); }, [&] { return checker.IsInternetCheckDone; }));
    EXPECT_TRUE(checker.HasInternetConnection);
    EXPECT_EQ(done, 1);
}

TEST_F(InternetCheckerTest, ARefusedConnectionMeansOffline) {
    InternetChecker& checker = Make("127.0.0.1:" + std::to_string(engine::test::LoopbackHttpServer::RefusingPort()));
    ASSERT_TRUE(engine::test::PumpUntil([&] { Frames(1); }, [&] { return checker.IsInternetCheckDone; }));
    EXPECT_FALSE(checker.HasInternetConnection);
    EXPECT_EQ(done, 1);
}

TEST_F(InternetCheckerTest, AConnectWithoutAnswerCountsAsOfflineAfterFiveSecondsOfGameTime) {
    engine::test::TcpListener listener;
    // Once filled, the listener leaves a new connect pending, so only the time limit can end the
    // check.
    listener.Fill();
    InternetChecker& checker = Make(listener.Address());
    ASSERT_TRUE(checker.IsPinging());
    // At 60 frames a second, 298 frames are about 4.97 s, and the four below make 302, about 5.03
    // s. Two frames on either side absorb rounding in the summed time.
    Frames(60 * 5 - 2);
    EXPECT_FALSE(checker.IsInternetCheckDone) << "at " << engine::Time::GameTime() << " s";
    Frames(4);
    EXPECT_TRUE(checker.IsInternetCheckDone);
    EXPECT_FALSE(checker.HasInternetConnection);
    EXPECT_EQ(done, 1);
    // A new check starts from scratch and can end online.
    checker.pingAddress = "";
    // The empty address ends this check inside the call, so the count reaches 2 without another
    // frame.
    checker.CheckInternet();
    EXPECT_EQ(done, 2);
}

}  // namespace
