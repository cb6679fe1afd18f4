// The host-services object runs every frame of the game; with no request in
// flight its frame allocates nothing.
#include <gtest/gtest.h>

#include "services/HostTestSupport.h"
#include "support/CountingAllocator.h"

namespace {

TEST(HostFrameAllocationTest, SteadyFramesAllocateNothing) {
    hosttest::HostFixture fixture;
    fixture.MakeServices();
    fixture.Frames(5);
    const long long before = test_support::AllocationCount().load();
    fixture.Frames(120);
    EXPECT_EQ(test_support::AllocationCount().load() - before, 0);
}

}  // namespace
