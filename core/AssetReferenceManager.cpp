/*
 * Answers template requests from a cache, or parks their callbacks in a queue per reference until
 * a single background load ends. GetObject queues the callback before calling Load, because Load
 * finishes on the spot when there is no database. OnLoaded fills the cache, answers the queue in
 * request order and drops the in-flight mark last.
 */
#include "core/AssetReferenceManager.h"

#include "core/MyLog.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Resources.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"

AssetReferenceManager* AssetReferenceManager::Instance = nullptr;

void AssetReferenceManager::Awake() {
    if (!Instance) Instance = this;
}

void AssetReferenceManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AssetReferenceManager::GetObject(const std::string& reference, Callback callback) {
    if (reference.empty() || !engine::Resources::IsResourcePath(reference)) {
        MyLog::Error("Invalid Key " + reference);
        return;
    }
    if (auto it = spawnedSceneObjects.find(reference); it != spawnedSceneObjects.end()) {
        if (callback) callback(it->second.get());
        return;
    }
    EnqueueSpawnForAfterInitialization(reference, std::move(callback));
    if (!asyncOperationHandles.count(reference)) Load(reference);
}

void AssetReferenceManager::EnqueueSpawnForAfterInitialization(const std::string& reference, Callback callback) {
    queuedRequests[reference].push_back(std::move(callback));
}

void AssetReferenceManager::Load(const std::string& reference) {
    engine::AssetDatabase* assets = engine::AssetDatabase::Of(engine::World::Current());
    asyncOperationHandles.insert(reference);
    if (!assets) {
        MyLog::Error("No asset database to load " + reference + " from");
        OnLoaded(reference, nullptr);
        return;
    }
    // The callback holds a Ref and tests it, so a load that ends after this manager is gone is
    // ignored.
    engine::Ref<AssetReferenceManager> self = this;
    assets->LoadAsync(reference, [self, reference](std::shared_ptr<engine::Asset> asset) {
        if (self) self->OnLoaded(reference, std::dynamic_pointer_cast<engine::Template>(asset));
    });
}

void AssetReferenceManager::OnLoaded(const std::string& reference, std::shared_ptr<engine::Template> result) {
    lastLoadFrame_ = engine::Time::FrameCount();
    // Stored before the callbacks run, so one that asks for the same reference again is answered
    // at once. A failed load stores null, which also counts as cached: later requests get null and
    // start no new load.
    spawnedSceneObjects[reference] = result;
    auto queue = queuedRequests.find(reference);
    if (queue == queuedRequests.end()) {
        MyLog::Error("should contain at least one!!");
    } else {
        // Take the callbacks out first: one of them may request the same reference again.
        std::deque<Callback> waiting = std::move(queue->second);
        queuedRequests.erase(queue);
        for (Callback& callback : waiting) {
            if (callback) callback(result.get());
        }
    }
    asyncOperationHandles.erase(reference);
}
