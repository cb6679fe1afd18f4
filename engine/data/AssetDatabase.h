#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/data/Resources.h"
#include "engine/scene/Asset.h"
#include "engine/scene/ObjectId.h"
#include "engine/scene/WorldSystem.h"

namespace engine {

class World;

/// The assets of one world, by resource path, each loaded once and cached:
///   "templates/..." is a Template read from `<root>/<path>.json`, its root
///     kept asleep in the world's template scene;
///   any other path is a settings asset `<root>/<path>.json` of the form
///     {"type": "<registered SettingsAsset class>", "fields": {...}},
///     with asset references but no object references; OnLoaded follows;
///   paths claimed by a registered loader (audio, meshes...) go to it first.
/// A path may carry ".json" or not; both name the same asset. An asset
/// being loaded is cached before its fields are read, so references that
/// cycle back to it get it instead of loading again. A failure is cached
/// too (until Clear), and evicts what was first loaded while it ran.
///
/// It registers itself with its world, which drives LoadAsync, and must be
/// destroyed before that world. When it is cleared or destroyed, templates
/// it loaded lose their objects and the settings assets it loaded let go of
/// the assets they refer to (their paths stay), so that cycles are freed.
class AssetDatabase : private WorldSystem {
public:
    /// Makes an asset from a resource path; null with a message on failure.
    using Loader = std::function<std::shared_ptr<Asset>(const std::string& path, std::string& error)>;
    using Matcher = std::function<bool(const std::string& path)>;
    /// Receives the asset, or null (the error is logged).
    using Callback = std::function<void(std::shared_ptr<Asset>)>;

    explicit AssetDatabase(World& world, std::filesystem::path root = Resources::Root());
    ~AssetDatabase() override;
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    /// The database most recently made for `world`, or null.
    static AssetDatabase* Of(const World& world);

    World& OwnerWorld() const { return world_; }
    const std::filesystem::path& Root() const { return root_; }

    /// Paths that `matches` accepts are loaded by `load`; later registrations are asked first.
    void RegisterLoader(Matcher matches, Loader load);
    /// Matches paths ending in `extension` (".ogg").
    static Matcher WithExtension(std::string extension);
    /// Matches paths under `folder` ("audio/").
    static Matcher UnderFolder(std::string folder);

    /// The cached asset, loaded now when it is not cached; null with a message.
    std::shared_ptr<Asset> Load(const std::string& path, std::string& error);
    /// Load, with each error (naming its file and entry) kept apart.
    std::shared_ptr<Asset> Load(const std::string& path, std::vector<std::string>& errors);
    /// Load, also failing when the asset is not a T.
    template <class T>
    std::shared_ptr<T> Load(const std::string& path, std::string& error);
    /// The cached asset, without loading.
    std::shared_ptr<Asset> Find(const std::string& path) const;

    /// Calls `done` at once when the asset is cached (or known to fail);
    /// otherwise loads it at the start of a later frame and calls `done` then.
    void LoadAsync(const std::string& path, Callback done);
    std::size_t PendingCount() const { return pending_.size(); }

    /// Forgets every asset and failure and drops pending requests; see above
    /// for what happens to the assets themselves.
    void Clear();

private:
    struct Entry {
        std::shared_ptr<Asset> asset;  ///< set as soon as it is made, so cycles find it
        std::vector<std::string> errors;
        ObjectId templateRoot{};
        bool loading = false;
    };
    struct Registered {
        Matcher matches;
        Loader load;
    };
    struct Pending {
        std::string path;
        Callback done;
    };

    void BeginFrame() override;
    std::shared_ptr<Asset> Dispatch(const std::string& key, Entry& entry, std::vector<std::string>& errors);
    std::shared_ptr<Asset> LoadTemplate(const std::string& key, Entry& entry, std::vector<std::string>& errors);
    std::shared_ptr<Asset> LoadSettings(const std::string& key, Entry& entry, std::vector<std::string>& errors);
    void Evict(const std::string& key);
    void DestroyTemplateObjects(Entry& entry);
    /// Forgets the entry's asset after destroying its template objects or releasing its references.
    void Discard(Entry& entry);
    static std::string KeyOf(const std::string& path);

    World& world_;
    std::filesystem::path root_;
    std::unordered_map<std::string, Entry> cache_;
    std::vector<Registered> loaders_;
    std::vector<std::vector<std::string>> loading_;  // per load in progress: keys first loaded inside it
    std::vector<Pending> pending_;
};

template <class T>
std::shared_ptr<T> AssetDatabase::Load(const std::string& path, std::string& error) {
    std::shared_ptr<Asset> asset = Load(path, error);
    if (!asset) return nullptr;
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(asset);
    if (!typed) error = "\"" + path + "\" is not an asset of the type asked for";
    return typed;
}

}  // namespace engine
