/*
 * Loads up to two named pictures in Awake and puts their textures into the main and blend slots of
 * the renderer's first material. An empty name or a failed load leaves its slot as it was, and a
 * failure is also logged.
 */
#include "level/BackdropPicture.h"

#include "core/MyLog.h"
#include "core/PictureListSO.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Resources.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Sprite.h"

void BackdropPicture::Describe(engine::Fields<BackdropPicture>& f) {
    f("file", &BackdropPicture::file);
    f("blendFile", &BackdropPicture::blendFile);
}

void BackdropPicture::Awake() {
    auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
    if (!renderer || renderer->sharedMaterials.empty() || !renderer->sharedMaterials.front()) return;
    // This is the shared material, so other renderers that hold the same object show the new
    // pictures too.
    engine::Material& material = *renderer->sharedMaterials.front();
    std::filesystem::path root = engine::Resources::Root();
    // The world's asset database, when there is one, decides the folder; the global resource root
    // is the fallback.
    if (engine::AssetDatabase* db = engine::AssetDatabase::Of(engine::World::Current())) root = db->Root();
    auto load = [&](const std::string& name, engine::AssetRef<engine::Texture2D>& slot) {
        if (name.empty()) return;
        std::string error;
        std::shared_ptr<engine::Sprite> picture = PictureListSO::LoadShared(root, name, error);
        if (!picture) {
            MyLog::Warn("Backdrop picture " + name + ": " + error);
            return;
        }
        // The sky wraps around: its pictures repeat sideways.
        if (engine::Texture2D* texture = picture->texture.Get()) texture->wrapRepeat = true;
        slot = picture->texture;
    };
    load(file, material.mainTexture);
    load(blendFile, material.blendTexture);
}
