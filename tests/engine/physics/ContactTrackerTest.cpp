#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"

namespace engine::test {
namespace {

std::string Bits(float v) { return std::to_string(std::bit_cast<std::uint32_t>(v)); }
std::string Bits(const Vector3& v) { return Bits(v.x) + "," + Bits(v.y) + "," + Bits(v.z) + " "; }

/// Writes every contact call its object hears to a shared log, collisions with all their data,
/// and may act on a stay call as a game's zone would.
class Recorder : public Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    std::function<void(Collider& other)> onStay;

protected:
    void Note(const std::string& what, const Collider& other) {
        log->push_back(gameObject().Name() + " " + what + " " + other.gameObject().Name());
    }
    void Note(const std::string& what, const Collision& c) {
        std::string line = gameObject().Name() + " " + what + " " + c.collider->gameObject().Name() + " v" +
                           Bits(c.relativeVelocity) + "j" + Bits(c.impulse);
        for (const ContactPoint& p : c.contacts) {
            line += "p" + Bits(p.point) + "n" + Bits(p.normal) + "s" + Bits(p.separation) + " " +
                    p.thisCollider->gameObject().Name() + "/" + p.otherCollider->gameObject().Name();
        }
        log->push_back(line);
    }
    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override {
        Note("TriggerStay", other);
        if (onStay) onStay(other);
    }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override { Note("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c); }
};

/// Hears only where pairs begin and end: its stays are passed over.
class EdgeRecorder : public Behaviour {
public:
    std::vector<std::string>* log = nullptr;

protected:
    void OnTriggerEnter(Collider& other) override { log->push_back("Hush TriggerEnter " + other.gameObject().Name()); }
    void OnTriggerExit(Collider& other) override { log->push_back("Hush TriggerExit " + other.gameObject().Name()); }
};

/// A zone over a kinematic build at rest, and a crate resting on the ground inside it: the build's
/// pairs carry on from step to step, the crate's are read every step, at the same keys.
struct Scene {
    World world;
    PhysicsWorld physics{world};
    std::vector<std::string> log;
    GameObject* build = nullptr;
    std::vector<GameObject*> parts;
    Rigidbody* crate = nullptr;
    BoxCollider* zone = nullptr;
    Recorder* zoneLog = nullptr;
    bool touchBuild = false;  // set the build where it is before each step: every pair is read again

    GameObject* Object(const std::string& name, const Vector3& at, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform().SetParent(&parent->transform(), false);
        go->transform().SetPosition(at);
        return go;
    }
    Rigidbody* Crate(const std::string& name, const Vector3& at) {
        GameObject* go = Object(name, at);
        go->AddComponent<BoxCollider>();
        go->AddComponent<Recorder>()->log = &log;
        return go->AddComponent<Rigidbody>();
    }

    explicit Scene(bool touch) : touchBuild(touch) {
        world.MakeCurrent();
        Object("Ground", Vector3(0, -0.5f, 0))->AddComponent<BoxCollider>()->size = Vector3(40, 1, 40);
        zone = Object("Zone", Vector3(0, 1, 0))->AddComponent<BoxCollider>();
        zone->size = Vector3(12, 4, 12);
        zone->isTrigger = true;
        zoneLog = zone->gameObject().AddComponent<Recorder>();
        zoneLog->log = &log;
        auto* hush = Object("Hush", Vector3(-3, 1, 0))->AddComponent<BoxCollider>();
        hush->size = Vector3(6, 4, 6);
        hush->isTrigger = true;
        hush->gameObject().AddComponent<EdgeRecorder>()->log = &log;
        build = Object("Build", Vector3(-3, 1, 0));
        build->AddComponent<Rigidbody>()->isKinematic = true;
        for (int i = 0; i < 4; ++i) {
            const Vector3 at(static_cast<float>(i) - 5, 1, static_cast<float>(i % 2));
            GameObject* part = Object("P" + std::to_string(i), at, build);
            part->AddComponent<BoxCollider>();
            parts.push_back(part);
        }
        crate = Crate("Crate", Vector3(3, 0.5f, 0));
    }

    void Step() {
        world.MakeCurrent();
        if (touchBuild) build->transform().SetPosition(build->transform().Position());
        log.push_back("step");
        world.Tick(0.02f);  // one fixed step
    }
};

// A step mostly finds the same pairs as the last: the build's carried, the crate's read again. Each
// change below (a pair starts, ends, changes its points, or is ended by a call amid the step's calls)
// must give every call, in the same order and with the same data, as reading all pairs again does.
TEST(ContactTrackerTest, CarriedAndReadPairsCallAsReadingEveryPairDoes) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        const char* heard;  // a call the change must lead to
    };
    const Case cases[] = {
        {"all at rest", [](Scene&) {}, "Zone TriggerStay P2"},
        {"the crate slides", [](Scene& s) { s.crate->SetVelocity(Vector3(2, 0, 0)); }, "Crate CollisionStay Ground"},
        {"the crate lifted out", [](Scene& s) { s.crate->transform().SetPosition(Vector3(3, 20, 0)); },
         "Zone TriggerExit Crate"},
        {"a crate dropped in", [](Scene& s) { s.Crate("Drop", Vector3(1, 2, 3)); }, "Drop CollisionEnter Ground"},
        {"the crate made a trigger", [](Scene& s) { s.crate->GetComponent<BoxCollider>()->isTrigger = true; },
         "Crate TriggerEnter Ground"},
        {"the zone shrunk off a part", [](Scene& s) { s.zone->size = Vector3(8, 4, 12); }, "Zone TriggerExit P0"},
        {"a part switched off by a call",
         [](Scene& s) {
             s.zoneLog->onStay = [&s](Collider& other) {
                 if (other.gameObject().Name() == "P1") s.parts[1]->SetActive(false);
             };
         },
         "Zone TriggerExit P1"},
        {"the crate switched off by a call",
         [](Scene& s) {
             s.zoneLog->onStay = [&s](Collider& other) {
                 if (other.gameObject().Name() == "P0") s.crate->gameObject().SetActive(false);
             };
         },
         "Zone TriggerExit Crate"},
    };
    constexpr int Before = 40, After = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto carried = std::make_unique<Scene>(false);
        auto read = std::make_unique<Scene>(true);
        std::size_t changedAt = 0;
        for (int k = 0; k < Before + After; ++k) {
            if (k == Before) {
                changedAt = carried->log.size();
                for (Scene* s : {carried.get(), read.get()}) {
                    s->world.MakeCurrent();
                    c.change(*s);
                }
            }
            carried->Step();
            read->Step();
        }
        ASSERT_EQ(carried->log.size(), read->log.size());
        for (std::size_t i = 0; i < carried->log.size(); ++i) ASSERT_EQ(carried->log[i], read->log[i]) << "line " << i;
        const auto heard = [&](const std::string& call, std::size_t from) {
            return std::any_of(carried->log.begin() + static_cast<std::ptrdiff_t>(from), carried->log.end(),
                               [&](const std::string& line) { return line.starts_with(call); });
        };
        EXPECT_TRUE(heard(c.heard, changedAt));
        EXPECT_TRUE(heard("Hush TriggerEnter P3", 0));
    }
}

}  // namespace
}  // namespace engine::test
