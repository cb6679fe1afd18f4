/*
 * Passes voice commands between two threads without locks. Both indices only count up, and the
 * mask turns them into slots.
 */
#include "engine/audio/AudioCommandRing.h"

#include <bit>

namespace engine {

// The mask needs a power of two: 1000 becomes 1024 slots with mask 1023, so index 1026 lands in
// slot 2.
AudioCommandRing::AudioCommandRing(std::size_t capacity)
    : slots_(std::bit_ceil(capacity < 2 ? std::size_t{2} : capacity)), mask_(slots_.size() - 1) {}

bool AudioCommandRing::TryPush(const AudioVoiceCommand& command) {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    // The acquire pairs with the release in TryPop, so a slot is reused only after its command was
    // copied out.
    if (head - tail_.load(std::memory_order_acquire) >= slots_.size()) return false;
    slots_[head & mask_] = command;
    // Published after the slot is written, so the consumer never sees a half-written command.
    head_.store(head + 1, std::memory_order_release);
    return true;
}

bool AudioCommandRing::TryPop(AudioVoiceCommand& command) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire)) return false;
    command = slots_[tail & mask_];
    tail_.store(tail + 1, std::memory_order_release);
    return true;
}

}  // namespace engine
