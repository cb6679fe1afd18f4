#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/ObjectId.h"

namespace engine {

class Asset;
class AssetDatabase;

/// What reading one data file needs besides the values: the objects its
/// local ids name, the asset database that resolves its asset paths, the
/// entry being read (for messages), and the errors found so far. Readers
/// record errors and go on, so that one pass reports all of them.
class LoadContext {
public:
    /// `fileName` is the resource path shown in messages ("scenes/Base.json");
    /// `assets` may be null, and asset references then fail.
    LoadContext(std::string fileName, AssetDatabase* assets);

    const std::string& FileName() const { return fileName_; }
    AssetDatabase* Assets() const { return assets_; }

    /// Scene and template files may reference their own objects; asset files may not.
    bool AllowsObjectRefs() const { return allowObjectRefs_; }
    void SetAllowObjectRefs(bool allow) { allowObjectRefs_ = allow; }

    /// Makes `localId` name `object` for the references read afterwards.
    void AddObject(std::int64_t localId, Object& object);
    /// The game object or component with that local id, or null.
    Object* FindObject(std::int64_t localId) const;
    /// Its id in the world, or none.
    ObjectId IdOf(std::int64_t localId) const;

    /// Loads (or finds cached) the asset at a resource path; null with a message.
    std::shared_ptr<Asset> LoadAsset(const std::string& path, std::string& error);

    /// Names one level of the entry being read while it lives: `object 3
    /// "Spawner"`, `field "speed"`; a segment starting with '[' joins the
    /// previous one without a separator.
    class Entry {
    public:
        Entry(LoadContext& context, std::string segment);
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

    private:
        LoadContext& context_;
    };

    /// The entry being read, e.g. `object 3 "Spawner", component "Coin", field "speed"`.
    std::string Where() const;
    /// Records "file: entry: message" (or "file: message" outside any entry).
    void Error(std::string_view message);
    const std::vector<std::string>& Errors() const { return errors_; }
    bool HasErrors() const { return !errors_.empty(); }
    /// The errors one per line.
    std::string JoinedErrors() const;

    /// A damaged file may hold thousands of faults; only this many are kept.
    static constexpr std::size_t MaxErrors = 50;

private:
    std::string fileName_;
    AssetDatabase* assets_;
    bool allowObjectRefs_ = true;
    std::unordered_map<std::int64_t, Object*> objects_;
    std::vector<std::string> path_;
    std::vector<std::string> errors_;
    std::size_t dropped_ = 0;
};

}  // namespace engine
