// The frames of a new life on the endless road, in the whole game as the
// player reaches the level: the car lost, the revive offer shown, the new car
// held, teleported, counted down and thrown on. Counted from the frame the car
// is lost, they allocate nothing but the frame that takes the offer, which makes
// the new car from its template. SIDESTUNT_TRACE_ALLOCATIONS=1 prints the call
// stack of each allocation counted.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/LevelLauncher.h"
#include "core/PlayfabDataManager.h"
#include "engine/io/TempDataFolder.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "modes/endless/EndlessGasManager.h"
#include "modes/endless/EndlessNewLife.h"
#include "modes/endless/ReviveDialog2.h"
#include "modes/endless/SpecialLevelPartsHandler.h"
#include "support/AllocationCounter.h"
#include "vehicles/CarController.h"

namespace {

constexpr double Frame = 1.0 / 60;

class EndlessNewLifeAllocationTest : public ::testing::Test {
protected:
    EndlessNewLifeAllocationTest() {
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);  // the run's warnings are not this test's
        app::GameSession::Options options;
        options.resourceDir = SIDESTUNT_RESOURCE_DIR;
        options.audio = std::nullopt;
        options.dataDir = data.Path().string();
        options.seed = 1;
        session = std::make_unique<app::GameSession>(options);
        app::LevelLauncher launcher("EndlessLevel");
        for (int i = 0; i < 1200 && session->Started() && !launcher.Done(); ++i) {
            Tick();
            if (!launcher.Update()) break;
        }
        for (int i = 0; i < 600 && !Car(); ++i) Tick();
        if (EndlessGasManager* gas = EndlessGasManager::Instance) gas->SetEnabled(false);
        if (SpecialLevelPartsHandler* parts = SpecialLevelPartsHandler::Instance) parts->placeCinematics = false;
        if (PlayfabDataManager::Instance) PlayfabDataManager::Instance->SetGems(1000);
    }
    ~EndlessNewLifeAllocationTest() override { engine::Log::SetMinimumLevel(logLevel); }

    void Tick() { session->World().Tick(Frame); }
    static CarController* Car() {
        return LevelController::Instance ? LevelController::Instance->PlayerCar.Get() : nullptr;
    }
    /// The revive offer when it shows.
    Common::ReviveDialog2* Offer() const { return session->World().FindObjectOfType<Common::ReviveDialog2>(false); }

    /// Allocations of `step` (the calls it makes and the frames it ticks), traced when asked for.
    template <class Step>
    long long Count(const Step& step) {
        const long long before = test_support::AllocationCount().load();
        test_support::TraceAllocations() = trace;
        step();
        test_support::TraceAllocations() = false;
        return test_support::AllocationCount().load() - before;
    }

    const engine::LogLevel logLevel = engine::Log::MinimumLevel();
    engine::test::TempDataFolder data;
    std::unique_ptr<app::GameSession> session;
    const bool trace = std::getenv("SIDESTUNT_TRACE_ALLOCATIONS") != nullptr;
};

TEST_F(EndlessNewLifeAllocationTest, ANewLifeAllocatesOnlyInTheFrameThatMakesTheNewCar) {
    ASSERT_NE(Car(), nullptr) << "the endless level was not reached";
    ASSERT_NE(EndlessNewLife::Instance, nullptr);
    for (int i = 0; i < 300; ++i) Tick();  // five seconds on the road
    struct Case {
        const char* revive;
        bool advert;
    };
    for (const Case c : {Case{"advert", true}, Case{"gems", false}}) {
        SCOPED_TRACE(c.revive);
        CarController* wreck = Car();
        ASSERT_NE(wreck, nullptr);
        const int lives = EndlessNewLife::Instance->newLives;
        const int gems = PlayfabDataManager::Instance->Gems();
        std::vector<std::string> allocating;
        const auto note = [&](const char* phase, int frame, long long allocations) {
            if (allocations == 0) return;
            char line[96];
            std::snprintf(line, sizeof line, "%s, frame %d: %lld allocations", phase, frame, allocations);
            allocating.push_back(line);
        };

        // The car is lost: the offer opens in that frame or soon after.
        note("the car lost", 0, Count([&] {
                 EndlessNewLife::NewLife();
                 Tick();
             }));
        int frame = 1;
        for (; frame < 120 && !Offer(); ++frame) note("waiting for the offer", frame, Count([&] { Tick(); }));
        Common::ReviveDialog2* offer = Offer();
        ASSERT_NE(offer, nullptr) << "the revive offer opened";
        for (int i = 0; i < 30; ++i, ++frame) note("the offer shown", frame, Count([&] { Tick(); }));

        // Taking it makes the new car (not counted); from the next frame on the car is held, put at the
        // new life's start, counted down and thrown on, and drives on for two seconds.
        const long long respawn = Count([&] {
            if (c.advert) {
                offer->Btn_FreeRevive();
            } else {
                offer->Btn_GemRevive();
            }
            Tick();
        });
        ++frame;
        for (int i = 0; i < 4 * 60; ++i, ++frame) note("the new life", frame, Count([&] { Tick(); }));

        CarController* car = Car();
        ASSERT_NE(car, nullptr);
        EXPECT_NE(car, wreck) << "a new car";
        EXPECT_TRUE(car->IsAlive);
        EXPECT_EQ(EndlessNewLife::Instance->newLives, lives + 1);
        if (!c.advert) {
            EXPECT_LT(PlayfabDataManager::Instance->Gems(), gems) << "the revive was paid";
        }
        const engine::Rigidbody* body = car->RB.Get();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->isKinematic) << "thrown on after the countdown";
        std::string lines;
        for (const std::string& line : allocating) lines += "\n  " + line;
        EXPECT_TRUE(allocating.empty()) << allocating.size() << " frames allocated:" << lines;
        std::printf("[ %s ] the frame taking the offer: %lld allocations\n", c.revive, respawn);
    }
}

}  // namespace
