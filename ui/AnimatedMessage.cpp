#include "ui/AnimatedMessage.h"

#include "engine/anim/Animator.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Text.h"

void AnimatedMessage::Describe(engine::Fields<AnimatedMessage>& f) {
    f("titleText", &AnimatedMessage::titleText);
    f("messageText", &AnimatedMessage::messageText);
    f("animator", &AnimatedMessage::animator);
    f("timeBetweenQueuedMessages", &AnimatedMessage::timeBetweenQueuedMessages);
}

void AnimatedMessage::ShowMessage(const std::string& title, const std::string& msg) {
    if (messageInProgress) {
        titleQueue.push_back(title);
        messageQueue.push_back(msg);
        return;
    }
    messageInProgress = true;
    timeCounter = timeBetweenQueuedMessages;
    if (titleText) titleText->text = title;
    if (messageText) messageText->text = msg;
    if (animator) animator->SetTrigger("appear");
}

void AnimatedMessage::Update() {
    if (timeCounter > 0) timeCounter -= engine::Time::DeltaTime();
    if (timeCounter > 0 || !messageInProgress) return;
    messageInProgress = false;
    if (!titleQueue.empty() && !messageQueue.empty()) {
        std::string title = std::move(titleQueue.front());
        std::string msg = std::move(messageQueue.front());
        titleQueue.pop_front();
        messageQueue.pop_front();
        ShowMessage(title, msg);
    }
}
