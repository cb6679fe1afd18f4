/*
 * Turns a list of named files into shared sprites. OnLoaded fixes the root folder and empties one
 * slot per entry; Get finds the index and GetAt fills the slot through LoadShared. LoadShared
 * looks in a process-wide cache of weak pointers before it reads a file, so two lists naming one
 * file get one sprite. The slots own the sprites and the cache only observes them.
 */
#include "core/PictureListSO.h"

#include <map>

#include "core/MyLog.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Resources.h"
#include "engine/graphics/PngReader.h"
#include "engine/graphics/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Fields.h"
#include "engine/scene/World.h"

namespace {

// Pictures never change once decoded, so every holder may share one.
std::map<std::string, std::weak_ptr<engine::Sprite>>& DecodedPictures() {
    static std::map<std::string, std::weak_ptr<engine::Sprite>> cache;
    return cache;
}

}  // namespace

void PictureListSO::Entry::Describe(engine::Fields<Entry>& f) {
    f("name", &Entry::name);
    f("file", &Entry::file);
}

void PictureListSO::Describe(engine::Fields<PictureListSO>& f) { f("pictures", &PictureListSO::pictures); }

void PictureListSO::OnLoaded() {
    // Files are relative to the resource folder of the database reading this list.
    root_ = engine::Resources::Root();
    // The resource root set above stays in force when there is no current world or the world has
    // no asset database.
    if (engine::World* world = engine::World::TryCurrent()) {
        if (engine::AssetDatabase* db = engine::AssetDatabase::Of(*world)) root_ = db->Root();
    }
    // Drops the sprites this list held, so a later request goes through the shared cache again.
    loaded_.assign(pictures.size(), nullptr);
}

int PictureListSO::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (pictures[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

std::shared_ptr<engine::Sprite> PictureListSO::LoadShared(const std::filesystem::path& root, const std::string& file,
                                                          std::string& error, bool decodeNow) {
    if (!engine::Resources::IsResourcePath(file)) {
        error = "\"" + file + "\" is not a path inside the resource folder";
        return nullptr;
    }
    std::map<std::string, std::weak_ptr<engine::Sprite>>& cache = DecodedPictures();
    // Normalized so that different spellings share one entry: under root "res", "a/../b.png" and
    // "b.png" both give "res/b.png". This works on the text alone and does not look at the disk.
    const std::string key = (root / file).lexically_normal().string();
    if (auto it = cache.find(key); it != cache.end()) {
        if (auto sprite = it->second.lock()) {
            if (!decodeNow) return sprite;
            const engine::Texture2D* texture = sprite->texture.Get();
            // The cached sprite may have been made with its pixels still waiting, so a caller that
            // wants them now decodes them here and gets null with the error if that fails.
            return !texture || texture->DecodePending(error) ? sprite : nullptr;
        }
    }
    auto texture = std::make_shared<engine::Texture2D>();
    // Without a window nothing draws: the pixels wait until something reads them.
    const bool later = !decodeNow && engine::Application::IsHeadless();
    if (!(later ? engine::PngReader::ReadLater : engine::PngReader::Read)((root / file).string(), *texture, error,
                                                                          kMaxSide))
        return nullptr;
    texture->wrapRepeat = false;
    texture->SetPath(file);
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture.Set(texture);
    sprite->SetPath(file);
    // Stored only after a successful read, so a failed file is tried again at the next call. This
    // also replaces an entry whose sprite has expired.
    cache[key] = sprite;
    return sprite;
}

void PictureListSO::ResetStatics() { DecodedPictures().clear(); }

std::shared_ptr<engine::Sprite> PictureListSO::Get(std::string_view name) {
    const int index = IndexOf(name);
    return index < 0 ? nullptr : GetAt(static_cast<std::size_t>(index));
}

std::shared_ptr<engine::Sprite> PictureListSO::GetAt(std::size_t index) {
    // Compares sizes only: entries swapped or renamed in place keep their old sprites until
    // OnLoaded runs again.
    if (loaded_.size() != pictures.size()) OnLoaded();  // filled in code rather than read from a file
    if (index >= pictures.size()) {
        MyLog::Error("Picture #" + std::to_string(index) + " is not in " + Path());
        return nullptr;
    }
    std::shared_ptr<engine::Sprite>& slot = loaded_[index];
    // A picture that failed leaves its slot null, so each further request reads the file and logs
    // again.
    if (!slot) {
        std::string error;
        slot = LoadShared(root_, pictures[index].file, error);
        if (!slot) MyLog::Error("Picture \"" + pictures[index].name + "\": " + error);
    }
    return slot;
}

std::vector<std::string> PictureListSO::LoadAll() {
    if (loaded_.size() != pictures.size()) OnLoaded();
    std::vector<std::string> errors;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        std::string error;
        // One taken earlier may still wait for its pixels: they are decoded now too.
        if (const engine::Texture2D* texture = loaded_[i] ? loaded_[i]->texture.Get() : nullptr) {
            if (!texture->DecodePending(error)) errors.push_back(pictures[i].name + ": " + error);
            continue;
        }
        if (loaded_[i]) continue;
        loaded_[i] = LoadShared(root_, pictures[i].file, error, true);
        // Errors are returned and not logged, unlike in GetAt, and the loop goes on so that one
        // call gathers them all.
        if (!loaded_[i]) errors.push_back(pictures[i].name + ": " + error);
    }
    return errors;
}
