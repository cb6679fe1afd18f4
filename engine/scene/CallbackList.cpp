#include "engine/scene/CallbackList.h"

#include <deque>

#include "engine/scene/ClassRegistry.h"
#include "engine/scene/Ref.h"

namespace engine {

namespace {

/// What a call needs once its list may have changed.
struct PendingCall {
    ObjectId target{};
    std::shared_ptr<Asset> assetTarget;
    const MethodDesc* resolved = nullptr;
    CallArgument argument;
};

/// The copies of the lists being invoked, one per nesting depth, kept with their room: invoking a wired list
/// during a level allocates nothing (a call may invoke another list, hence the depths).
class PendingCalls {
public:
    PendingCalls() {
        depths_.resize(8);
        for (auto& calls : depths_) {
            calls.resize(16);
            for (PendingCall& call : calls) call.argument.stringValue.reserve(64);
        }
    }
    std::vector<PendingCall>& Enter() {
        if (depth_ == depths_.size()) depths_.emplace_back();
        return depths_[depth_++];
    }
    void Leave() { --depth_; }

private:
    std::deque<std::vector<PendingCall>> depths_;  // a deeper depth leaves the others where they are
    std::size_t depth_ = 0;
};

PendingCalls& Pending() {
    static PendingCalls pending;
    return pending;
}

// Made with the program, not at the first list a level invokes (its room is a hundred or so strings).
[[maybe_unused]] PendingCalls& gPendingAtStart = Pending();

}  // namespace

void CallbackList::Invoke() const {
    if (!calls.empty()) {
        // Copy the calls: a call may change the list that holds them.
        PendingCalls& pending = Pending();
        std::vector<PendingCall>& snapshot = pending.Enter();
        struct Leave {
            PendingCalls& pending;
            ~Leave() { pending.Leave(); }
        } leave{pending};
        if (snapshot.size() < calls.size()) snapshot.resize(calls.size());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            PendingCall& to = snapshot[i];
            const Call& from = calls[i];
            to.target = from.target;
            to.assetTarget = from.assetTarget;
            to.resolved = from.resolved;
            to.argument = from.argument;
        }
        const std::size_t count = calls.size();
        for (std::size_t i = 0; i < count; ++i) {
            PendingCall& call = snapshot[i];
            if (call.resolved) {
                if (call.assetTarget) {
                    const ClassInfo* info = ClassRegistry::Of(*call.assetTarget);
                    if (info && info->fromAsset)
                        call.resolved->call(info->fromAsset(call.assetTarget.get()), call.argument);
                } else if (Object* target = detail::ResolveObject(call.target)) {
                    const ClassInfo* info = ClassRegistry::Of(*target);
                    if (info && info->fromObject) call.resolved->call(info->fromObject(target), call.argument);
                }
            }
            call.assetTarget.reset();  // the copy keeps no asset alive
        }
    }
    listeners_.Invoke();
}

}  // namespace engine
