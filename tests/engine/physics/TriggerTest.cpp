#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"

namespace engine::test {
namespace {

class TriggerTest : public PhysicsTest {
protected:
    // A static trigger box 2 m across at the origin, and a 1 m body coming
    // from x = -5 at 5 m/s: it overlaps from x = -1.5 to 1.5, 0.6 s, 30 steps.
    void SetUp() override {
        zone = Object("Zone")->AddComponent<BoxCollider>();
        zone->size = Vector3(2, 2, 2);
        zone->isTrigger = true;
        zoneLog = zone->gameObject().AddComponent<ContactLog>();
        car = FloatingBox("Car", Vector3(-5, 0, 0));
        carLog = car->gameObject().AddComponent<ContactLog>();
        car->SetVelocity(Vector3(5, 0, 0));
    }

    BoxCollider* zone = nullptr;
    ContactLog* zoneLog = nullptr;
    Rigidbody* car = nullptr;
    ContactLog* carLog = nullptr;
};

TEST_F(TriggerTest, ABodyPassingThroughEntersStaysAndLeavesOnce) {
    Step(100);
    for (ContactLog* log : {zoneLog, carLog}) {
        const std::string other = log == zoneLog ? "Car" : "Zone";
        EXPECT_EQ(log->Count("TriggerEnter:" + other), 1);
        EXPECT_NEAR(log->Count("TriggerStay:" + other), 30, 1);
        EXPECT_EQ(log->Count("TriggerExit:" + other), 1);
        EXPECT_EQ(log->Count("CollisionEnter:" + other), 0);
    }
    EXPECT_NEAR(car->Velocity().x, 5.0f, 1e-5f);  // a trigger does not push
}

TEST_F(TriggerTest, ChildCollidersReportToTheirObjectAndToTheirBodysObject) {
    // The car's sensor is a child trigger; its body's object hears of it too.
    GameObject* sensor = Object("Sensor", Vector3(-5, 0, 3), &car->gameObject());
    sensor->AddComponent<SphereCollider>()->isTrigger = true;
    auto* sensorLog = sensor->AddComponent<ContactLog>();
    zone->isTrigger = false;
    zone->transform().SetPosition(Vector3(0, 0, 3));
    Step(100);
    EXPECT_EQ(sensorLog->Count("TriggerEnter:Zone"), 1);
    EXPECT_EQ(carLog->Count("TriggerEnter:Zone"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerEnter:Sensor"), 1);
    EXPECT_EQ(sensorLog->Count("TriggerExit:Zone"), 1);
}

enum class Leave { Disable, Deactivate, Destroy, DestroyBody };

TEST_F(TriggerTest, LeavingTheTriggerWhileInsideStillExits) {
    const Leave ways[] = {Leave::Disable, Leave::Deactivate, Leave::Destroy, Leave::DestroyBody};
    int lane = 0;
    for (const Leave how : ways) {
        // Each case in its own lane, 10 m apart.
        const float z = 10.0f * static_cast<float>(++lane);
        auto* laneZone = Object("Zone", Vector3(0, 0, z))->AddComponent<BoxCollider>();
        laneZone->size = Vector3(2, 2, 2);
        laneZone->isTrigger = true;
        auto* log = laneZone->gameObject().AddComponent<ContactLog>();
        Rigidbody* body = FloatingBox("Car", Vector3(-5, 0, z));
        body->SetVelocity(Vector3(5, 0, 0));
        Step(45);  // at x = -0.5: inside
        ASSERT_EQ(log->Count("TriggerEnter:Car"), 1);
        switch (how) {
            case Leave::Disable:
                body->GetComponent<BoxCollider>()->enabled = false;
                break;
            case Leave::Deactivate:
                body->gameObject().SetActive(false);
                break;
            case Leave::Destroy:
                world.Destroy(body->GetComponent<BoxCollider>());
                break;
            case Leave::DestroyBody:
                world.Destroy(&body->gameObject());
                break;
        }
        Step(3);
        EXPECT_EQ(log->Count("TriggerExit:Car"), 1) << static_cast<int>(how);
        EXPECT_EQ(log->Count("TriggerEnter:Car"), 1) << static_cast<int>(how);
    }
}

/// Switches off whatever enters it, as a kill zone does.
class Swallow : public Behaviour {
protected:
    void OnTriggerEnter(Collider& other) override { other.gameObject().SetActive(false); }
};

TEST_F(TriggerTest, AnObjectSwitchedOffByTheEnterCallLeavesAtOnce) {
    zone->gameObject().AddComponent<Swallow>();
    Step(60);
    EXPECT_FALSE(car->gameObject().ActiveSelf());
    EXPECT_EQ(zoneLog->Count("TriggerEnter:Car"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerExit:Car"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerStay:Car"), 0);
    EXPECT_EQ(carLog->Count("TriggerExit:Zone"), 0);  // switched off: it hears nothing more
    EXPECT_EQ(physics.BodyCount(), 0);
}

TEST_F(TriggerTest, PairsEndedByACallLeaveTheRestOfTheStepsCallsInPlace) {
    // The car is switched off by the first zone's enter call while it and two resting boxes sit in
    // a second zone: the calls after it in that step still reach the right pairs.
    zone->gameObject().AddComponent<Swallow>();
    auto* yard = Object("Yard", Vector3(-3, 0, 0))->AddComponent<BoxCollider>();
    yard->size = Vector3(6, 2, 6);
    yard->isTrigger = true;
    auto* yardLog = yard->gameObject().AddComponent<ContactLog>();
    std::vector<ContactLog*> parked;
    for (const float z : {1.5f, -1.5f}) {
        parked.push_back(FloatingBox("Parked", Vector3(-3, 0, z))->gameObject().AddComponent<ContactLog>());
    }
    constexpr int Steps = 60;
    Step(Steps);
    EXPECT_FALSE(car->gameObject().ActiveSelf());
    EXPECT_EQ(yardLog->Count("TriggerExit:Car"), 1);
    EXPECT_EQ(yardLog->Count("TriggerExit:Parked"), 0);
    for (const ContactLog* log : parked) {
        EXPECT_EQ(log->Count("TriggerEnter:Yard"), 1);
        EXPECT_EQ(log->Count("TriggerStay:Yard"), Steps - 1);
    }
    EXPECT_EQ(physics.BodyCount(), 2);
}

TEST_F(TriggerTest, TwoStaticCollidersNeverReport) {
    auto* wall = Object("Wall", Vector3(0.5f, 0, 0))->AddComponent<BoxCollider>();
    auto* wallLog = wall->gameObject().AddComponent<ContactLog>();
    Step(5);
    EXPECT_TRUE(wallLog->counts.empty());
    EXPECT_EQ(zoneLog->Count("TriggerEnter:Wall"), 0);
}

TEST_F(TriggerTest, DisabledBehavioursHearNothing) {
    carLog->SetEnabled(false);
    Step(100);
    EXPECT_TRUE(carLog->counts.empty());
    EXPECT_EQ(zoneLog->Count("TriggerExit:Car"), 1);
}

// A level's kinematic builds stand still inside big zones for a whole run: what they
// touch is not worked out again every step, yet every step still reports it, and
// whatever changes (the build moves, a zone appears or moves, layers) is seen at once.
TEST_F(TriggerTest, AKinematicBuildAtRestInAZoneReportsEveryStepAndSeesEveryChange) {
    car->gameObject().SetActive(false);
    zone->size = Vector3(10, 10, 10);
    GameObject* build = Object("Build");
    build->AddComponent<Rigidbody>()->isKinematic = true;
    for (int i = 0; i < 3; ++i)
        Object("Part", Vector3(static_cast<float>(i) - 1, 0, 0), build)->AddComponent<BoxCollider>();
    Step(30);
    EXPECT_EQ(zoneLog->Count("TriggerEnter:Part"), 3);
    const int stays = zoneLog->Count("TriggerStay:Part");
    Step(20);
    EXPECT_EQ(zoneLog->Count("TriggerStay:Part") - stays, 3 * 20);

    // A zone that appears over the build, and one moved over it by code.
    auto* late = Object("Late", Vector3(0, 0, 0))->AddComponent<BoxCollider>();
    late->isTrigger = true;
    late->size = Vector3(0.5f, 0.5f, 0.5f);  // inside the middle part only
    auto* lateLog = late->gameObject().AddComponent<ContactLog>();
    auto* moved = Object("Moved", Vector3(0, 0, 40))->AddComponent<BoxCollider>();
    moved->isTrigger = true;
    moved->size = Vector3(0.5f, 0.5f, 0.5f);
    auto* movedLog = moved->gameObject().AddComponent<ContactLog>();
    Step(5);
    EXPECT_EQ(lateLog->Count("TriggerEnter:Part"), 1);
    EXPECT_EQ(lateLog->Count("TriggerStay:Part"), 4);  // the first step is its enter
    EXPECT_EQ(movedLog->Count("TriggerEnter:Part"), 0);
    moved->transform().SetPosition(Vector3(1, 0, 0));
    Step(5);
    EXPECT_EQ(movedLog->Count("TriggerEnter:Part"), 1);

    // Layers turned off and on again: the build leaves and comes back.
    build->SetLayer(9);
    for (Transform* child :
         {build->transform().GetChild(0), build->transform().GetChild(1), build->transform().GetChild(2)})
        child->gameObject().SetLayer(9);
    Step(2);
    physics.IgnoreLayerCollision(0, 9, true);
    Step(2);
    EXPECT_EQ(zoneLog->Count("TriggerExit:Part"), 3);
    EXPECT_EQ(lateLog->Count("TriggerExit:Part"), 1);
    physics.IgnoreLayerCollision(0, 9, false);
    Step(2);
    EXPECT_EQ(zoneLog->Count("TriggerEnter:Part"), 3 + 3);
    EXPECT_EQ(lateLog->Count("TriggerEnter:Part"), 2);

    // Moved out by code: it leaves every zone.
    build->transform().SetPosition(Vector3(100, 0, 0));
    Step(2);
    EXPECT_EQ(zoneLog->Count("TriggerExit:Part"), 3 + 3);
    EXPECT_EQ(lateLog->Count("TriggerExit:Part"), 2);
    EXPECT_EQ(movedLog->Count("TriggerEnter:Part"), 2);
    EXPECT_EQ(movedLog->Count("TriggerExit:Part"), 2);
}

// A level's coins spin over its kinematic builds every step. A sphere turned about its centre
// touches what it touched and is not worked out again; anything else that changes it is seen at
// the step it happens, also when it ends up only a hair's breadth away (its bounds still meet).
TEST_F(TriggerTest, ASpinningSphereOverAKinematicBuildLeavesAtTheStepItReallyChanges) {
    enum class Change { None, Moved, Shrunk, TurnedOver };
    struct Case {
        const char* what;
        Change change;
        float drop;  // the ball's centre below its object, which is 1 m above the build's top
        int exits;
    };
    // The part's top is at y = 0.5; the ball, 0.5 m across, dips into it by 0.1 m (0.03 m turned over
    // about its object, off its centre). Each change leaves a gap of 0.03 m.
    const Case cases[] = {
        {"spinning only", Change::None, 0.1f, 0},
        {"moved up", Change::Moved, 0.1f, 1},
        {"shrunk", Change::Shrunk, 0.1f, 1},
        {"turned over about its object", Change::TurnedOver, 0.03f, 1},
    };
    car->gameObject().SetActive(false);
    float z = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        z += 10;
        GameObject* build = Object("Build", Vector3(0, 0, z));
        build->AddComponent<Rigidbody>()->isKinematic = true;
        Object("Part", Vector3(0, 0, z), build)->AddComponent<BoxCollider>();
        auto* coin = Object("Coin", Vector3(0, 1, z))->AddComponent<SphereCollider>();
        coin->isTrigger = true;
        coin->center = Vector3(0, -c.drop, 0);
        auto* log = coin->gameObject().AddComponent<ContactLog>();
        const auto spin = [&](int steps) {
            for (int k = 0; k < steps; ++k) {
                coin->transform().Rotate(Vector3(0, 7, 0));
                Step();
            }
        };
        spin(10);
        EXPECT_EQ(log->Count("TriggerEnter:Part"), 1);
        EXPECT_EQ(log->Count("TriggerStay:Part"), 9);
        switch (c.change) {
            case Change::None:
                break;
            case Change::Moved:
                coin->transform().SetPosition(Vector3(0, 1.13f, z));
                break;
            case Change::Shrunk:
                coin->radius = 0.37f;
                break;
            case Change::TurnedOver:
                coin->transform().Rotate(Vector3(180, 0, 0));
                break;
        }
        spin(1);
        EXPECT_EQ(log->Count("TriggerExit:Part"), c.exits) << "at the step of the change";
        spin(10);
        EXPECT_EQ(log->Count("TriggerExit:Part"), c.exits);
        EXPECT_EQ(log->Count("TriggerStay:Part"), c.exits ? 9 : 20);
        build->SetActive(false);
        coin->gameObject().SetActive(false);
    }
}

// The zone's pairs with a build at rest are taken from the last step rather than read again; a car
// crossing the zone meanwhile makes and drops manifolds among them. Whatever changes the build or
// the zone still ends or makes its pairs at the step it happens, and only those.
TEST_F(TriggerTest, ABuildAtRestInAZoneAnswersEachChangeAtItsStep) {
    struct Scene {
        GameObject* build;
        std::vector<BoxCollider*> parts;
        BoxCollider* zone;
        float z;
    };
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        std::vector<std::string> exits, enters;  // at the step after the change
    };
    const Case cases[] = {
        {"nothing", [](Scene&) {}, {}, {}},
        {"a part moved out", [](Scene& s) { s.parts[0]->transform().SetLocalPosition(Vector3(0, 20, 0)); }, {"P0"}, {}},
        {"a part switched off", [](Scene& s) { s.parts[1]->enabled = false; }, {"P1"}, {}},
        {"a part added",
         [this](Scene& s) { Object("P4", Vector3(0, 0, s.z), s.build)->AddComponent<BoxCollider>(); },
         {},
         {"P4"}},
        {"the zone narrowed", [](Scene& s) { s.zone->size = Vector3(3, 4, 4); }, {"P0", "P3"}, {}},
        {"the build moved away",
         [](Scene& s) { s.build->transform().SetPosition(Vector3(0, 40, 0)); },
         {"P0", "P1", "P2", "P3"},
         {}},
    };
    car->gameObject().SetActive(false);
    zone->gameObject().SetActive(false);
    float z = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        z += 30;
        Scene scene;
        scene.z = z;
        scene.zone = Object("Zone", Vector3(0, 0, z))->AddComponent<BoxCollider>();
        scene.zone->isTrigger = true;
        scene.zone->size = Vector3(10, 4, 4);
        auto* log = scene.zone->gameObject().AddComponent<ContactLog>();
        scene.build = Object("Build", Vector3(0, 0, z));
        scene.build->AddComponent<Rigidbody>()->isKinematic = true;
        for (int i = 0; i < 4; ++i) {
            const Vector3 at(static_cast<float>(2 * i - 3), 0, z);
            scene.parts.push_back(Object("P" + std::to_string(i), at, scene.build)->AddComponent<BoxCollider>());
        }
        // Above the parts, through the zone.
        Rigidbody* crossing = FloatingBox("Crossing", Vector3(-8, 1.5f, z));
        crossing->SetVelocity(Vector3(5, 0, 0));
        Step(40);  // the crossing car is inside the zone from about step 25
        for (int i = 0; i < 4; ++i) EXPECT_EQ(log->Count("TriggerEnter:P" + std::to_string(i)), 1);
        const auto before = log->counts;
        c.change(scene);
        Step();
        for (int i = 0; i < 5; ++i) {
            const std::string part = "P" + std::to_string(i);
            const auto count = [&](const std::map<std::string, int>& counts, const std::string& what) {
                const auto it = counts.find(what + ":" + part);
                return it == counts.end() ? 0 : it->second;
            };
            const bool exits = std::count(c.exits.begin(), c.exits.end(), part) > 0;
            const bool enters = std::count(c.enters.begin(), c.enters.end(), part) > 0;
            EXPECT_EQ(count(log->counts, "TriggerExit") - count(before, "TriggerExit"), exits ? 1 : 0) << part;
            EXPECT_EQ(count(log->counts, "TriggerEnter") - count(before, "TriggerEnter"), enters ? 1 : 0) << part;
        }
        EXPECT_EQ(log->Count("TriggerEnter:Crossing"), 1);
        Step(10);
        EXPECT_EQ(log->Count("TriggerExit:P0"), std::count(c.exits.begin(), c.exits.end(), "P0"));
        scene.build->SetActive(false);
        scene.zone->gameObject().SetActive(false);
        crossing->gameObject().SetActive(false);
    }
}

/// Notes the order of the trigger stays its object hears, one line per step.
class StayOrder : public Behaviour {
public:
    std::vector<std::string> steps;

protected:
    void FixedUpdate() override { steps.emplace_back(); }
    void OnTriggerStay(Collider& other) override {
        if (!steps.empty()) steps.back() += other.gameObject().Name() + " ";
    }
};

// A zone swept across a kinematic build by code makes and ends pairs every step, in the order of
// the parts' places, not of their colliders: Bullet hands over its manifolds in a changing order, yet
// the calls come in one order, the pairs'.
TEST_F(TriggerTest, PairsChangingEveryStepStillReportInPairOrder) {
    car->gameObject().SetActive(false);
    GameObject* build = Object("Build");
    build->AddComponent<Rigidbody>()->isKinematic = true;
    for (int i = 0; i < 6; ++i) {
        // Made against their order along x: P0 at -4, P5 at -2.5, ... P1 at 3.5.
        const float x = static_cast<float>((i * 5) % 6) * 1.5f - 4;
        Object("P" + std::to_string(i), Vector3(x, 0, 20), build)->AddComponent<BoxCollider>();
    }
    auto* sweep = Object("Sweep", Vector3(-7, 0, 20))->AddComponent<BoxCollider>();
    sweep->isTrigger = true;
    sweep->size = Vector3(3.5f, 0.8f, 0.8f);
    auto* order = sweep->gameObject().AddComponent<StayOrder>();
    std::size_t crowded = 0;
    for (int k = 0; k < 50; ++k) {
        sweep->transform().SetPosition(Vector3(-7 + 0.25f * static_cast<float>(k), 0, 20));
        Step();
        const std::string& seen = order->steps.back();
        if (std::count(seen.begin(), seen.end(), ' ') >= 2) ++crowded;
        // The parts' numbers rise within a step's calls.
        for (std::size_t at = seen.find('P'); at != std::string::npos;) {
            const std::size_t next = seen.find('P', at + 1);
            if (next != std::string::npos) {
                EXPECT_LT(seen[at + 1], seen[next + 1]) << "step " << k << ": " << seen;
            }
            at = next;
        }
    }
    EXPECT_GT(crowded, 10u);  // the sweep did rest in several parts at once
}

/// Notes every trigger call its object hears, one list per step: "+name", "name" or "-name".
class CallOrder : public Behaviour {
public:
    std::vector<std::vector<std::string>> steps;

protected:
    void FixedUpdate() override { steps.emplace_back(); }
    void Note(const char* sign, const Collider& other) {
        if (!steps.empty()) steps.back().push_back(sign + other.gameObject().Name());
    }
    void OnTriggerEnter(Collider& other) override { Note("+", other); }
    void OnTriggerStay(Collider& other) override { Note("", other); }
    void OnTriggerExit(Collider& other) override { Note("-", other); }
};

// A build at rest in a zone keeps its pairs from step to step without reading them; a body crossing
// the zone, made between the build's parts, is read each step. Its calls and those of a part switched
// off or added meanwhile come among the resting ones in the one pair order, every step.
TEST_F(TriggerTest, RestingAndCrossingPairsReportInOnePairOrder) {
    car->gameObject().SetActive(false);
    zone->size = Vector3(10, 4, 4);
    auto* order = zone->gameObject().AddComponent<CallOrder>();
    GameObject* build = Object("Build");
    build->AddComponent<Rigidbody>()->isKinematic = true;
    const auto part = [&](const std::string& name, float x) {
        return Object(name, Vector3(x, 0, 0), build)->AddComponent<BoxCollider>();
    };
    part("P0", -3);
    BoxCollider* p1 = part("P1", -1);
    Rigidbody* crossing = FloatingBox("C", Vector3(-8, 1.5f, 0));
    crossing->SetVelocity(Vector3(5, 0, 0));
    part("P2", 1);
    part("P3", 3);
    for (int k = 0; k < 200; ++k) {
        if (k == 70) p1->enabled = false;
        if (k == 100) part("P4", 2);
        Step();
    }
    const auto named = [](const std::string& call) { return call[0] == '+' || call[0] == '-' ? call.substr(1) : call; };
    std::map<std::string, int> enters, exits;
    std::set<std::pair<std::string, std::string>> before;  // (x, y): x was called before y in a step
    bool crossingAmongParts = false;
    for (const std::vector<std::string>& step : order->steps) {
        for (std::size_t i = 0; i < step.size(); ++i) {
            if (step[i][0] == '+') ++enters[named(step[i])];
            if (step[i][0] == '-') ++exits[named(step[i])];
            for (std::size_t j = i + 1; j < step.size(); ++j) before.insert({named(step[i]), named(step[j])});
            if (named(step[i]) == "C" && i > 0 && i + 1 < step.size()) crossingAmongParts = true;
        }
    }
    for (const auto& [x, y] : before) EXPECT_FALSE(before.count({y, x})) << x << " and " << y << " swapped";
    EXPECT_TRUE(crossingAmongParts);
    const std::map<std::string, int> wantEnters = {{"C", 1}, {"P0", 1}, {"P1", 1}, {"P2", 1}, {"P3", 1}, {"P4", 1}};
    const std::map<std::string, int> wantExits = {{"C", 1}, {"P1", 1}};
    EXPECT_EQ(enters, wantEnters);
    EXPECT_EQ(exits, wantExits);
    // The parts left in the zone hear a call every step.
    for (std::size_t k = 2; k < order->steps.size(); ++k) {
        EXPECT_EQ(std::count(order->steps[k].begin(), order->steps[k].end(), "P0"), 1) << "step " << k;
    }
}

// A capsule body 2 m long crossing a trigger box at 0.1 m a step, the box changed on the way. Deep
// inside, the box's pair is not worked out again; every enter and exit must still come at the step
// the shapes start or stop to overlap (a step sees where the capsule was before it).
TEST_F(TriggerTest, ACapsuleDeepInABoxEntersAndLeavesAtTheStepsItOverlaps) {
    enum class Change { None, Shrink, Grow, Move, Turn };
    struct Case {
        const char* name;
        float side;  // the capsule's lane off the box's centre line
        Vector3 size;
        Change change;
        int at;  // the change comes after this many steps
        std::vector<int> enters, exits;
    };
    const Case cases[] = {
        {"through", 0, Vector3(10, 4, 4), Change::None, 0, {42}, {162}},
        {"along its side face", 2, Vector3(10, 4, 4), Change::None, 0, {42}, {162}},
        {"shrunk around it", 0, Vector3(10, 4, 4), Change::Shrink, 80, {42, 87}, {81, 117}},
        {"grown to it", 0, Vector3(1, 4, 4), Change::Grow, 60, {61}, {162}},
        {"moved away", 0, Vector3(10, 4, 4), Change::Move, 80, {42}, {81}},
        {"turned", 0, Vector3(10, 4, 4), Change::Turn, 60, {42, 72}, {61, 132}},
    };
    int lane = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float z = 20.0f * static_cast<float>(++lane);
        auto* box = Object("Box", Vector3(0, 0, z))->AddComponent<BoxCollider>();
        box->size = c.size;
        box->isTrigger = true;
        auto* log = box->gameObject().AddComponent<ContactLog>();
        GameObject* go = Object("Capsule", Vector3(-10.05f, 0, z + c.side));
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->direction = 0;
        auto* body = go->AddComponent<Rigidbody>();
        body->useGravity = false;
        body->drag = 0;
        body->SetVelocity(Vector3(5, 0, 0));
        std::vector<int> enters, exits;
        for (int step = 1; step <= 200; ++step) {
            if (step == c.at + 1) {
                switch (c.change) {
                    case Change::None:
                        break;
                    case Change::Shrink:
                        box->size = Vector3(1, 4, 4);
                        break;
                    case Change::Grow:
                        box->size = Vector3(10, 4, 4);
                        break;
                    case Change::Move:
                        box->transform().SetPosition(Vector3(0, 20, z));
                        break;
                    case Change::Turn:
                        box->transform().SetLocalEulerAngles(Vector3(0, 90, 0));
                        break;
                }
            }
            const int entered = log->Count("TriggerEnter:Capsule");
            const int left = log->Count("TriggerExit:Capsule");
            Step();
            if (log->Count("TriggerEnter:Capsule") > entered) enters.push_back(step);
            if (log->Count("TriggerExit:Capsule") > left) exits.push_back(step);
        }
        EXPECT_EQ(enters, c.enters);
        EXPECT_EQ(exits, c.exits);
        world.Destroy(&box->gameObject());
        world.Destroy(go);
    }
}

}  // namespace
}  // namespace engine::test
