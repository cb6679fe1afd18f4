/*
 * Gives an entry its icon on load, decoding the picture file unless a sprite is already set or no
 * file is named.
 */
#include "modes/endless/EndlessChallengeIconSliderDataSO.h"

#include "core/MyLog.h"
#include "core/PictureListSO.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Resources.h"
#include "engine/scene/World.h"

void EndlessChallengeIconSliderDataSO::OnLoaded() {
    if (iconSprite || iconFile.empty()) return;
    // The fallback root: the current world's asset database, if there is one, supplies its own.
    std::filesystem::path root = engine::Resources::Root();
    if (engine::World* world = engine::World::TryCurrent())
        if (engine::AssetDatabase* db = engine::AssetDatabase::Of(*world)) root = db->Root();
    std::string error;
    if (auto sprite = PictureListSO::LoadShared(root, iconFile, error)) {
        iconSprite.Set(sprite);
    } else {
        // The row still shows, with a plain icon.
        MyLog::Error("Trick icon of " + Path() + ": " + error);
    }
}
