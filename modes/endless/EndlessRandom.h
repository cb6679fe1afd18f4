#pragma once

#include <cstdint>
#include <optional>

#include "engine/math/Random.h"

/// One stream of the endless mode's uniform draws. Each part of the mode
/// draws from its own stream, so that what one part draws never shifts what
/// another gets: the road (its curves, supports and special parts), the
/// planks, the fuel cans and the background tiles. All streams of a run
/// come from one base: the game's --seed when it was given, else a number
/// drawn afresh for each endless level that loads, which the road logs so
/// that the run can be replayed. The draws are virtual so that tests can
/// script them.
class EndlessRandom {
public:
    enum class Stream : std::uint32_t { Road = 1, Planks = 2, Fuel = 3, Tiles = 4, Missions = 5, Specials = 6 };

    explicit EndlessRandom(std::uint32_t seed = 0);
    virtual ~EndlessRandom() = default;
    EndlessRandom(const EndlessRandom&) = delete;
    EndlessRandom& operator=(const EndlessRandom&) = delete;

    void Seed(std::uint32_t seed);
    std::uint32_t SeedValue() const { return seed_; }

    /// Uniform in [0, 1], both ends included.
    virtual float Value();
    /// Uniform in [a, b], both ends included.
    virtual float Range(float a, float b);
    /// Uniform in [a, b): b itself never comes.
    virtual int Range(int a, int b);

    /// The game's --seed; none draws a new base for each run.
    static void SetGameSeed(std::optional<std::uint32_t> seed);
    static std::optional<std::uint32_t> GameSeed() { return gameSeed_; }
    /// Starts a run: the base is the game's seed, or a fresh draw of the
    /// shared generator without one. Returns the base.
    static std::uint32_t BeginRun();
    /// The seed of a stream of the current run (BeginRun first; a run
    /// that never began counts as one begun with the game's seed or 0).
    static std::uint32_t SeedOf(Stream stream);
    /// What a seed and a stream give, without any run.
    static std::uint32_t Mix(std::uint32_t base, Stream stream);
    /// Forgets the game's seed and the run, as in a fresh process.
    static void ResetStatics();

private:
    engine::Random random_;
    std::uint32_t seed_ = 0;

    static inline std::optional<std::uint32_t> gameSeed_;
    static inline std::optional<std::uint32_t> runBase_;
};
