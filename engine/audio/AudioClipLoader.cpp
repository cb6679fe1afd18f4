/*
 * Registers one load function for both extensions. It joins the asset's path to the database root,
 * and LoadFile then picks the decoder by content.
 */
#include "engine/audio/AudioClipLoader.h"

#include "engine/audio/AudioClip.h"
#include "engine/data/AssetDatabase.h"

namespace engine {

void AudioClipLoader::Register(AssetDatabase& database) {
    // Copied into the function, which therefore needs no reference to the database.
    const std::filesystem::path root = database.Root();
    auto load = [root](const std::string& path, std::string& error) -> std::shared_ptr<Asset> {
        std::shared_ptr<AudioClip> clip = AudioClip::LoadFile(root / path, error);
        if (clip) clip->SetPath(path);
        return clip;
    };
    database.RegisterLoader(AssetDatabase::WithExtension(".wav"), load);
    database.RegisterLoader(AssetDatabase::WithExtension(".ogg"), load);
}

}  // namespace engine
