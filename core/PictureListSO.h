#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/SettingsAsset.h"
#include "engine/ui/Sprite.h"

namespace engine {
template <class T>
class Fields;
}

/// A named list of pictures (PNG files under the resource folder) that
/// images show as sprites. Pictures are read at first request (headless,
/// decoded at the first read of their pixels) and shared: one copy per file
/// while anyone holds it.
class PictureListSO : public engine::SettingsAsset {
public:
    /// The largest width or height of a picture.
    static constexpr int kMaxSide = 2048;

    struct Entry {
        static void Describe(engine::Fields<Entry>& f);
        std::string name;
        std::string file;
    };

    static void Describe(engine::Fields<PictureListSO>& f);

    std::vector<Entry> pictures;

    void OnLoaded() override;

    std::size_t Count() const { return pictures.size(); }
    /// The position of the first entry of that name; -1 when none has it.
    int IndexOf(std::string_view name) const;
    /// The picture of the first entry of that name, decoded now when needed; null when none has it (or it does not
    /// load, logged).
    std::shared_ptr<engine::Sprite> Get(std::string_view name);
    /// The picture at a position; null (logged) outside the list or when it does not load.
    std::shared_ptr<engine::Sprite> GetAt(std::size_t index);
    /// Reads and decodes every listed file now; the errors, each naming its file, otherwise.
    std::vector<std::string> LoadAll();

    /// A file under `root`, through the shared cache of pictures. Headless its pixels are decoded when first
    /// read (nothing draws them); `decodeNow` decodes them at once, so that a fault in them is an error here.
    static std::shared_ptr<engine::Sprite> LoadShared(const std::filesystem::path& root, const std::string& file,
                                                      std::string& error, bool decodeNow = false);
    /// Forgets the cache of decoded pictures; holders keep theirs.
    static void ResetStatics();

private:
    std::filesystem::path root_;
    std::vector<std::shared_ptr<engine::Sprite>> loaded_;  // parallel to pictures
};
