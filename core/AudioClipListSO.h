#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/SettingsAsset.h"

namespace engine {
template <class T>
class Fields;
}

/// A named list of sound files (WAV or Ogg under the resource folder) that
/// the sound owners bind to their clip fields by name. Clips are decoded at
/// first request and shared: one decoded copy per file while anyone holds it.
class AudioClipListSO : public engine::SettingsAsset {
public:
    struct Entry {
        static void Describe(engine::Fields<Entry>& f);
        /// The clip field it fills, e.g. "CoinClip" or "CrashSounds".
        std::string name;
        /// One file for a single clip, several for an array of clips.
        std::vector<std::string> files;
    };

    static void Describe(engine::Fields<AudioClipListSO>& f);

    std::vector<Entry> clips;

    void OnLoaded() override;

    /// Files listed under `name` (0 when it is not listed).
    std::size_t Count(std::string_view name) const;
    /// The clip `index` of `name`, decoded now when needed; null (logged) when
    /// it is not listed or does not load.
    std::shared_ptr<engine::AudioClip> Get(std::string_view name, std::size_t index = 0);
    /// Decodes every listed file; the errors, each naming its file, otherwise.
    std::vector<std::string> LoadAll();

    /// A file under `root`, through the shared cache of decoded clips.
    static std::shared_ptr<engine::AudioClip> LoadShared(const std::filesystem::path& root, const std::string& file,
                                                         std::string& error);
    /// Forgets the cache of decoded clips; holders keep theirs.
    static void ResetStatics();

private:
    const Entry* Find(std::string_view name) const;

    std::filesystem::path root_;
    std::vector<std::vector<std::shared_ptr<engine::AudioClip>>> loaded_;  // parallel to clips
};
