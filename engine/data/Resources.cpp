#include "engine/data/Resources.h"

#include <system_error>

#include "engine/runtime/Log.h"
#include "engine/runtime/RegularFile.h"

namespace engine {

namespace {

std::filesystem::path& RootStorage() {
#ifdef SIDESTUNT_RESOURCE_DIR
    static std::filesystem::path root = SIDESTUNT_RESOURCE_DIR;
#else
#ifdef SIDESTUNT_DEFAULT_RESOURCE_DIR
    // The source tree's resources/, so that tools and tests find the game's files
    // without being told; the executable sets its own root.
    static std::filesystem::path root = SIDESTUNT_DEFAULT_RESOURCE_DIR;
#else
    static std::filesystem::path root = "resources";
#endif
#endif
    return root;
}

bool IsFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) { RootStorage() = std::move(root); }

std::filesystem::path Resources::Root() { return RootStorage(); }

bool Resources::IsResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    if (path.find(':') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> Resources::Locate(const std::filesystem::path& root, std::string_view name) {
    if (!IsResourcePath(name)) return std::nullopt;
    const std::string base(name);
    for (const char* extension : {".json", ".txt", ""}) {
        std::filesystem::path candidate = root / (base + extension);
        // A named file that is there in any form is the one meant: reading it then says what is wrong
        // (a FIFO, a folder, a link loop) instead of the file seeming to be missing.
        std::error_code ec;
        const bool present =
            *extension ? std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)) : IsFile(candidate);
        if (present) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    const std::optional<std::filesystem::path> file = Locate(Root(), name);
    if (!file) return std::nullopt;
    std::string text;
    std::string error;
    if (!ReadFile(*file, text, error)) {
        Log::Error(file->string() + ": " + error);
        return std::nullopt;
    }
    return text;
}

bool Resources::ReadFile(const std::filesystem::path& file, std::string& text, std::string& error) {
    std::string why;
    const RegularFile::Status status = RegularFile::Read(file, static_cast<std::size_t>(MaxFileBytes), text, why);
    if (status == RegularFile::Status::Ok) return true;
    // Callers put the file's name in front of the reason.
    const std::string name = file.string();
    if (status == RegularFile::Status::Missing) {
        error = "no such file";
    } else if (why.starts_with(name)) {
        error = why.substr(name.size() + (why.size() > name.size() && why[name.size()] == ':' ? 2 : 1));
    } else {
        error = why;
    }
    if (status == RegularFile::Status::TooLarge) error = "refused: " + error;
    return false;
}

}  // namespace engine
