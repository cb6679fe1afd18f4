/*
 * Makes the dialog host only while no DialogMgr has registered itself in DialogMgr::instance. A
 * loader in a later scene therefore finds the host that stayed and makes no second one.
 */
#include "ui/DialogHostLoader.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "ui/DialogMgr.h"

void DialogHostLoader::Describe(engine::Fields<DialogHostLoader>& f) {
    f("hostTemplate", &DialogHostLoader::hostTemplate);
    f("persistent", &DialogHostLoader::persistent);
}

engine::GameObject* DialogHostLoader::EnsureHost() {
    const engine::Template* t = hostTemplate.Get();
    if (Common::DialogMgr::instance || !t || !t->Root()) return nullptr;
    engine::World& world = engine::World::Current();
    engine::GameObject* host = world.Instantiate(*t);
    if (host && persistent) world.DontDestroyOnLoad(*host);
    return host;
}
