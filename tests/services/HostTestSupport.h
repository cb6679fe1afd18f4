#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/io/TempDataFolder.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/World.h"
#include "services/DonotDestroy.h"
#include "services/HostActivity.h"
#include "services/MyAndroid.h"
#include "support/TestSession.h"

namespace hosttest {

/// A host that records every call as "method(arg,arg)" and answers from a table.
class FakeHost final : public Common::HostActivity {
public:
    std::vector<std::string> calls;
    std::map<std::string, Common::HostReply> replies;
    std::string throwOn;

    Common::HostReply Call(const std::string& method, const std::vector<Common::HostArg>& args) override {
        std::string line = method + "(";
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (i) line += ",";
            if (const auto* s = std::get_if<std::string>(&args[i])) line += *s;
            if (const auto* n = std::get_if<int>(&args[i])) line += std::to_string(*n);
            if (const auto* l = std::get_if<long long>(&args[i])) line += std::to_string(*l) + "L";
        }
        calls.push_back(line + ")");
        if (method == throwOn) throw std::runtime_error("bridge fault");
        const auto it = replies.find(method);
        return it == replies.end() ? Common::HostReply{} : it->second;
    }
};

/// A world with the host-services object and, when asked, a fake host attached.
class HostFixture {
public:
    HostFixture() { NewSession(); }
    /// A fresh start of the game: a new world, and no host attached as in a new process.
    void NewSession() {
        session.reset();
        session = std::make_unique<app::GameSession>(test_support::TestSession{.assets = false});
        world = &session->World();
    }
    HostFixture(const HostFixture&) = delete;
    HostFixture& operator=(const HostFixture&) = delete;

    /// Creates the host-services object; `configure` runs before it wakes.
    template <class F>
    Common::DonotDestroy& MakeServices(F configure) {
        engine::GameObject* object = world->CreateObject("HostServices");
        object->SetActive(false);
        services = object->AddComponent<Common::DonotDestroy>();
        configure(*services);
        object->SetActive(true);
        return *services;
    }
    Common::DonotDestroy& MakeServices() {
        return MakeServices([](Common::DonotDestroy&) {});
    }
    std::shared_ptr<FakeHost> AttachHost() {
        host = std::make_shared<FakeHost>();
        Common::MyAndroid::SetActivity(host);
        return host;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Tick(engine::FrameLoop::HeadlessFrameSeconds);
    }

    engine::test::TempDataFolder data;
    std::unique_ptr<app::GameSession> session;
    engine::World* world = nullptr;
    Common::DonotDestroy* services = nullptr;
    std::shared_ptr<FakeHost> host;
};

}  // namespace hosttest
