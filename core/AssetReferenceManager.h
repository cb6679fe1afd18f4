#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Template.h"

/// Loads object templates by asset reference (a resource path such as
/// "templates/cars/Charger") in the background on first request and keeps
/// them for the rest of the run. Requests made while a load is in flight
/// share it and are answered in request order.
class AssetReferenceManager : public engine::Behaviour {
public:
    using Callback = std::function<void(engine::Template*)>;

    static AssetReferenceManager* Instance;

    /// Delivers the template at once when cached, else when its load completes.
    /// An invalid reference logs "Invalid Key " and never calls back.
    void GetObject(const std::string& reference, Callback callback);
    void EnqueueSpawnForAfterInitialization(const std::string& reference, Callback callback);
    void Load(const std::string& reference);

    bool IsCached(const std::string& reference) const { return spawnedSceneObjects.count(reference) > 0; }
    std::size_t LoadsInFlight() const { return asyncOperationHandles.size(); }
    /// The frame the last template was read from disk in; -1 before any.
    /// Heavy work that can wait (making a model) waits for a frame without one.
    std::int64_t LastLoadFrame() const { return lastLoadFrame_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnLoaded(const std::string& reference, std::shared_ptr<engine::Template> result);

    std::map<std::string, std::shared_ptr<engine::Template>> spawnedSceneObjects;
    std::map<std::string, std::deque<Callback>> queuedRequests;
    std::set<std::string> asyncOperationHandles;
    std::int64_t lastLoadFrame_ = -1;
};
