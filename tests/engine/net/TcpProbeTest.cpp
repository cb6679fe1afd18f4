// The TCP connect that stands in for a ping: numeric addresses only, never
// blocking, polled to its end.
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>

#include "LoopbackHttpServer.h"
#include "TcpListener.h"
#include "engine/net/TcpProbe.h"

namespace engine {
namespace {

using State = TcpProbe::State;

// Polls once a millisecond until the probe leaves Pending. After five seconds it gives up and
// returns the state as it is, so a hanging connect shows up as a failed expectation.
State PollToEnd(TcpProbe& probe) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (probe.Poll() == State::Pending && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return probe.GetState();
}

TEST(TcpProbe, AMalformedAddressFailsAtOnce) {
    // The list covers a missing port, a host name, ports outside 1 to 65535, trailing text, IPv6
    // without complete brackets or colon, and an octet above 255.
    for (const char* address : {"", "1.2.3.4", "example.org:53", "1.2.3.4:0", "1.2.3.4:70000", "1.2.3.4:53x", "::1:53",
                                "[::1]", "[::1]53", "999.1.1.1:53"}) {
        TcpProbe probe;
        EXPECT_EQ(probe.Start(address), State::Failed) << address;
        EXPECT_NE(probe.Error().find("numeric address"), std::string::npos) << address << ": " << probe.Error();
        EXPECT_FALSE(TcpProbe::Reachable(address)) << address;
    }
}

TEST(TcpProbe, ConnectsToAListenerAndFailsOnARefusedPort) {
    test::TcpListener listener;
    TcpProbe open;
    // The result of Start() is not checked, because a loopback connect may be settled at once or
    // still be pending. The system completes the handshake although the listener never accepts.
    open.Start(listener.Address());
    EXPECT_EQ(PollToEnd(open), State::Connected);

    TcpProbe refused;
    refused.Start("127.0.0.1:" + std::to_string(test::LoopbackHttpServer::RefusingPort()));
    EXPECT_EQ(PollToEnd(refused), State::Failed);
    EXPECT_NE(refused.Error().find("refused"), std::string::npos) << refused.Error();
}

TEST(TcpProbe, AConnectThatIsNotTakenStaysPendingUntilCancelled) {
    test::TcpListener listener;
    listener.Fill();
    TcpProbe probe;
    ASSERT_EQ(probe.Start(listener.Address()), State::Pending);
    // Gives the connect time to finish if the full queue did not hold it back; an immediate poll
    // would prove little.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(probe.Poll(), State::Pending);
    probe.Cancel();
    EXPECT_EQ(probe.GetState(), State::Idle);
}

TEST(TcpProbe, LoopbackAddressesAreAlwaysReachable) {
    EXPECT_TRUE(TcpProbe::Reachable("127.0.0.1:53"));
    EXPECT_TRUE(TcpProbe::Reachable("127.8.9.10:53"));
    EXPECT_TRUE(TcpProbe::Reachable("[::1]:53"));
}

}  // namespace
}  // namespace engine
