/*
 * Turns named lists of sound files into decoded clips, shared on two levels. Each list keeps
 * strong pointers in loaded_, while one static map keeps weak pointers by full path for all lists.
 * Get and LoadAll try loaded_ first and then LoadShared, which decodes only when no live copy
 * exists. OnLoaded must have shaped loaded_ like clips before it is indexed, so both call it when
 * the entry counts differ.
 */
#include "core/AudioClipListSO.h"

#include <map>

#include "core/MyLog.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Resources.h"
#include "engine/scene/Fields.h"
#include "engine/scene/World.h"

namespace {

// Clips never change once decoded, so every holder may share one.
std::map<std::string, std::weak_ptr<engine::AudioClip>>& DecodedClips() {
    // Weak pointers let a clip be freed with its last holder. The expired entry stays until the
    // file is decoded again or the cache is reset.
    static std::map<std::string, std::weak_ptr<engine::AudioClip>> cache;
    return cache;
}

}  // namespace

void AudioClipListSO::Entry::Describe(engine::Fields<Entry>& f) {
    f("name", &Entry::name);
    f("files", &Entry::files);
}

void AudioClipListSO::Describe(engine::Fields<AudioClipListSO>& f) { f("clips", &AudioClipListSO::clips); }

void AudioClipListSO::OnLoaded() {
    // Files are relative to the resource folder of the database reading this list.
    root_ = engine::Resources::Root();
    if (engine::World* world = engine::World::TryCurrent()) {
        if (engine::AssetDatabase* db = engine::AssetDatabase::Of(*world)) root_ = db->Root();
    }
    // Starts from empty slots, so a repeated call drops the clips this list held.
    loaded_.assign(clips.size(), {});
    for (std::size_t i = 0; i < clips.size(); ++i) loaded_[i].resize(clips[i].files.size());
}

const AudioClipListSO::Entry* AudioClipListSO::Find(std::string_view name) const {
    for (const Entry& e : clips) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

std::size_t AudioClipListSO::Count(std::string_view name) const {
    const Entry* e = Find(name);
    return e ? e->files.size() : 0;
}

std::shared_ptr<engine::AudioClip> AudioClipListSO::LoadShared(const std::filesystem::path& root,
                                                               const std::string& file, std::string& error) {
    if (!engine::Resources::IsResourcePath(file)) {
        error = "\"" + file + "\" is not a path inside the resource folder";
        return nullptr;
    }
    std::map<std::string, std::weak_ptr<engine::AudioClip>>& cache = DecodedClips();
    // Normalising makes "a/./b.ogg" and "a/b.ogg" one key, and including the root keeps equal
    // relative paths under different roots apart.
    const std::string key = (root / file).lexically_normal().string();
    if (auto it = cache.find(key); it != cache.end()) {
        if (auto clip = it->second.lock()) return clip;
    }
    std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::LoadFile(root / file, error);
    // A failure is not cached, so the next request tries the file again.
    if (!clip) return nullptr;
    clip->SetPath(file);
    cache[key] = clip;
    return clip;
}

void AudioClipListSO::ResetStatics() { DecodedClips().clear(); }

std::shared_ptr<engine::AudioClip> AudioClipListSO::Get(std::string_view name, std::size_t index) {
    if (loaded_.size() != clips.size()) OnLoaded();  // filled in code rather than read from a file
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name != name) continue;
        // The first entry with the name decides, as in Find. With 3 files, index 3 leaves the loop
        // and is reported below.
        if (index >= clips[i].files.size()) break;
        std::shared_ptr<engine::AudioClip>& slot = loaded_[i][index];
        if (!slot) {
            std::string error;
            slot = LoadShared(root_, clips[i].files[index], error);
            if (!slot) MyLog::Error("Sound \"" + std::string(name) + "\": " + error);
        }
        return slot;
    }
    MyLog::Error("Sound \"" + std::string(name) + "\" #" + std::to_string(index) + " is not in " + Path());
    return nullptr;
}

std::vector<std::string> AudioClipListSO::LoadAll() {
    if (loaded_.size() != clips.size()) OnLoaded();
    std::vector<std::string> errors;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        for (std::size_t k = 0; k < clips[i].files.size(); ++k) {
            // Clips already decoded are kept, and a failed file does not stop the rest.
            if (loaded_[i][k]) continue;
            std::string error;
            loaded_[i][k] = LoadShared(root_, clips[i].files[k], error);
            if (!loaded_[i][k]) errors.push_back(clips[i].name + ": " + error);
        }
    }
    return errors;
}
