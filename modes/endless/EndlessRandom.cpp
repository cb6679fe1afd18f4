/*
 * Wraps the engine's generator in separately seeded streams and derives their seeds from one base
 * per run. BeginRun fixes the base, after which SeedOf gives the same seed for the same stream
 * until the next run.
 */
#include "modes/endless/EndlessRandom.h"

EndlessRandom::EndlessRandom(std::uint32_t seed) : random_(static_cast<int>(seed)), seed_(seed) {}

void EndlessRandom::Seed(std::uint32_t seed) {
    seed_ = seed;
    random_.Seed(static_cast<int>(seed));
}

float EndlessRandom::Value() { return random_.NextValue(); }

float EndlessRandom::Range(float a, float b) { return random_.NextRange(a, b); }

int EndlessRandom::Range(int a, int b) { return random_.NextRange(a, b); }

// The old base is dropped too; otherwise SeedOf would go on using it until the next BeginRun.
void EndlessRandom::SetGameSeed(std::optional<std::uint32_t> seed) {
    gameSeed_ = seed;
    runBase_.reset();
}

std::uint32_t EndlessRandom::BeginRun() {
    runBase_ = gameSeed_ ? *gameSeed_ : engine::Random::Shared().NextUInt();
    return *runBase_;
}

std::uint32_t EndlessRandom::SeedOf(Stream stream) {
    // The run's base goes first, so an unseeded run keeps to its own draw.
    return Mix(runBase_ ? *runBase_ : gameSeed_.value_or(0u), stream);
}

std::uint32_t EndlessRandom::Mix(std::uint32_t base, Stream stream) {
    // A 32-bit finaliser over the base and the stream's number: neighbouring
    // seeds and streams give unrelated values.
    std::uint32_t h = base ^ (static_cast<std::uint32_t>(stream) * 0x9E3779B9u);
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

void EndlessRandom::ResetStatics() {
    gameSeed_.reset();
    runBase_.reset();
}
