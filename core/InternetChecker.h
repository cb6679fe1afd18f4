#pragma once

#include <memory>
#include <string>

#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"

namespace engine {
class TcpProbe;
}

/// Whether the device is online, for a scene that places it: a check starts
/// on creation and ends with a result and OnInternetCheckDone. A TCP connect
/// to pingAddress stands in for the ping, with the ping's time-out. The
/// address is a setting and empty by default; without one a check ends at
/// once without a connection, so nothing is contacted unless a scene asks.
class InternetChecker : public engine::Behaviour {
public:
    static void Describe(engine::Fields<InternetChecker>& f) { f("pingAddress", &InternetChecker::pingAddress); }

    /// Set on creation; a later one takes over.
    static InternetChecker* Instance;
    /// Seconds of game time a connect may take.
    static constexpr float waitingTime = 5.0f;

    engine::Event<> OnInternetCheckDone;
    bool HasInternetConnection = false;
    bool IsInternetCheckDone = false;
    /// A numeric address with its port ("1.2.3.4:53", "[::1]:53"); empty: never connect.
    std::string pingAddress;
    float pingStartTime = 0;

    InternetChecker();
    ~InternetChecker() override;

    void CheckInternet();
    void InternetAvailable();
    void InternetIsNotAvailable();
    /// Ends a check without changing HasInternetConnection.
    void SetInternetCheckDone();
    /// A connect is in flight.
    bool IsPinging() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void EndCheck();

    std::unique_ptr<engine::TcpProbe> ping;
};
