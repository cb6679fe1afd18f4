#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// Typed key-value preferences (ints, floats, strings) kept in one file of
/// the data folder. Setters change memory only; the store is written by
/// Save(), and the current store saves itself when the application pauses
/// or quits. A value read with another type than it was stored with reads
/// as the default. A damaged file is kept aside and the store starts empty.
class PreferencesStore {
public:
    static constexpr std::string_view FileName = "preferences.dat";
    /// Files larger than this are not preferences.
    static constexpr std::size_t MaxFileBytes = 16u << 20;

    using Value = std::variant<std::int32_t, float, std::string>;
    using Entries = std::map<std::string, Value, std::less<>>;

    /// The store of Application::PersistentDataPath(), made (and loaded) at
    /// first use and again when that folder changes.
    static PreferencesStore& Current();
    /// Saves the current store (when its folder still exists) and lets it go,
    /// so that the next use reads the file again as a fresh process would.
    static void Reset();

    /// Loads the store of `folder`; an empty folder gives a store that never writes.
    explicit PreferencesStore(std::filesystem::path folder);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value) { Set(key, Value(std::in_place_index<0>, value)); }
    void SetFloat(std::string_view key, float value) { Set(key, Value(std::in_place_index<1>, value)); }
    void SetString(std::string_view key, std::string value) {
        Set(key, Value(std::in_place_index<2>, std::move(value)));
    }
    bool HasKey(std::string_view key) const { return entries_.contains(key); }
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes the store when it changed since the last write; false (logged) when that failed.
    bool Save();
    bool Dirty() const { return dirty_; }
    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path FilePath() const { return folder_ / FileName; }
    const Entries& All() const { return entries_; }

    /// The file format: magic, version, entries, checksum.
    static std::string Encode(const Entries& entries);
    /// Strict: any fault leaves `out` untouched and says why.
    static bool Decode(std::string_view bytes, Entries& out, std::string& error);

private:
    void Set(std::string_view key, Value value);
    void Load();

    std::filesystem::path folder_;
    Entries entries_;
    bool dirty_ = false;
    // False when a file is there that could not be read or kept aside: it must not be overwritten.
    bool writable_ = true;
    std::string blockedReason_;
};

}  // namespace engine
