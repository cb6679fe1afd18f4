// The rides' tests: the zone fixture with platforms, carrying zones and a
// player car the level knows, and a helper that counts a source's one-shots.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ZoneFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Quaternion.h"
#include "level_objects/MovingPlatform.h"
#include "level_objects/ParentCarZone.h"

namespace zonetest {

class RideFixture : public ZoneFixture {
protected:
    /// A platform object (the component and its trigger) with a deck to move and an end marker `travel` away.
    struct Ride {
        MovingPlatform* platform = nullptr;
        engine::Transform* deck = nullptr;
        engine::Transform* end = nullptr;
        ParentCarZone* zone = nullptr;  ///< on the deck, when asked for
    };
    Ride MakeRide(engine::Vector3 at, engine::Vector3 travel, bool withEnd = true, bool withZone = false) {
        Ride r;
        engine::GameObject* root = engine::GameObject::Create("Platform");
        root->transform().SetPosition(at);
        auto* trigger = root->AddComponent<engine::BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = {2, 2, 2};
        engine::GameObject* deck = engine::GameObject::Create("Deck");
        deck->transform().SetParent(&root->transform(), false);
        r.deck = &deck->transform();
        if (withEnd) {
            engine::GameObject* end = engine::GameObject::Create("End");
            end->transform().SetParent(&root->transform(), false);
            end->transform().SetLocalPosition(travel);
            r.end = &end->transform();
        }
        if (withZone) {
            engine::GameObject* zone = engine::GameObject::Create("CarryZone");
            zone->transform().SetParent(r.deck, false);
            auto* box = zone->AddComponent<engine::BoxCollider>();
            box->isTrigger = true;
            box->size = {4, 2, 4};
            r.zone = zone->AddComponent<ParentCarZone>();
        }
        r.platform = root->AddComponent<MovingPlatform>();
        r.platform->StartTransform = r.deck;
        r.platform->EndTransform = r.end;
        r.platform->Easing = r.platform->EasingBackward = engine::Ease::Linear;
        return r;
    }
    /// A stand-in car under a root object of its own, as a car template's instance holds a car.
    StandInCar RootedCar(bool player, engine::Vector3 at) {
        engine::GameObject* root = engine::GameObject::Create("CarRoot");
        root->transform().SetPosition(at);
        StandInCar c = Car(player, at);
        c.car->transform().SetParent(&root->transform(), true);
        return c;
    }
    /// A clip that plays far longer than any test runs.
    static std::shared_ptr<engine::AudioClip> LongClip() {
        std::string error;
        return engine::AudioClip::FromSamples(std::vector<float>(48000 * 4, 0.1f), 1, 12000, error);
    }
    /// How many one-shots of `clip` the source has under way.
    static int Plays(const engine::AudioSource* source, const std::shared_ptr<engine::AudioClip>& clip) {
        int n = 0;
        if (!source) return 0;
        for (const auto& p : source->OneShots())
            if (p.serial != 0 && p.clip == clip) ++n;
        return n;
    }
    static float AngleBetween(const engine::Quaternion& a, const engine::Quaternion& b) {
        return engine::Quaternion::Angle(a, b);
    }
    void Run() { level->gameState = GameState::Running; }
};

}  // namespace zonetest
