#pragma once

#include <cstddef>
#include <string>

#include "core/RingQueue.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Text;
class Animator;
}  // namespace engine

/// The title-and-message banner: one message at a time, later ones wait in
/// arrival order, each shown for timeBetweenQueuedMessages of game time.
class AnimatedMessage : public engine::Behaviour {
public:
    static void Describe(engine::Fields<AnimatedMessage>& f);

    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Animator> animator;
    float timeBetweenQueuedMessages = 2.25f;

    void ShowMessage(const std::string& title, const std::string& msg);

    bool IsMessageInProgress() const { return messageInProgress; }
    std::size_t QueuedCount() const { return waiting_.Size(); }

    /// Waiting messages kept room for from the start, and the bytes each of their texts holds without growing.
    static constexpr std::size_t KeptSlots = 4;
    static constexpr std::size_t KeptTextBytes = 64;

protected:
    void Awake() override;
    void Update() override;

private:
    struct Waiting {
        std::string title;
        std::string message;
    };
    /// The waiting messages: a slot keeps its strings' room when it is shown, so queuing a message (a biome
    /// change's while a mission's is up) allocates nothing while it fits.
    RingQueue<Waiting> waiting_;
    float timeCounter = 0;
    bool messageInProgress = false;
};
