#pragma once

// A world with what the login needs and nothing more: the host-services
// object (no host), the dialog host and the login gate pointed at a server
// the test runs. The session's end puts the server settings back.
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "engine/data/AssetDatabase.h"
#include "engine/io/TempDataFolder.h"
#include "engine/net/LoopbackHttpServer.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "services/DonotDestroy.h"
#include "services/NetChecker.h"
#include "support/TestSession.h"
#include "ui/DialogMgr.h"

namespace onlinetest {

/// Short enough for a test, long enough for a loaded machine to answer on the loopback.
constexpr int kTimeOutMs = 1500;

class OnlineFixture {
public:
    OnlineFixture() { NewSession(); }
    OnlineFixture(const OnlineFixture&) = delete;
    OnlineFixture& operator=(const OnlineFixture&) = delete;

    void NewSession() {
        session.reset();
        session = std::make_unique<app::GameSession>(test_support::TestSession{});
        world = &session->World();
    }
    /// The host-services object, the dialog host and a login gate for `url` that logs in when it first runs.
    Common::NetChecker& MakeGate(const std::string& url) {
        Common::NetChecker::Configured = {url, kTimeOutMs, kTimeOutMs};
        engine::GameObject* services = world->CreateObject("HostServices");
        services->SetActive(false);
        services->AddComponent<Common::DonotDestroy>()->m_IgnoreAndroid = true;
        Common::NetChecker* gate = services->AddComponent<Common::NetChecker>();
        services->SetActive(true);
        std::string error;
        if (auto host = session->Assets()->Load<engine::Template>("templates/ui/DialogHost", error))
            world->Instantiate(*host);
        return *gate;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Tick(engine::FrameLoop::HeadlessFrameSeconds);
    }
    /// Frames until `done` holds (false when it never did within a bound of real time).
    template <class Done>
    bool RunUntil(Done done) {
        return engine::test::PumpUntil([&] { Frames(1); }, done);
    }
    /// The dialogs open under the dialog host, by template name.
    static std::vector<std::string> Dialogs() {
        std::vector<std::string> names;
        if (!Common::DialogMgr::instance) return names;
        const engine::Transform& t = Common::DialogMgr::instance->transform();
        for (int i = 0; i < t.ChildCount(); ++i) {
            std::string name = t.GetChild(i)->gameObject().Name();
            if (name.ends_with("(Clone)")) name.resize(name.size() - 7);
            names.push_back(name);
        }
        return names;
    }
    static bool Open(const std::string& dialog) {
        for (const std::string& d : Dialogs())
            if (d == dialog) return true;
        return false;
    }

    engine::test::TempDataFolder data;
    std::unique_ptr<app::GameSession> session;
    engine::World* world = nullptr;
};

}  // namespace onlinetest
