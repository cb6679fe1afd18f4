#include "engine/data/Resources.h"

#include <fstream>
#include <system_error>

#include "engine/runtime/Log.h"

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
        if (IsFile(candidate)) return candidate;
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
    try {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            error = "no such file";
            return false;
        }
        const std::uintmax_t size = std::filesystem::file_size(file, ec);
        if (ec) {
            error = "cannot read its size: " + ec.message();
            return false;
        }
        if (size > MaxFileBytes) {
            error = "refused: " + std::to_string(size) + " bytes is more than the " + std::to_string(MaxFileBytes) +
                    " allowed";
            return false;
        }
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            error = "cannot be opened";
            return false;
        }
        text.assign(static_cast<std::size_t>(size), '\0');
        in.read(text.data(), static_cast<std::streamsize>(size));
        // The file may have shrunk since its size was read.
        text.resize(static_cast<std::size_t>(in.gcount()));
        if (in.bad()) {
            error = "read failed";
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace engine
