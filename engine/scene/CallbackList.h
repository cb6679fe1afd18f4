#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Event.h"
#include "engine/scene/Asset.h"
#include "engine/scene/ObjectId.h"
#include "engine/scene/TypeDesc.h"

namespace engine {

/// A designer-wired list of calls: each names a target (a scene object, a
/// component or an asset), a method from the target class's registered
/// table, and an optional argument. Invoking calls them in order; targets that
/// are gone are skipped. Code may add listeners too; those are not saved and
/// not copied.
class CallbackList {
public:
    struct Call {
        ObjectId target{};                   ///< object or component target
        std::shared_ptr<Asset> assetTarget;  ///< or an asset target
        std::string assetPath;
        std::string method;
        CallArgument argument;
        const MethodDesc* resolved = nullptr;  ///< set when the file is loaded
    };

    CallbackList() = default;
    CallbackList(const CallbackList& other) : calls(other.calls) {}
    CallbackList& operator=(const CallbackList& other) {
        calls = other.calls;
        return *this;
    }

    void Invoke() const;
    Subscription AddListener(std::function<void()> listener) { return listeners_.Add(std::move(listener)); }
    bool Empty() const { return calls.empty() && !listeners_.HasListeners(); }

    std::vector<Call> calls;

private:
    Event<> listeners_;
};

}  // namespace engine
