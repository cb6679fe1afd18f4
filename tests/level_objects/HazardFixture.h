// The zones' bare level with an effect pool that only counts what it is
// asked for, and a sound controller whose plays can be counted.
#pragma once

#include <vector>

#include "ZoneFixture.h"
#include "core/SoundController.h"
#include "engine/graphics/MeshFilter.h"
#include "level_objects/ObjectPool.h"

namespace zonetest {

class CountingPool : public ObjectPool {
public:
    enum Kind { Explosion, Explosion2, Sparks, Planks, Crash, Rocks };
    struct Call {
        Kind kind;
        engine::Vector3 at;
        float scale;
        double time;
    };
    std::vector<Call> calls;

    int Count(Kind kind) const {
        int n = 0;
        for (const Call& c : calls) n += c.kind == kind;
        return n;
    }
    void SetExplosion(engine::Vector3 p, float s) override { calls.push_back({Explosion, p, s, Now()}); }
    void SetExplosion2(engine::Vector3 p, float s) override { calls.push_back({Explosion2, p, s, Now()}); }
    void SetSparks(engine::Vector3 p) override { calls.push_back({Sparks, p, 1, Now()}); }
    void SetPlankBreaks(engine::Vector3 p, float s, bool) override { calls.push_back({Planks, p, s, Now()}); }
    void SetCrashBreaks(engine::Vector3 p, float s, bool) override { calls.push_back({Crash, p, s, Now()}); }
    void SetRockBreaks(engine::Vector3 p) override { calls.push_back({Rocks, p, 1, Now()}); }

private:
    static double Now() { return engine::Time::GameTime(); }
};

class HazardFixture : public ZoneFixture {
protected:
    HazardFixture() {
        // A run under way: a player car may die.
        level->gameResult = GameResult::Tie;
        level->gameState = GameState::Running;
        pool = engine::GameObject::Create("Pool")->AddComponent<CountingPool>();
        engine::GameObject* audio = engine::GameObject::Create("Sound");
        audio->SetActive(false);
        sound = audio->AddComponent<SoundController>();
        sound->CrashSounds.resize(3);
        audio->SetActive(true);
    }
    /// Sounds played since `before` (an earlier audioSourceIndex).
    int SoundsSince(int before) const {
        return (sound->audioSourceIndex - before + SoundController::PoolSize) % SoundController::PoolSize;
    }
    /// A plain object with a cube mesh at `at`.
    static engine::GameObject* Cube(const char* name, engine::Vector3 at) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->transform().SetPosition(at);
        o->AddComponent<engine::MeshFilter>()->primitive = engine::PrimitiveType::Cube;
        return o;
    }
    void Revive() {
        level->OnBeforeCheckpointActivated();
        level->OnCheckpointActivated();
        Frames(1);
    }

    CountingPool* pool = nullptr;
    SoundController* sound = nullptr;
};

}  // namespace zonetest
