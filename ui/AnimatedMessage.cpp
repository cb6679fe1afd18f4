#include "ui/AnimatedMessage.h"

#include <algorithm>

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
    if (waiting_.size() < KeptSlots) waiting_.resize(KeptSlots);
    for (Waiting& w : waiting_) {
        w.title.reserve(KeptTextBytes);
        w.message.reserve(KeptTextBytes);
    }
}

void AnimatedMessage::ShowMessage(const std::string& title, const std::string& msg) {
    if (messageInProgress) {
        if (queued_ == waiting_.size()) {
            // Full: the ring is laid out from its first slot again and grows by one.
            std::rotate(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(first_), waiting_.end());
            first_ = 0;
            waiting_.emplace_back();
        }
        Waiting& slot = waiting_[(first_ + queued_) % waiting_.size()];
        slot.title = title;
        slot.message = msg;
        ++queued_;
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
    if (queued_ > 0) {
        // Shown from its slot: with no message in progress nothing is queued meanwhile, so the slot stays as it is.
        const Waiting& next = waiting_[first_];
        first_ = (first_ + 1) % waiting_.size();
        --queued_;
        ShowMessage(next.title, next.message);
    }
}
