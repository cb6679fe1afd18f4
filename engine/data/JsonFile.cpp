#include "engine/data/JsonFile.h"

#include "engine/data/JsonFastReader.h"
#include "engine/data/Resources.h"

namespace engine {

namespace {

/// The deepest nesting of arrays and objects, outside strings. Copying a
/// parsed value recurses, so a hostile depth must be refused before that.
bool NestingWithin(const std::string& text, int limit, std::size_t& offset) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                offset = i;
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace

std::optional<nlohmann::json> JsonFile::Parse(const std::string& text, std::string& error) {
    // Our own files take the quick reader, which reads no deeper than MaxDepth; the rest, and every fault,
    // nlohmann's parser.
    static_assert(JsonFastReader::MaxDepth == MaxDepth);
    if (std::optional<nlohmann::json> quick = JsonFastReader::Read(text)) return quick;
    std::size_t offset = 0;
    if (!NestingWithin(text, MaxDepth, offset)) {
        error = "nested deeper than " + std::to_string(MaxDepth) + " levels at byte " + std::to_string(offset);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Drop the "[json.exception.parse_error.101] " prefix; the rest names line and column.
        std::string message = e.what();
        if (const std::size_t end = message.find("] "); message.starts_with("[json.") && end != std::string::npos) {
            message.erase(0, end + 2);
        }
        error = message;
    } catch (const std::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

std::optional<nlohmann::json> JsonFile::Load(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (!Resources::ReadFile(file, text, error)) return std::nullopt;
    return Parse(text, error);
}

}  // namespace engine
