/*
 * Runs one connectivity check at a time around a TCP probe. CheckInternet either ends at once or
 * leaves a pending probe, which Update polls until it connects, fails or runs past waitingTime.
 * The outcomes meet in EndCheck, which sets the done flag before invoking the event, so listeners
 * can already read both result flags.
 */
#include "core/InternetChecker.h"

#include "engine/net/TcpProbe.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"

InternetChecker* InternetChecker::Instance = nullptr;

InternetChecker::InternetChecker() = default;
InternetChecker::~InternetChecker() = default;

void InternetChecker::Awake() {
    Instance = this;
    CheckInternet();
}

void InternetChecker::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool InternetChecker::IsPinging() const { return ping && ping->GetState() == engine::TcpProbe::State::Pending; }

void InternetChecker::CheckInternet() {
    IsInternetCheckDone = false;
    ping.reset();
    if (pingAddress.empty() || !engine::TcpProbe::Reachable(pingAddress)) {
        InternetIsNotAvailable();
        return;
    }
    ping = std::make_unique<engine::TcpProbe>();
    pingStartTime = static_cast<float>(engine::Time::GameTime());
    // Start may settle the connect at once; Update would skip that result, since IsPinging holds
    // just for a pending probe.
    switch (ping->Start(pingAddress)) {
        case engine::TcpProbe::State::Connected:
            InternetAvailable();
            break;
        case engine::TcpProbe::State::Failed:
            engine::Log::Warning("Internet check: " + ping->Error());
            InternetIsNotAvailable();
            break;
        default:
            break;
    }
}

void InternetChecker::Update() {
    if (!IsPinging()) return;
    switch (ping->Poll()) {
        case engine::TcpProbe::State::Connected:
            InternetAvailable();
            return;
        case engine::TcpProbe::State::Failed:
            InternetIsNotAvailable();
            return;
        default:
            break;
    }
    if (static_cast<float>(engine::Time::GameTime()) - pingStartTime > waitingTime) InternetIsNotAvailable();
}

void InternetChecker::InternetAvailable() {
    HasInternetConnection = true;
    EndCheck();
}

void InternetChecker::InternetIsNotAvailable() {
    HasInternetConnection = false;
    EndCheck();
}

void InternetChecker::SetInternetCheckDone() { EndCheck(); }

void InternetChecker::EndCheck() {
    IsInternetCheckDone = true;
    // The probe goes before the event, so a listener that calls CheckInternet again keeps the new
    // probe it started.
    ping.reset();
    OnInternetCheckDone.Invoke();
}
