#pragma once

#include <deque>
#include <string>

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
    std::size_t QueuedCount() const { return messageQueue.size(); }

protected:
    void Update() override;

private:
    std::deque<std::string> titleQueue;
    std::deque<std::string> messageQueue;
    float timeCounter = 0;
    bool messageInProgress = false;
};
