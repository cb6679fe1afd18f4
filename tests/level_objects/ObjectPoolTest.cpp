/*
 * Exercises the effect pools of ObjectPool: how copies are made, added, handed out in turn,
 * placed, scaled, heard and hidden again. A test usually builds the shipped rig with MakeRig,
 * steps the game clock with AdvanceTo and then makes requests, because the game time between
 * requests decides whether a pool grows. Copies are told apart by their slot, through IndexOf or
 * CurrentIndex. ObjectPool::Instance is shared static state: while one pool holds it, a second one
 * stays idle, so a fresh working pool needs the earlier one gone.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/SoundController.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/AssetDatabase.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemManager.h"
#include "engine/runtime/LogCapture.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "level_objects/ObjectPool.h"
#include "support/TestSession.h"

namespace {

// A frame length exact in binary, so that half seconds are whole frames.
constexpr double kFrame = 1.0 / 64.0;

// GoogleTest builds a new fixture object for each test, so the session, its world and the pools
// made in it do not carry over from one test to the next.
class ObjectPoolTest : public ::testing::Test {
protected:
    std::shared_ptr<engine::Template> Load(const std::string& path) {
        std::string error;
        auto loaded = assets->Load<engine::Template>(path, error);
        // Not an ASSERT, because the fatal macros cannot be used in a function that returns a
        // value. A failed load is reported here and still returned as null; MakeRig turns that
        // into a null pool, which the tests stop on.
        EXPECT_TRUE(loaded) << path << ": " << error;
        return loaded;
    }
    /// The pool rig as the game ships it.
    ObjectPool* MakeRig() {
        auto rig = Load("templates/effects/ObjectPool");
        if (!rig) return nullptr;
        engine::GameObject* made = world.Instantiate(*rig);
        return made ? made->GetComponent<ObjectPool>() : nullptr;
    }
    /// Runs frames until the game clock reads `seconds`.
    void AdvanceTo(double seconds) {
        while (engine::Time::GameTime() + kFrame / 2 < seconds) world.Tick(kFrame);
    }
    // Uses the indexed GetObject, which reads a slot of a const pool, so a lookup neither counts
    // as a request nor moves the index. The result is -1 for a copy the pool does not hold, which
    // matches no expected index.
    static int IndexOf(const ObjectPool::Pool& pool, const engine::GameObject* copy) {
        for (int i = 0; i < pool.Count(); ++i) {
            if (pool.GetObject(i) == copy) return i;
        }
        return -1;
    }

    // Must stay the first member: the world reference and the asset pointer below are taken from
    // it as they are initialised, and members are initialised in the order of their declaration.
    app::GameSession session{test_support::TestSession{}};
    engine::World& world = session.World();
    engine::AssetDatabase* assets = session.Assets();
};

TEST_F(ObjectPoolTest, BuildsEightHoldersInOrderEachWithOneSleepingCopy) {
    ObjectPool* pool = MakeRig();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(ObjectPool::Instance, pool);

    struct Expected {
        const ObjectPool::Pool& pool;
        const char* holder;
        int maxSize;
    };
    // Row i is compared with child i of the pool's transform, so the rows have to follow the order
    // in which the holders are created.
    const Expected expected[] = {
        {pool->explosionPool, "Explosions", 10}, {pool->explosion2Pool, "Explosions2", 10},
        {pool->sparkPool, "Sparks", 10},         {pool->plankPool, "Planks", 10},
        {pool->rockPool, "Rocks", 10},           {pool->crashPool, "Crash", 10},
        {pool->infoTextPool, "InfoTexts", 5},    {pool->collectPool, "Collect", 5},
    };
    const engine::Transform& own = pool->transform();
    // Fatal, since the loop below reads children 0 to 7 and would go on with missing ones.
    ASSERT_EQ(own.ChildCount(), 8);
    for (int i = 0; i < 8; ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(e.holder);
        EXPECT_EQ(own.GetChild(i), e.pool.parent());
        EXPECT_EQ(own.GetChild(i)->Name(), e.holder);
        EXPECT_EQ(e.pool.MaxSize(), e.maxSize);
        ASSERT_EQ(e.pool.Count(), 1);
        EXPECT_EQ(&e.pool.GetObject(0)->transform().Parent()->gameObject(), &e.pool.parent()->gameObject());
        EXPECT_FALSE(e.pool.GetObject(0)->ActiveSelf());
        EXPECT_EQ(e.pool.CurrentIndex(), 0);
    }
}

TEST_F(ObjectPoolTest, GrowsOnlyForRequestsLessThanASecondApart) {
    // The three lists of a case run in parallel: entry i of counts and handedOut is what request
    // i, made at times[i], must lead to.
    struct Case {
        const char* name;
        std::vector<double> times;   // game time of each request
        std::vector<int> counts;     // copies after each request
        std::vector<int> handedOut;  // index of the copy handed out
    };
    // The time of last use starts at 0, so a first request at 0.5 already grows the pool and hands
    // out copy 1. In the pause case, 4.0 comes 1.5 s after 2.5: nothing is added and the index
    // wraps from 1 to 0. Then 4.5 adds a third copy, yet the index only steps to 1. One second
    // exactly, 2.0 to 3.0, is not less than a second.
    const Case cases[] = {
        {"first request after the first second", {1.5}, {1}, {0}},
        {"first request within the first second", {0.5}, {2}, {1}},
        {"single requests far apart reuse copy 0", {2.0, 3.5, 5.0}, {1, 1, 1}, {0, 0, 0}},
        {"half a second apart grows one per request", {2.0, 2.5, 3.0, 3.5}, {1, 2, 3, 4}, {0, 1, 2, 3}},
        // The copy added by the last request waits its turn: the index only moves on by one.
        {"a pause resets the burst", {2.0, 2.5, 4.0, 4.5}, {1, 2, 2, 3}, {0, 1, 0, 1}},
        {"a pause of exactly one second does not grow", {2.0, 3.0}, {1, 1}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own world, because its times count from zero and its pool must start
        // with one copy. The world of the previous case is destroyed at the end of its pass, which
        // also frees ObjectPool::Instance for the next rig.
        engine::World fresh;
        engine::AssetDatabase db(fresh, SIDESTUNT_RESOURCE_DIR);
        std::string error;
        auto rig = db.Load<engine::Template>("templates/effects/ObjectPool", error);
        ASSERT_TRUE(rig) << error;
        ObjectPool* pool = fresh.Instantiate(*rig)->GetComponent<ObjectPool>();
        ObjectPool::Pool& sparks = pool->sparkPool;
        for (std::size_t i = 0; i < c.times.size(); ++i) {
            while (engine::Time::GameTime() + kFrame / 2 < c.times[i]) fresh.Tick(kFrame);
            // Without an index, GetObject is a request: it may add a copy, moves the index on and
            // notes the time. It is therefore called just once per entry of times.
            engine::GameObject* copy = sparks.GetObject();
            EXPECT_EQ(sparks.Count(), c.counts[i]) << "request " << i;
            EXPECT_EQ(IndexOf(sparks, copy), c.handedOut[i]) << "request " << i;
        }
    }
}

TEST_F(ObjectPoolTest, ABurstFillsEachPoolToItsMaximumThenReusesOldestFirst) {
    ObjectPool* pool = MakeRig();
    ASSERT_NE(pool, nullptr);
    AdvanceTo(2.0);
    std::vector<engine::GameObject*> explosions;
    std::vector<engine::GameObject*> collects;
    for (int i = 0; i < 14; ++i) {
        explosions.push_back(pool->explosionPool.GetObject());
        collects.push_back(pool->collectPool.GetObject());
        // Request i falls at 2.0 + 0.5 * i, so every gap is half a second, short enough to add a
        // copy until the pool is full.
        AdvanceTo(2.0 + 0.5 * (i + 1));
    }
    EXPECT_EQ(pool->explosionPool.Count(), 10);
    EXPECT_EQ(pool->collectPool.Count(), 5);
    // Growth hands each new copy out at once: 0, 1, ..., 9; then 0, 1, ... again.
    const int expectedExplosions[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3};
    // With room for 5, request 5 wraps to copy 0 and request 10 does so again; the last one,
    // request 13, gets copy 3.
    const int expectedCollects[] = {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3};
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(IndexOf(pool->explosionPool, explosions[i]), expectedExplosions[i]) << i;
        EXPECT_EQ(IndexOf(pool->collectPool, collects[i]), expectedCollects[i]) << i;
    }
    // A full pool stops tracking the time of its requests.
    EXPECT_DOUBLE_EQ(pool->collectPool.LastTimeUsed(), 4.0);
    // The fifth collect copy comes with request 4, at 2.0 + 4 * 0.5 = 4.0, and the tenth explosion
    // with request 9, at 6.5. Requests go on until 8.5 without changing either time.
    EXPECT_DOUBLE_EQ(pool->explosionPool.LastTimeUsed(), 6.5);
}

TEST_F(ObjectPoolTest, PlacingMovesRestartsAndScalesTheCopy) {
    engine::ParticleSystemManager particles(world);
    ObjectPool* pool = MakeRig();
    ASSERT_NE(pool, nullptr);
    AdvanceTo(2.0);

    // The lambdas capture nothing, so they convert to plain function pointers. `place` makes the
    // request and `pool` names the pool whose current copy is then examined.
    struct Case {
        const char* name;
        void (*place)(ObjectPool&, engine::Vector3);
        const ObjectPool::Pool& (*pool)(const ObjectPool&);
        float scale;
    };
    // The expected scale is that of the copy, not the argument: SetExplosion turns 1.5 into 3.0,
    // while SetCrashBreaks uses its 2.0 as it is.
    const Case cases[] = {
        {"SetExplosion doubles the scale", [](ObjectPool& p, engine::Vector3 at) { p.SetExplosion(at, 1.0f); },
         [](const ObjectPool& p) -> const ObjectPool::Pool& { return p.explosionPool; }, 2.0f},
        {"SetExplosion at 1.5", [](ObjectPool& p, engine::Vector3 at) { p.SetExplosion(at, 1.5f); },
         [](const ObjectPool& p) -> const ObjectPool::Pool& { return p.explosionPool; }, 3.0f},
        {"SetExplosion2 keeps the scale", [](ObjectPool& p, engine::Vector3 at) { p.SetExplosion2(at, 1.0f); },
         [](const ObjectPool& p) -> const ObjectPool::Pool& { return p.explosion2Pool; }, 1.0f},
        {"SetCrashBreaks at 2", [](ObjectPool& p, engine::Vector3 at) { p.SetCrashBreaks(at, 2.0f, false); },
         [](const ObjectPool& p) -> const ObjectPool::Pool& { return p.crashPool; }, 2.0f},
        {"SetPlankBreaks at 1 keeps the template's",
         [](ObjectPool& p, engine::Vector3 at) { p.SetPlankBreaks(at, 1.0f, false); },
         [](const ObjectPool& p) -> const ObjectPool::Pool& { return p.plankPool; }, 1.0f},
        {"SetSparks", [](ObjectPool& p, engine::Vector3 at) { p.SetSparks(at); },
         [](const ObjectPool& p) -> const ObjectPool::Pool& { return p.sparkPool; }, 1.0f},
        {"SetRockBreaks", [](ObjectPool& p, engine::Vector3 at) { p.SetRockBreaks(at); },
         [](const ObjectPool& p) -> const ObjectPool::Pool& { return p.rockPool; }, 1.0f},
        {"SetCollectEffect", [](ObjectPool& p, engine::Vector3 at) { p.SetCollectEffect(at); },
         [](const ObjectPool& p) -> const ObjectPool::Pool& { return p.collectPool; }, 1.0f},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case moves on by 10 in x, so a copy left at an earlier position cannot pass for
        // one placed now.
        const engine::Vector3 at(x += 10.0f, 3.0f, -2.0f);
        c.place(*pool, at);
        // The slot is looked up, not assumed to be 0: both SetExplosion cases run at game time
        // 2.0, so the second adds a copy and uses slot 1.
        engine::GameObject* copy = c.pool(*pool).GetObject(c.pool(*pool).CurrentIndex());
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->ActiveSelf());
        EXPECT_EQ(copy->transform().Position(), at);
        EXPECT_EQ(copy->transform().LocalScale(), engine::Vector3(c.scale, c.scale, c.scale));
        auto* ps = copy->GetComponent<engine::ParticleSystem>();
        ASSERT_NE(ps, nullptr);
        EXPECT_TRUE(ps->isPlaying());
    }

    // Reuse takes a copy even while it still plays: it is moved and started over.
    AdvanceTo(4.0);
    pool->SetExplosion(engine::Vector3::zero(), 1.0f);
    engine::GameObject* copy = pool->explosionPool.GetObject(pool->explosionPool.CurrentIndex());
    auto* fire = copy->GetComponent<engine::ParticleSystem>();
    world.Tick(kFrame);
    ASSERT_TRUE(fire->isPlaying());
    engine::GameObject* handed = nullptr;
    // The index stands at 0 with two copies in the pool. Requests one frame apart add copies up to
    // 10 while the index walks through 1 to 9, so the tenth request comes back to the watched
    // copy. The limit of 20 merely keeps a broken rotation from looping for ever.
    for (int i = 0; i < 20 && handed != copy; ++i) {
        world.Tick(kFrame);
        pool->SetExplosion(engine::Vector3(-5.0f, 0.0f, 0.0f), 1.0f);
        handed = pool->explosionPool.GetObject(pool->explosionPool.CurrentIndex());
    }
    ASSERT_EQ(handed, copy);
    EXPECT_EQ(copy->transform().Position(), engine::Vector3(-5.0f, 0.0f, 0.0f));
    // No frame runs between the last SetExplosion and this check, so a restarted effect still
    // reads exactly zero.
    EXPECT_FLOAT_EQ(fire->time(), 0.0f);
    EXPECT_TRUE(fire->isPlaying());
}

TEST_F(ObjectPoolTest, AScaleOfNearlyOneKeepsTheScaleACopyAlreadyHas) {
    ObjectPool* pool = MakeRig();
    ASSERT_NE(pool, nullptr);
    struct Case {
        float first;
        float second;
        float expected;
    };
    // 1.0005 and 0.9995 count as one and leave the 3.0 alone, while 1.01 is applied. A scale
    // replaces the old one and does not multiply it: 3.0 then 1.01 gives 1.01, and 0.5 then 2.0
    // gives 2.0. The first value of each case also overwrites what the case before left on the
    // copy.
    const Case cases[] = {
        {3.0f, 1.0005f, 3.0f}, {3.0f, 0.9995f, 3.0f}, {3.0f, 1.0f, 3.0f}, {3.0f, 1.01f, 1.01f}, {0.5f, 2.0f, 2.0f}};
    double t = 2.0;
    for (const Case& c : cases) {
        // Requests 2 s apart all land on copy 0 of the planks and of the crash debris.
        AdvanceTo(t);
        pool->SetPlankBreaks(engine::Vector3::zero(), c.first, false);
        pool->SetCrashBreaks(engine::Vector3::zero(), c.first, false);
        AdvanceTo(t += 2.0);
        pool->SetPlankBreaks(engine::Vector3::zero(), c.second, false);
        pool->SetCrashBreaks(engine::Vector3::zero(), c.second, false);
        t += 2.0;
        for (const ObjectPool::Pool* p : {&pool->plankPool, &pool->crashPool}) {
            ASSERT_EQ(p->Count(), 1);
            EXPECT_FLOAT_EQ(p->GetObject(0)->transform().LocalScale().x, c.expected) << c.first << " then " << c.second;
        }
    }
}

TEST_F(ObjectPoolTest, ExplosionsAndAskedForBreaksMakeTheirSound) {
    engine::GameObject* audio = engine::GameObject::Create("Sound");
    // Inactive while it is being set up, so that CrashSounds has its entries before the component
    // wakes with the activation below.
    audio->SetActive(false);
    auto* sound = audio->AddComponent<SoundController>();
    sound->CrashSounds.resize(2);
    audio->SetActive(true);
    ObjectPool* pool = MakeRig();
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(SoundController::Instance, sound);

    struct Case {
        const char* name;
        void (*call)(ObjectPool&);
        int sounds;
        float volume;
    };
    const Case cases[] = {
        {"SetExplosion", [](ObjectPool& p) { p.SetExplosion(engine::Vector3::zero(), 1.0f); }, 1, 1.0f},
        {"SetExplosion2", [](ObjectPool& p) { p.SetExplosion2(engine::Vector3::zero(), 1.0f); }, 1, 1.0f},
        {"SetPlankBreaks with sound", [](ObjectPool& p) { p.SetPlankBreaks(engine::Vector3::zero(), 1.0f, true); }, 1,
         0.2f},
        {"SetPlankBreaks silent", [](ObjectPool& p) { p.SetPlankBreaks(engine::Vector3::zero(), 1.0f, false); }, 0,
         0.0f},
        {"SetCrashBreaks with sound", [](ObjectPool& p) { p.SetCrashBreaks(engine::Vector3::zero(), 2.0f, true); }, 1,
         1.0f},
        {"SetCrashBreaks silent", [](ObjectPool& p) { p.SetCrashBreaks(engine::Vector3::zero(), 2.0f, false); }, 0,
         0.0f},
        {"SetSparks", [](ObjectPool& p) { p.SetSparks(engine::Vector3::zero()); }, 0, 0.0f},
        {"SetRockBreaks", [](ObjectPool& p) { p.SetRockBreaks(engine::Vector3::zero()); }, 0, 0.0f},
        {"SetCollectEffect", [](ObjectPool& p) { p.SetCollectEffect(engine::Vector3::zero()); }, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The index names the source that the next sound will take, so it is read before the call
        // and used afterwards to find the source that played.
        const int before = sound->audioSourceIndex;
        c.call(*pool);
        // The sources are used in a ring, so the difference is taken modulo PoolSize: from the
        // last index to 0 gives 1 - PoolSize, and adding PoolSize makes that 1 sound.
        EXPECT_EQ((sound->audioSourceIndex - before + SoundController::PoolSize) % SoundController::PoolSize, c.sounds);
        if (c.sounds > 0) {
            EXPECT_FLOAT_EQ(sound->sfxSources[static_cast<std::size_t>(before)]->volume, c.volume);
        }
    }
}

TEST_F(ObjectPoolTest, InfoTextsArePickedButNeitherMovedNorRestarted) {
    ObjectPool* pool = MakeRig();
    ASSERT_NE(pool, nullptr);
    AdvanceTo(2.0);
    engine::GameObject* copy = pool->infoTextPool.GetObject(0);
    copy->transform().SetPosition(engine::Vector3(1.0f, 2.0f, 3.0f));
    // At 2.0 the request comes too late after time 0 to add a copy, so the one prepared above is
    // the one picked. Its unchanged position and inactive state show that it was left alone.
    pool->SetAnimatedUiInfoText("+100", engine::Vector2(50.0f, 60.0f));
    EXPECT_EQ(pool->infoTextPool.CurrentIndex(), 0);
    EXPECT_EQ(copy->transform().Position(), engine::Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(copy->ActiveSelf());
}

TEST_F(ObjectPoolTest, ASecondPoolComponentStaysIdle) {
    ObjectPool* first = MakeRig();
    ObjectPool* second = MakeRig();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ObjectPool::Instance, first);
    // The second rig finds the instance taken and builds neither holders nor copies.
    EXPECT_EQ(second->transform().ChildCount(), 0);
    EXPECT_EQ(second->explosionPool.Count(), 0);
    EXPECT_EQ(first->transform().ChildCount(), 8);

    // Gone, the first one no longer answers as the instance.
    world.DestroyImmediate(&first->gameObject());
    // The idle second pool is still alive here but does not step in as the instance.
    EXPECT_EQ(ObjectPool::Instance, nullptr);
}

TEST_F(ObjectPoolTest, APoolWithoutATemplateHandsOutNothingAndPlacingIsHarmless) {
    engine::LogCapture log;
    engine::GameObject* holder = engine::GameObject::Create("Pool");
    holder->SetActive(false);
    auto* pool = holder->AddComponent<ObjectPool>();
    // One template is set and the others stay empty, to show that a pool lacking its template does
    // not keep the explosion pool from being filled. It has to be set before the activation, when
    // the copies are made.
    pool->explosionTemplate.Set(Load("templates/effects/Explosion"));
    holder->SetActive(true);
    ASSERT_EQ(ObjectPool::Instance, pool);
    EXPECT_TRUE(log.Contains("has no template"));
    EXPECT_EQ(pool->sparkPool.Count(), 0);
    EXPECT_EQ(pool->sparkPool.GetObject(), nullptr);
    pool->SetSparks(engine::Vector3::one());
    pool->SetPlankBreaks(engine::Vector3::one(), 2.0f, true);
    pool->SetAnimatedUiInfoText("x", engine::Vector2::zero());
    EXPECT_EQ(pool->explosionPool.Count(), 1);
}

TEST_F(ObjectPoolTest, ACopyDestroyedBehindThePoolsBackIsMadeAgain) {
    ObjectPool* pool = MakeRig();
    ASSERT_NE(pool, nullptr);
    AdvanceTo(2.0);
    // Leaves the pool with a slot whose object is gone. The next request, at 2.0, adds nothing and
    // lands on that same slot 0, which must be filled anew under the same holder.
    world.DestroyImmediate(pool->rockPool.GetObject(0));
    pool->SetRockBreaks(engine::Vector3(4.0f, 0.0f, 0.0f));
    engine::GameObject* copy = pool->rockPool.GetObject(0);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_EQ(copy->transform().Parent(), pool->rockPool.parent());
}

TEST_F(ObjectPoolTest, DisablingAfterATimeWaitsForGameTime) {
    ObjectPool* pool = MakeRig();
    ASSERT_NE(pool, nullptr);
    AdvanceTo(2.0);
    engine::GameObject* copy = pool->sparkPool.SetObject(engine::Vector3::zero());
    ASSERT_TRUE(copy->ActiveSelf());
    pool->DisableObjectAfterTime(copy, 0.5f);
    // Hiding is due at 2.5. Neither 2.4 nor 2.6 is a whole number of frames: the clock stops at
    // 154/64 = 2.40625 and later at 166/64 = 2.59375, one on each side of that moment.
    AdvanceTo(2.4);
    EXPECT_TRUE(copy->ActiveSelf());
    AdvanceTo(2.6);
    EXPECT_FALSE(copy->ActiveSelf());

    // Asked for through the pool, the copy is hidden the same way; no copy is added.
    AdvanceTo(5.0);
    engine::GameObject* timed = pool->sparkPool.GetObjectAndDisableAfterTime(0.25f);
    // The copy was hidden above, so it is switched on by hand; otherwise the check after the wait
    // would prove nothing.
    timed->SetActive(true);
    EXPECT_EQ(pool->sparkPool.Count(), 1);
    AdvanceTo(5.5);
    EXPECT_FALSE(timed->ActiveSelf());

    // A copy destroyed meanwhile is simply skipped.
    engine::GameObject* doomed = pool->sparkPool.SetObject(engine::Vector3::zero());
    pool->DisableObjectAfterTime(doomed, 0.25f);
    world.DestroyImmediate(doomed);
    // Hiding was due at 5.75, so running to 6.0 passes that moment with the copy already
    // destroyed. Getting there without a crash is the whole check.
    AdvanceTo(6.0);
    SUCCEED();
}

}  // namespace
