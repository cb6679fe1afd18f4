#include "engine/scene/CallbackList.h"

#include "engine/scene/ClassRegistry.h"
#include "engine/scene/Ref.h"

namespace engine {

void CallbackList::Invoke() const {
    // Copy the calls: a call may change the list that holds them.
    const std::vector<Call> snapshot = calls;
    for (const Call& call : snapshot) {
        if (!call.resolved) continue;
        if (call.assetTarget) {
            const ClassInfo* info = ClassRegistry::Of(*call.assetTarget);
            if (info && info->fromAsset) call.resolved->call(info->fromAsset(call.assetTarget.get()), call.argument);
            continue;
        }
        Object* target = detail::ResolveObject(call.target);
        if (!target) continue;
        const ClassInfo* info = ClassRegistry::Of(*target);
        if (info && info->fromObject) call.resolved->call(info->fromObject(target), call.argument);
    }
    listeners_.Invoke();
}

}  // namespace engine
