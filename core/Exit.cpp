/*
 * Watches for Escape and, on the first frame it is down, writes the pending profile, the local
 * data and the preferences, then asks the application to quit.
 */
#include "core/Exit.h"

#include "core/LocalDataManager.h"
#include "core/PlayfabDataManager.h"
#include "engine/input/Input.h"
#include "engine/io/PreferencesStore.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"

bool Exit::Present() {
    const engine::World* world = engine::World::TryCurrent();
    return world && world->FindObjectOfType<Exit>() != nullptr;
}

void Exit::Update() {
    // GetKey is true on every frame the key is held; quitting_ makes the saves and the quit
    // request run once.
    if (quitting_ || !engine::Input::GetKey(engine::KeyCode::Escape)) return;
    quitting_ = true;
    engine::Log::Info("Escape held: saving and quitting");
    // Written now rather than trusted to the quit: nothing of the last moments is lost.
    if (PlayfabDataManager* profile = PlayfabDataManager::Instance; profile && profile->IsSavePending())
        profile->JsonifySnapshotData(false);
    if (LocalDataManager* store = LocalDataManager::Instance) store->Save();
    engine::PreferencesStore::Current().Save();
    engine::Application::Quit();
}
