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

void AnimatedMessage::Awake() {
    // Messages queued before the wake (a banner woken late) stay where they are: the ring turns only in updates.
    waiting_.Reserve(KeptSlots);
    for (std::size_t i = 0; i < waiting_.Capacity(); ++i) {
        waiting_[i].title.reserve(KeptTextBytes);
        waiting_[i].message.reserve(KeptTextBytes);
    }
}

void AnimatedMessage::ShowMessage(const std::string& title, const std::string& msg) {
    if (messageInProgress) {
        Waiting& slot = waiting_.PushBackSlot();
        slot.title = title;
        slot.message = msg;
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
    if (!waiting_.Empty()) {
        // Shown from its slot: with no message in progress nothing is queued meanwhile, so the slot stays as it is.
        const Waiting& next = waiting_.Front();
        waiting_.DropFront();
        ShowMessage(next.title, next.message);
    }
}
