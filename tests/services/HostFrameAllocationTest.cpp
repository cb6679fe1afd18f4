// The host-services object runs every frame of the game and polls the HTTP
// transport there; its frames allocate nothing, before any request, while one
// waits on the server and once the last one has ended.
#include <gtest/gtest.h>
#include <string>

#include "engine/net/LoopbackHttpServer.h"
#include "services/HostTestSupport.h"
#include "support/CountingAllocator.h"

namespace {

using engine::test::LoopbackHttpServer;
using engine::test::PumpUntil;

// The state the transport is in while the frames are measured.
enum class Traffic { None, Waiting, Finished };

struct AllocationCase {
    const char* name;
    Traffic traffic;
};

class HostFrameAllocation : public ::testing::TestWithParam<AllocationCase>, public hosttest::HostFixture {};

TEST_P(HostFrameAllocation, SteadyFramesAllocateNothing) {
    MakeServices();
    // Lets the work of the first run, which may allocate, finish before counting starts.
    Frames(5);
    // Built for every case, even the one without traffic, so that its own allocations fall before
    // the count.
    LoopbackHttpServer server("{\"code\":100}", 200, LoopbackHttpServer::Mode::Held);
    bool answered = false;
    if (GetParam().traffic != Traffic::None) {
        services->HttpPost(server.Url("/release/uploadGameData"), "{}",
                           [&answered](bool, const std::string&) { answered = true; });
        // Once the server has the request, the sending is over and the measured frames do nothing
        // but wait.
        ASSERT_TRUE(PumpUntil([&] { Frames(1); }, [&] { return server.HasRequest(); }));
    }
    if (GetParam().traffic == Traffic::Finished) {
        server.Release();
        ASSERT_TRUE(PumpUntil([&] { Frames(1); }, [&] { return answered; }));
        // The frames after the callback let the finished request be cleared away outside the
        // measurement.
        Frames(5);
    }

    // The count covers everything allocated so far, so only the difference over the 120 frames
    // says anything about them.
    const long long before = test_support::AllocationCount().load();
    Frames(120);
    EXPECT_EQ(test_support::AllocationCount().load() - before, 0);
    // Shows that the case measured what it claims: exactly one request is still open when waiting
    // on the server, and none in the other two cases.
    EXPECT_EQ(services->Http().PendingCount(), GetParam().traffic == Traffic::Waiting ? 1u : 0u);
    server.Release();
}

INSTANTIATE_TEST_SUITE_P(Traffic, HostFrameAllocation,
                         ::testing::Values(AllocationCase{"NoRequestYet", Traffic::None},
                                           AllocationCase{"WaitingOnTheServer", Traffic::Waiting},
                                           AllocationCase{"AfterTheLastRequest", Traffic::Finished}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
