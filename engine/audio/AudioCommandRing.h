#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

#include "engine/audio/AudioVoiceCommand.h"

namespace engine {

/// A fixed-size lock-free queue with one producer (the game thread) and one
/// consumer (the audio thread). Its storage is allocated once, up front.
class AudioCommandRing {
public:
    /// Rounds `capacity` up to a power of two.
    explicit AudioCommandRing(std::size_t capacity);

    /// Producer side; false when full (the command is dropped).
    bool TryPush(const AudioVoiceCommand& command);
    /// Consumer side; false when empty.
    bool TryPop(AudioVoiceCommand& command);
    std::size_t Capacity() const { return slots_.size(); }

private:
    std::vector<AudioVoiceCommand> slots_;
    std::size_t mask_;
    alignas(64) std::atomic<std::size_t> head_{0};  // next to write
    alignas(64) std::atomic<std::size_t> tail_{0};  // next to read
};

}  // namespace engine
